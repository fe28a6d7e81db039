import { describe, expect, it } from 'vitest';
import { runMenuCommand, type MenuActions } from '@/menus/menuCommands';
import { menuSections } from '@/menus/menuSections';

function recorder() {
  const calls: string[] = [];
  const actions = new Proxy({} as MenuActions, {
    get: (_target, name: string) => (arg?: string) =>
      calls.push(arg === undefined ? name : `${name}(${arg})`),
  });
  const context = {
    closeMenu: () => calls.push('closeMenu'),
    isThemeId: (id: string) => ['light', 'forest'].includes(id),
  };
  return { calls, actions, context };
}

describe('runMenuCommand', () => {
  it.each([
    ['file-open-md', ['closeMenu', 'openMarkdown']],
    ['view-toc', ['closeMenu', 'toggleToc']],
    ['color-theme-forest', ['closeMenu', 'setColorTheme(forest)']],
    ['color-theme-neon', ['closeMenu']],
    ['color-theme-', ['closeMenu']],
    ['toString', ['closeMenu']],
    ['no-such-command', ['closeMenu']],
  ])('%s', (id, expected) => {
    const { calls, actions, context } = recorder();
    runMenuCommand(id, actions, context);
    expect(calls).toEqual(expected);
  });
});

describe('the in-page menu', () => {
  const base = {
    hasActiveTab: true,
    hasActivePath: true,
    hasActiveText: true,
    exportBusy: false,
    careMode: true,
    flushParagraph: false,
    keepLineBreaks: true,
    colorTheme: 'forest',
    themes: [
      { id: 'light', label: '浅色' },
      { id: 'forest', label: '森林' },
    ],
  };
  const item = (sections: ReturnType<typeof menuSections>, id: string) =>
    sections.flatMap((s) => s.items).find((i) => i.id === id)!;

  it('disables what needs a document while none is open', () => {
    const sections = menuSections({
      ...base,
      hasActiveTab: false,
      hasActivePath: false,
      hasActiveText: false,
    });
    expect(
      ['file-close-tab', 'export-pdf', 'edit-find', 'edit-external', 'file-open-md'].map(
        (id) => item(sections, id).disabled ?? false,
      ),
    ).toEqual([true, true, true, true, false]);
    expect(item(menuSections({ ...base, exportBusy: true }), 'export-pdf').disabled).toBe(true);
  });

  it('checks the current theme and the care mode, and leaves plain items without a check state', () => {
    const sections = menuSections(base);
    expect(sections.map((s) => s.title)).toEqual(['文件', '编辑', '查看', '主题', '帮助']);
    expect(item(sections, 'color-theme-forest').checked).toBe(true);
    expect(item(sections, 'color-theme-light').checked).toBe(false);
    expect(item(sections, 'view-care-mode').checked).toBe(true);
    expect(item(sections, 'theme-flush-paragraph').checked).toBe(false);
    expect(item(sections, 'file-open-md').checked).toBeUndefined();
  });
});
