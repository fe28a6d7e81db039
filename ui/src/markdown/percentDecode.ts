// Image references written in Markdown syntax arrive percent-encoded (the engine encodes
// spaces and non-ASCII letters in link targets), while the files on disk carry the real
// characters. Decoding must never fail on a document: a "%" that does not start a valid
// UTF-8 sequence stays as written.

const ESCAPE_RUN = /(?:%[0-9A-Fa-f]{2})+/g;

function sequenceLength(lead: number): number {
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 0;
}

// The second byte's range narrows for some lead bytes, which rules out overlong forms,
// surrogates and code points above U+10FFFF.
function secondByteRange(lead: number): [number, number] {
  if (lead === 0xe0) return [0xa0, 0xbf];
  if (lead === 0xed) return [0x80, 0x9f];
  if (lead === 0xf0) return [0x90, 0xbf];
  if (lead === 0xf4) return [0x80, 0x8f];
  return [0x80, 0xbf];
}

function validSequenceAt(bytes: readonly number[], start: number): number {
  const lead = bytes[start]!;
  const length = sequenceLength(lead);
  if (length === 0 || start + length > bytes.length) return 0;
  for (let offset = 1; offset < length; offset += 1) {
    const byte = bytes[start + offset]!;
    const [low, high] = offset === 1 ? secondByteRange(lead) : [0x80, 0xbf];
    if (byte < low || byte > high) return 0;
  }
  return length;
}

const utf8 = new TextDecoder('utf-8');

function decodeRun(run: string): string {
  const bytes: number[] = [];
  for (let index = 0; index < run.length; index += 3) {
    bytes.push(parseInt(run.slice(index + 1, index + 3), 16));
  }
  let decoded = '';
  let position = 0;
  while (position < bytes.length) {
    const length = validSequenceAt(bytes, position);
    if (length === 0) {
      decoded += run.slice(position * 3, position * 3 + 3);
      position += 1;
      continue;
    }
    decoded += utf8.decode(new Uint8Array(bytes.slice(position, position + length)));
    position += length;
  }
  return decoded;
}

/** Decodes every valid percent-encoded UTF-8 sequence; malformed escapes stay as they are. */
export function decodePercentEscapes(text: string): string {
  return text.replace(ESCAPE_RUN, decodeRun);
}
