// Gives every rendered image a zoom button that opens the page's image preview.
import { markdownServices } from './services';

const ENHANCED_ATTRIBUTE = 'data-lorvane-img-enhanced';
const SVG_NS = 'http://www.w3.org/2000/svg';

function zoomInIcon(doc: Document): SVGSVGElement {
  const svg = doc.createElementNS(SVG_NS, 'svg');
  svg.setAttribute('width', '18');
  svg.setAttribute('height', '18');
  svg.setAttribute('viewBox', '0 0 24 24');
  svg.setAttribute('fill', 'none');
  svg.setAttribute('stroke', 'currentColor');
  svg.setAttribute('stroke-width', '2');
  svg.setAttribute('stroke-linecap', 'round');
  svg.setAttribute('aria-hidden', 'true');
  const circle = doc.createElementNS(SVG_NS, 'circle');
  circle.setAttribute('cx', '11');
  circle.setAttribute('cy', '11');
  circle.setAttribute('r', '7');
  const strokes = doc.createElementNS(SVG_NS, 'path');
  strokes.setAttribute('d', 'M20 20l-4-4M11 8v6M8 11h6');
  svg.append(circle, strokes);
  return svg;
}

function zoomButton(image: HTMLImageElement): HTMLButtonElement {
  const doc = image.ownerDocument;
  const button = doc.createElement('button');
  button.type = 'button';
  button.className = 'md-img-zoom-btn';
  button.setAttribute('aria-label', '放大图片');
  button.append(zoomInIcon(doc));
  button.addEventListener('click', (event) => {
    event.preventDefault();
    event.stopPropagation();
    markdownServices().previewImage(image.currentSrc || image.src);
  });
  return button;
}

/** Wraps each image below `root` not yet wrapped; safe to run again after content changes. */
export function enhanceImages(root: HTMLElement): void {
  for (const image of root.querySelectorAll('img')) {
    if (image.hasAttribute(ENHANCED_ATTRIBUTE) || image.closest('.md-img-wrap')) continue;
    image.setAttribute(ENHANCED_ATTRIBUTE, '1');
    const wrapper = image.ownerDocument.createElement('div');
    wrapper.className = 'md-img-wrap';
    image.replaceWith(wrapper);
    wrapper.append(image, zoomButton(image));
  }
}
