// Decodes one corpus of byte strings twice, with Chromium's TextDecoder and with the host's
// decoders (through lorvane_decode_tool), and reports every record where the two texts differ.
// Exits 1 on any difference.
//
//   node compare_gbk_with_chromium.mjs PATH/TO/lorvane_decode_tool
//
// The GBK corpus covers every lead with every second byte, every four-byte sequence, the
// four-byte boundaries, malformed and truncated forms and seeded random bytes. Smaller corpora
// check the UTF-8 and UTF-16 decoders the same way. Chromium is Debian's, driven by the page's
// playwright-core; no browser is ever downloaded.

import { execFileSync } from 'node:child_process'
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import os from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'

const here = path.dirname(fileURLToPath(import.meta.url))
const uiPackage = path.resolve(here, '../../../ui/package.json')
const chromiumPath = '/usr/bin/chromium'
const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
]

const decodeTool = process.argv[2]
if (!decodeTool) {
  console.error('usage: node compare_gbk_with_chromium.mjs PATH/TO/lorvane_decode_tool')
  process.exit(2)
}

// ---------------------------------------------------------------- corpus

const bytes = (...values) => Uint8Array.from(values)
const hex = (u8, limit = 48) => {
  const shown = Array.from(u8.subarray(0, limit), (b) => b.toString(16).padStart(2, '0'))
  return shown.join(' ') + (u8.length > limit ? ` ... (${u8.length} bytes)` : '')
}
const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i)

// mulberry32: a small seeded generator, so every run checks the same "random" bytes.
function seededRandom(seed) {
  let a = seed >>> 0
  return () => {
    a = (a + 0x6d2b79f5) >>> 0
    let t = a
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

function soup(random, count, maxLength, pick) {
  const records = []
  for (let r = 0; r < count; r++) {
    const length = 1 + Math.floor(random() * maxLength)
    const u8 = new Uint8Array(length)
    for (let i = 0; i < length; i++) u8[i] = pick()
    records.push({ label: `soup #${r}`, bytes: u8 })
  }
  return records
}

const LEADS = range(0x81, 0xfe)
const DIGITS = range(0x30, 0x39)

function gbkCorpus() {
  const records = []
  const add = (label, u8) => records.push({ label, bytes: u8 })

  for (const b of range(0x00, 0xff)) add(`single ${hex(bytes(b))}`, bytes(b))
  add('0x80 between ASCII', bytes(0x41, 0x80, 0x42))
  for (const lead of LEADS) {
    for (const trail of range(0x00, 0xff)) add(`pair ${hex(bytes(lead, trail))}`, bytes(lead, trail, 0x41))
    add(`isolated lead ${hex(bytes(lead))} before ASCII`, bytes(0x41, lead, 0x20, 0x42))
  }

  // Every well-shaped four-byte sequence, one record per first byte: such sequences always
  // take exactly four bytes, so decoding them back to back equals decoding each alone.
  for (const first of LEADS) {
    const u8 = new Uint8Array(10 * 126 * 10 * 4)
    let at = 0
    for (const second of DIGITS) {
      for (const third of LEADS) {
        for (const fourth of DIGITS) {
          u8[at++] = first
          u8[at++] = second
          u8[at++] = third
          u8[at++] = fourth
        }
      }
    }
    add(`all four-byte sequences from ${hex(bytes(first))}`, u8)
  }
  const boundaries = [
    [0x81, 0x30, 0x81, 0x30], // pointer 0, U+0080
    [0x81, 0x35, 0xf4, 0x37], // pointer 7457, the private-use exception
    [0x84, 0x31, 0xa4, 0x39], // last BMP pointer, U+FFFF
    [0x84, 0x31, 0xa5, 0x30], // first pointer past it
    [0x8f, 0x39, 0xfe, 0x39], // last pointer before the supplementary planes
    [0x90, 0x30, 0x81, 0x30], // U+10000
    [0xe3, 0x32, 0x9a, 0x35], // U+10FFFF
    [0xe3, 0x32, 0x9a, 0x36], // past U+10FFFF
    [0xfe, 0x39, 0xfe, 0x39], // the highest four-byte sequence
  ]
  for (const b of boundaries) add(`boundary ${hex(bytes(...b))}`, bytes(0x41, ...b, 0x42))

  // Malformed third and fourth bytes, and every prefix cut short at the end of the input.
  for (const lead of [0x81, 0x84, 0x90, 0xe3, 0xfe]) {
    for (const digit of [0x30, 0x35, 0x39]) {
      for (const third of range(0x00, 0xff)) {
        add(`third ${hex(bytes(lead, digit, third))}`, bytes(lead, digit, third, 0x31, 0x41))
      }
      for (const fourth of range(0x00, 0xff)) {
        add(`fourth ${hex(bytes(lead, digit, 0x81, fourth))}`, bytes(lead, digit, 0x81, fourth, 0x41))
      }
      add(`cut after digit ${hex(bytes(lead, digit))}`, bytes(0x41, lead, digit))
      add(`cut after third ${hex(bytes(lead, digit, 0x81))}`, bytes(0x41, lead, digit, 0x81))
      add(`cut lead+digit+ASCII`, bytes(lead, digit, 0x30))
    }
  }

  const random = seededRandom(0x6b5f18)
  records.push(...soup(random, 400, 3000, () => Math.floor(random() * 256)))
  // Mostly leads, digits and ASCII, so that four-byte attempts and their failures are common.
  const biased = [...LEADS.slice(0, 8), 0xe3, 0xfe, ...DIGITS, 0x41, 0x0a, 0x80, 0xff]
  records.push(...soup(random, 400, 3000, () => biased[Math.floor(random() * biased.length)]))
  // A few long ones, whose output outgrows the decoder's first estimate and its growth steps.
  const long = soup(random, 3, 4 << 20, () => biased[Math.floor(random() * biased.length)])
  records.push(...long.map((r, i) => ({ ...r, label: `long soup #${i}` })))
  return records
}

function utf8Corpus() {
  const records = []
  for (const a of range(0x00, 0xff)) {
    for (const b of range(0x00, 0xff)) records.push({ label: `pair ${hex(bytes(a, b))}`, bytes: bytes(a, b) })
  }
  const tails = [0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xff]
  for (const lead of range(0xc0, 0xff)) {
    for (const second of range(0x00, 0xff)) {
      for (const third of tails) {
        const u8 = bytes(lead, second, third, 0x80, 0x41)
        records.push({ label: `sequence ${hex(u8)}`, bytes: u8 })
      }
    }
  }
  const random = seededRandom(0x75746638)
  records.push(...soup(random, 300, 2000, () => Math.floor(random() * 256)))
  const biased = [0x41, 0x80, 0xbf, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xa0, 0x90]
  records.push(...soup(random, 300, 2000, () => biased[Math.floor(random() * biased.length)]))
  return records
}

function utf16Corpus() {
  const records = []
  const units = [0x0041, 0x4e2d, 0xd800, 0xdbff, 0xdc00, 0xdfff, 0xd83d, 0xde00, 0xfeff, 0xfffd]
  for (const a of units) {
    for (const b of units) {
      for (const c of units) {
        const u8 = new Uint8Array(6)
        ;[a, b, c].forEach((unit, i) => {
          u8[2 * i] = unit & 0xff
          u8[2 * i + 1] = unit >> 8
        })
        records.push({ label: `units ${hex(u8)}`, bytes: u8 })
        records.push({ label: `units + odd byte ${hex(u8)}`, bytes: Uint8Array.from([...u8, 0x41]) })
      }
    }
  }
  const random = seededRandom(0x7531366c)
  records.push(...soup(random, 300, 2000, () => Math.floor(random() * 256)))
  // Random units with surrogates common, as little-endian byte pairs (and an odd tail).
  const surrogateHeavy = () => {
    const length = 1 + Math.floor(random() * 400)
    const u8 = new Uint8Array(length)
    for (let i = 0; i < length; i++) {
      u8[i] = i % 2 === 1 ? [0xd8, 0xdb, 0xdc, 0xdf, 0x00, 0x4e][Math.floor(random() * 6)] : Math.floor(random() * 256)
    }
    return u8
  }
  for (let r = 0; r < 300; r++) records.push({ label: `surrogate soup #${r}`, bytes: surrogateHeavy() })
  return records
}

// ---------------------------------------------------------------- the two decoders

function packRecords(records) {
  const total = records.reduce((sum, r) => sum + 4 + r.bytes.length, 0)
  const packed = Buffer.alloc(total)
  let at = 0
  for (const r of records) {
    packed.writeUInt32LE(r.bytes.length, at)
    packed.set(r.bytes, at + 4)
    at += 4 + r.bytes.length
  }
  return packed
}

function decodeWithHost(encoding, records, workDir) {
  const input = path.join(workDir, `${encoding}.records`)
  writeFileSync(input, packRecords(records))
  const output = execFileSync(decodeTool, [encoding, input, '--records'], {
    maxBuffer: 1 << 30,
  })
  const texts = []
  let at = 0
  while (at < output.length) {
    const length = output.readUInt32LE(at)
    texts.push(output.toString('utf8', at + 4, at + 4 + length))
    at += 4 + length
  }
  if (texts.length !== records.length) {
    throw new Error(`decode tool answered ${texts.length} records for ${records.length}`)
  }
  return texts
}

async function decodeWithChromium(page, encoding, records) {
  const texts = []
  // Batches keep each message between Node and the browser to a few megabytes.
  const batchBytes = 4 << 20
  for (let start = 0; start < records.length; ) {
    let end = start
    let size = 0
    while (end < records.length && (end === start || size + records[end].bytes.length < batchBytes)) {
      size += records[end].bytes.length
      end++
    }
    const batch = records.slice(start, end)
    const packed = Buffer.concat(batch.map((r) => r.bytes))
    const answered = await page.evaluate(
      ({ label, base64, lengths }) => {
        const all = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))
        const out = []
        let at = 0
        for (const length of lengths) {
          // A fresh decoder per record, no streaming; the mark is not the decoder's business.
          const decoder = new TextDecoder(label, { ignoreBOM: true })
          out.push(decoder.decode(all.subarray(at, at + length)))
          at += length
        }
        return out
      },
      { label: encoding, base64: packed.toString('base64'), lengths: batch.map((r) => r.bytes.length) },
    )
    for (const text of answered) texts.push(text)
    start = end
  }
  return texts
}

const codePoints = (text, limit = 24) => {
  const all = Array.from(text, (c) => 'U+' + c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0'))
  return all.slice(0, limit).join(' ') + (all.length > limit ? ` ... (${all.length})` : '')
}

function compare(encoding, records, expected, actual) {
  let mismatches = 0
  let bytesCompared = 0
  records.forEach((record, i) => {
    bytesCompared += record.bytes.length
    if (expected[i] === actual[i]) return
    mismatches++
    if (mismatches > 40) return
    const e = Array.from(expected[i])
    const a = Array.from(actual[i])
    let first = 0
    while (first < e.length && first < a.length && e[first] === a[first]) first++
    console.log(`MISMATCH ${encoding} ${record.label}`)
    console.log(`  bytes:    ${hex(record.bytes)}`)
    console.log(`  chromium: ${codePoints(e.slice(first).join(''))} (from character ${first})`)
    console.log(`  host:     ${codePoints(a.slice(first).join(''))}`)
  })
  if (mismatches > 40) console.log(`  ... ${mismatches - 40} more ${encoding} mismatches`)
  console.log(
    `${encoding}: ${records.length} records, ${bytesCompared} bytes, ${mismatches} mismatches`,
  )
  return mismatches
}

// ---------------------------------------------------------------- run

const require = createRequire(uiPackage)
const { chromium } = require('playwright-core')
const workDir = mkdtempSync(path.join(os.tmpdir(), 'lorvane-encoding-'))
const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs })
let failed = 0
let passed = 0
try {
  const page = await browser.newPage()
  console.log(`chromium ${browser.version()}`)
  for (const [encoding, build] of [
    ['gbk', gbkCorpus],
    ['utf-8', utf8Corpus],
    ['utf-16le', utf16Corpus],
    ['utf-16be', () => utf16Corpus().map((r) => ({ ...r, bytes: swapPairs(r.bytes) }))],
  ]) {
    const records = build()
    const expected = await decodeWithChromium(page, encoding, records)
    const actual = decodeWithHost(encoding, records, workDir)
    if (compare(encoding, records, expected, actual) === 0) passed++
    else failed++
  }
} finally {
  await browser.close()
  rmSync(workDir, { recursive: true, force: true })
}
console.log(`${passed} passed, ${failed} failed`)
process.exit(failed === 0 ? 0 : 1)

function swapPairs(u8) {
  const out = Uint8Array.from(u8)
  for (let i = 0; i + 1 < out.length; i += 2) [out[i], out[i + 1]] = [out[i + 1], out[i]]
  return out
}
