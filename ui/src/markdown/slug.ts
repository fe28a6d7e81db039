// Heading ids. The rendered page and the outline both number headings with this rule, so a
// click in the outline always finds the heading the renderer labelled.

/** How many headings produced each slug so far in one document. */
export type SlugCounts = Map<string, number>;

const SEPARATOR_RUN = /[^a-z0-9_\u4e00-\u9fff]+/gu;

/** The id for a heading's source text; records the slug in `counts`. */
export function slugifyHeading(text: string, counts: SlugCounts): string {
  let slug = text.toLowerCase().replace(SEPARATOR_RUN, '-');
  if (slug.startsWith('-')) slug = slug.slice(1);
  if (slug.endsWith('-')) slug = slug.slice(0, -1);
  const seen = counts.get(slug) ?? 0;
  counts.set(slug, seen + 1);
  if (seen === 0) return slug === '' ? 'section' : slug;
  return `${slug}-${seen}`;
}
