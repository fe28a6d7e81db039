import { describe, expect, test } from 'vitest';
import { sanitizeDiagramSvg } from '@/markdown/sanitize';

// Mermaid's sheet as it writes it for every drawing, minified.
const MERMAID_SHEET =
  '#d1{font-family:"trebuchet ms",verdana,arial,sans-serif;font-size:16px;fill:#333;}' +
  '@keyframes edge-animation-frame{from{stroke-dashoffset:0;}}' +
  '@keyframes dash{to{stroke-dashoffset:0;}}' +
  '#d1 .edge-animation-slow{stroke-dasharray:9,5!important;stroke-dashoffset:900;animation:dash 50s linear infinite;stroke-linecap:round;}' +
  '#d1 .edge-animation-fast{stroke-dasharray:9,5!important;stroke-dashoffset:900;animation:dash 20s linear infinite;stroke-linecap:round;}' +
  '#d1 .node rect{fill:#ECECFF;}';

const drawing = (sheet: string, body: string) =>
  `<svg xmlns="http://www.w3.org/2000/svg" id="d1" viewBox="0 0 10 10"><style>${sheet}</style>${body}</svg>`;

const edge = '<path class="flowchart-link" d="M0,0L5,5"></path>';

describe('keyframes in a drawing’s stylesheet', () => {
  test.each([
    ['a drawing that animates nothing', MERMAID_SHEET, edge, false],
    [
      'an edge with the slow animation class',
      MERMAID_SHEET,
      '<path class="edge-animation-slow" d="M0,0"></path>',
      true,
    ],
    [
      'an edge with the fast animation class',
      MERMAID_SHEET,
      '<path class="x edge-animation-fast" d="M0,0"></path>',
      true,
    ],
    [
      'an edge animated by its own style',
      MERMAID_SHEET,
      '<path style="animation: dash 25s linear infinite" d="M0,0"></path>',
      true,
    ],
    [
      'a class definition of the document that animates',
      MERMAID_SHEET + '#d1 .pulse>*{animation:dash 5s linear infinite!important;}',
      edge,
      true,
    ],
    [
      'a vendor-prefixed block',
      '@-webkit-keyframes dash{to{stroke-dashoffset:0;}}#d1 .node rect{fill:#eee;}',
      edge,
      false,
    ],
  ])('%s: kept %s', (_name, sheet, body, kept) => {
    const clean = sanitizeDiagramSvg(drawing(sheet, body));
    expect(/keyframes/.test(clean)).toBe(kept);
    // Nothing else of the sheet is lost either way.
    expect(clean).toContain('#d1 .node rect{fill:');
  });

  test('the rules around the dropped blocks stay whole', () => {
    const clean = sanitizeDiagramSvg(drawing(MERMAID_SHEET, edge));
    const sheet = /<style>(.*)<\/style>/.exec(clean)![1]!;
    expect(sheet).toBe(
      '#d1{font-family:"trebuchet ms",verdana,arial,sans-serif;font-size:16px;fill:#333;}' +
        MERMAID_SHEET.slice(MERMAID_SHEET.indexOf('#d1 .edge-animation-slow')),
    );
  });
});
