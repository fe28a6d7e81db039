// What a run of rendered HTML gets once it is in the page: zoom buttons on its images, then
// its formulas and diagrams, drawn after the text is shown, off the first screen's critical
// path. Each step leaves what it has done before alone, so a run may be enhanced again.
import { drawDiagramsIn } from './drawDiagrams';
import { enhanceImages } from './enhanceImages';
import { typesetMathIn } from './typesetMath';

export function enhanceRenderedHtml(root: HTMLElement): void {
  enhanceImages(root);
  void typesetMathIn(root);
  void drawDiagramsIn(root);
}
