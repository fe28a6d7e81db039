// The printed page's rules for the constructs beyond plain CommonMark (front matter, task
// lists, footnotes, alerts, aligned columns). Fixed light colours, like the rest of the print
// style; starts and ends with a line break.
export const CONSTRUCT_EXPORT_STYLES = `
.export-doc .md-front-matter { margin: 0 0 1em; padding: 4px 10px; border: 1px solid #e2e8f0; border-radius: 6px; color: #64748b; font-size: 9pt; }
.export-doc .md-front-matter > summary { list-style: none; }
.export-doc .md-front-matter > summary::after { content: '文档属性'; font-weight: 600; }
.export-doc .md-front-matter th, .export-doc .md-front-matter td { padding: 2px 12px 2px 0; text-align: left; vertical-align: top; white-space: pre-wrap; }
.export-doc li.md-task-item { list-style: none; }
.export-doc .md-task-box { margin: 0 0.45em 0 -1.35em; vertical-align: -0.1em; }
.export-doc .footnote-ref a, .export-doc .footnote-backref { text-decoration: none; }
.export-doc .footnotes { color: #475569; font-size: 9.5pt; }
.export-doc .md-alert { margin: 1em 0; padding: 2px 0 2px 12px; border-left: 4px solid #0969da; page-break-inside: avoid; break-inside: avoid-page; }
.export-doc .md-alert-title { margin: 0.4em 0; font-weight: 600; color: #0969da; text-indent: 0; }
.export-doc .md-alert-tip { border-left-color: #1a7f37; }
.export-doc .md-alert-tip .md-alert-title { color: #1a7f37; }
.export-doc .md-alert-important { border-left-color: #8250df; }
.export-doc .md-alert-important .md-alert-title { color: #8250df; }
.export-doc .md-alert-warning { border-left-color: #9a6700; }
.export-doc .md-alert-warning .md-alert-title { color: #9a6700; }
.export-doc .md-alert-caution { border-left-color: #cf222e; }
.export-doc .md-alert-caution .md-alert-title { color: #cf222e; }
.export-doc div.md-math, .export-doc span.md-math-display { display: block; margin: 0.75em 0; text-align: center; text-indent: 0; }
.export-doc .md-math-error { color: #b42318; font-family: Consolas, "JetBrains Mono", monospace; font-size: 0.9em; white-space: pre-wrap; }
.export-doc .md-diagram { margin: 1em 0; text-align: center; text-indent: 0; page-break-inside: avoid; break-inside: avoid-page; }
.export-doc .md-diagram:not([data-drawn]), .export-doc .md-diagram-source { white-space: pre; text-align: left; font-family: Consolas, "JetBrains Mono", monospace; font-size: 8.5pt; }
.export-doc .md-diagram svg { max-width: 100%; height: auto; }
.export-doc .md-diagram-error { color: #b42318; text-indent: 0; }
`;
