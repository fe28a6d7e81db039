// A whole document from the one renderer at once: every batch collected, the pieces of each
// run of HTML joined again. Needs no DOM, like the renderer itself.
import { joinCleanMarks } from './cleanMarkup';
import type { TocEntry } from './outline';
import type { RawBlock } from './rawBlock';
import { DEFAULT_RENDER_OPTIONS, type RenderOptions } from './lineBreaks';
import { streamDocumentBlocks } from './streamDocument';

export interface WholeDocument {
  blocks: RawBlock[];
  outline: TocEntry[];
}

/** Every block of `markdown`, in order, with no html block left unfinished. */
export function collectDocument(
  markdown: string,
  options: RenderOptions = DEFAULT_RENDER_OPTIONS,
): WholeDocument {
  const blocks: RawBlock[] = [];
  const outline: TocEntry[] = [];
  streamDocumentBlocks(
    markdown,
    (batch) => {
      for (const block of batch.blocks) {
        const last = blocks.at(-1);
        if (block.kind === 'html' && block.continues && last?.kind === 'html') {
          // A run is plain, and clean, only if every piece of it is.
          const { clean: _, ...rest } = last;
          blocks[blocks.length - 1] = {
            ...rest,
            html: last.html + block.html,
            plain: last.plain && block.plain,
            unfinished: block.unfinished,
            ...(last.clean && block.clean
              ? { clean: joinCleanMarks(last.clean, last.html.length, block.clean) }
              : {}),
          };
        } else {
          blocks.push(block);
        }
      }
      outline.push(...batch.outline);
    },
    options,
  );
  return { blocks, outline };
}

/** The headings of a document; headings without text get no entry but keep their id's place. */
export function extractOutline(markdown: string): TocEntry[] {
  return collectDocument(markdown).outline;
}
