// The command table and the surfaces drawn from it: one label, one key and one rule per
// command, whichever of the in-page menu, the window menu or the keyboard reaches it.
import { describe, expect, it } from 'vitest';
import type { NativeMenuNode } from '@/ipc/shell';
import { COMMANDS, commandById, runCommand, type CommandActions, type CommandState } from '@/menus/commands';
import { menuSections } from '@/menus/menuSections';
import { buildNativeMenu } from '@/menus/nativeMenu';
import { shortcutCommandFor } from '@/menus/shortcuts';

function recorder() {
  const calls: string[] = [];
  const actions = new Proxy({} as CommandActions, {
    get: (_target, name: string) => (arg?: string) =>
      calls.push(arg === undefined ? name : `${name}(${arg})`),
  });
  return { calls, actions };
}

const base: CommandState = {
  hasActiveTab: true,
  hasActivePath: true,
  hasActiveText: true,
  exportBusy: false,
  careMode: true,
  flushParagraph: false,
  keepLineBreaks: true,
  colorTheme: 'forest',
  readerWidth: 'fit',
};

function windowItems(nodes: NativeMenuNode[]): Extract<NativeMenuNode, { id: string }>[] {
  return nodes.flatMap((node) => {
    if (node.type === 'separator' || node.type === 'predefined') return [];
    if (node.type === 'submenu') return windowItems(node.items);
    return [node];
  });
}

describe('runCommand', () => {
  it.each([
    ['file-open-md', ['openMarkdown']],
    ['view-toc', ['toggleToc']],
    ['color-theme-forest', ['setColorTheme(forest)']],
    ['reader-width-compact', ['setReaderWidth(compact)']],
    ['color-theme-neon', []],
    ['color-theme-', []],
    ['file-reload', ['reloadDocument']],
    ['view-next-tab', ['nextTab']],
    ['view-document-end', ['scrollToDocumentEnd']],
    ['view-link-back', ['linkBack']],
    ['view-link-forward', ['linkForward']],
    ['toString', []],
    ['no-such-command', []],
  ])('%s', (id, expected) => {
    const { calls, actions } = recorder();
    runCommand(id, actions);
    expect(calls).toEqual(expected);
  });
});

describe('one table for every surface', () => {
  it('ids are unique', () => {
    expect(new Set(COMMANDS.map((c) => c.id)).size).toBe(COMMANDS.length);
  });

  it('every menu item takes its label and key from the table', () => {
    const page = menuSections(base).flatMap((s) => s.items);
    for (const item of page) {
      const command = commandById(item.id)!;
      expect([item.label, item.shortcut]).toEqual([command.label, command.accelerator]);
    }
    for (const item of windowItems(buildNativeMenu(base, []))) {
      const command = commandById(item.id);
      if (!command) continue; // the recent files
      expect([item.label, 'accelerator' in item ? item.accelerator : undefined]).toEqual([
        command.windowLabel ?? command.label,
        command.accelerator,
      ]);
    }
  });

  it('every key a menu shows for a command that runs reaches that command', () => {
    const shown = [
      ...menuSections(base).flatMap((s) => s.items),
      ...windowItems(buildNativeMenu(base, [])).filter((item) => commandById(item.id)?.run),
    ];
    for (const item of shown) {
      const accelerator = 'shortcut' in item ? item.shortcut : 'accelerator' in item ? item.accelerator : '';
      if (!accelerator) continue;
      const key = accelerator.split('+').at(-1)!;
      const press = {
        key: key.length === 1 ? key.toLowerCase() : key,
        ctrlKey: accelerator.includes('Ctrl+'),
        metaKey: false,
        shiftKey: accelerator.includes('Shift+'),
      };
      expect(shortcutCommandFor(press), accelerator).toBe(item.id);
    }
  });

  it('close is disabled on the same rule in the in-page and window menus', () => {
    for (const open of [true, false]) {
      const state = { ...base, hasActiveTab: open, hasActivePath: open, hasActiveText: open };
      const page = menuSections(state)
        .flatMap((s) => s.items)
        .find((i) => i.id === 'file-close-tab')!;
      const window = windowItems(buildNativeMenu(state, [])).find((i) => i.id === 'file-close-tab')!;
      expect([page.disabled, 'enabled' in window ? window.enabled : true]).toEqual([!open, open]);
    }
  });
});

describe('the in-page menu', () => {
  const item = (sections: ReturnType<typeof menuSections>, id: string) =>
    sections.flatMap((s) => s.items).find((i) => i.id === id)!;

  it('has its sections and items in their order', () => {
    expect(menuSections(base).map((s) => [s.title, s.items.map((i) => i.label)])).toEqual([
      ['文件', ['打开 Markdown…', '添加文件夹到工作区…', '关闭标签页', '导出为 PDF…']],
      ['编辑', ['在文档中查找…', '在工作区中搜索…', '在默认编辑器中打开…']],
      ['查看', ['显示/隐藏 文件树', '显示/隐藏 目录', '全屏', '关怀模式']],
      [
        '主题',
        ['跟随系统', '云端浅色', '深空深色', '护眼暖色', '高对比', '墨绿书房', '顶格段落', '保留单个换行'],
      ],
      ['帮助', ['访问 Lorvane 官网']],
    ]);
  });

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
    expect(item(sections, 'color-theme-forest').checked).toBe(true);
    expect(item(sections, 'color-theme-system').checked).toBe(false);
    expect(item(sections, 'view-care-mode').checked).toBe(true);
    expect(item(sections, 'theme-flush-paragraph').checked).toBe(false);
    expect(item(sections, 'file-open-md').checked).toBeUndefined();
  });
});
