import { describe, expect, it } from 'vitest';
import { DOCUMENT_LINK_SCHEMES, hasScheme, OPENER_SCHEMES } from '@/ipc/linkSchemes';

describe('link schemes', () => {
  it.each([
    ['https://example.com/', true, true],
    ['HTTP://example.com/', true, true],
    ['mailto:a@b.c', true, true],
    ['tel:+861234', true, false],
    ['file:///etc/passwd', false, false],
    ['javascript:alert(1)', false, false],
    ['other.md', false, false],
    [' https://x', false, false],
    ['htt ps://x', false, false],
    [':https', false, false],
  ])('%s: opener %s, document link %s', (url, opener, documentLink) => {
    expect(hasScheme(url, OPENER_SCHEMES)).toBe(opener);
    expect(hasScheme(url, DOCUMENT_LINK_SCHEMES)).toBe(documentLink);
  });
});
