// The window menu's description, its check marks and what its items run, and the controller
// that keeps the shell's menu in step: built whole, marks flipped in place, items run once.
import { describe, expect, it, vi } from 'vitest';
import type { NativeMenuNode } from '@/ipc/shell';
import { buildNativeMenu, nativeMenuChecks, recentLabel, runNativeMenuItem } from '@/menus/nativeMenu';
import type { CommandState } from '@/menus/commands';
import { createNativeMenuController, type NativeMenuService } from '@/menus/nativeMenuController';

const state: CommandState = {
  hasActiveTab: true,
  hasActivePath: true,
  hasActiveText: true,
  exportBusy: false,
  readerWidth: 'standard',
  colorTheme: 'forest',
  flushParagraph: false,
  keepLineBreaks: true,
  careMode: false,
};

type Found = Extract<NativeMenuNode, { id: string }>;

function find(nodes: NativeMenuNode[], id: string): Found | undefined {
  for (const node of nodes) {
    if (node.type === 'separator' || node.type === 'predefined') continue;
    if (node.id === id) return node;
    if (node.type === 'submenu') {
      const inner = find(node.items, id);
      if (inner) return inner;
    }
  }
  return undefined;
}

const checkedIds = (nodes: NativeMenuNode[]): string[] =>
  nodes.flatMap((node) => {
    if (node.type === 'check') return node.checked ? [node.id] : [];
    return node.type === 'submenu' ? checkedIds(node.items) : [];
  });

describe('the window menu', () => {
  it('has the file, edit and view menus with their mnemonics', () => {
    const menu = buildNativeMenu(state, []);
    expect(menu.map((node) => (node.type === 'submenu' ? [node.id, node.label] : null))).toEqual([
      ['menu-file', '文件(&F)'],
      ['menu-edit', '编辑(&E)'],
      ['menu-view', '查看(&V)'],
    ]);
  });

  it('lists the recent files by name, newest first, or says there are none', () => {
    const recent = find(
      buildNativeMenu(state, ['/docs/b.md', 'C:\\notes\\R&D.md', '/docs/dir/']),
      'menu-recent',
    );
    expect(recent?.type === 'submenu' && recent.items).toEqual([
      { type: 'item', id: 'recent-0', label: 'b.md' },
      { type: 'item', id: 'recent-1', label: 'R&&D.md' },
      { type: 'item', id: 'recent-2', label: '/docs/dir/' },
    ]);
    const none = find(buildNativeMenu(state, []), 'menu-recent');
    expect(none?.type === 'submenu' && none.items).toEqual([
      { type: 'item', id: 'recent-empty', label: '（暂无）', enabled: false },
    ]);
  });

  it('cuts a huge file name so the shell takes the menu', () => {
    const label = recentLabel('/x/' + '长'.repeat(300) + '.md');
    expect([...label]).toHaveLength(121);
    expect(new TextEncoder().encode(label).length).toBeLessThanOrEqual(512);
  });

  it.each([
    [state, ['reader-width-standard', 'color-theme-forest', 'theme-keep-line-breaks']],
    [
      {
        ...state,
        readerWidth: '',
        colorTheme: '',
        flushParagraph: true,
        keepLineBreaks: false,
        careMode: true,
      },
      ['reader-width-fit', 'color-theme-system', 'theme-flush-paragraph', 'view-care-mode'],
    ],
  ])('checks the current width, theme, flush paragraphs, line breaks and care mode', (given, expected) => {
    expect(checkedIds(buildNativeMenu(given, []))).toEqual(expected);
    expect(
      Object.entries(nativeMenuChecks(given))
        .filter(([, on]) => on)
        .map(([id]) => id),
    ).toEqual(expect.arrayContaining(expected));
  });

  it('enables export and close only with an open tab, and shows the keys beside the items', () => {
    for (const open of [true, false]) {
      const menu = buildNativeMenu(
        { ...state, hasActiveTab: open, hasActivePath: open, hasActiveText: open },
        [],
      );
      // 重新加载 too: a prompt put off with "稍后" leaves it as the way to read the file again.
      for (const id of ['export-pdf', 'file-close-tab', 'file-reload']) {
        expect(find(menu, id)?.enabled ?? true).toBe(open);
      }
      // Built at moments, the menu offers these always; their actions say why they cannot run.
      for (const id of ['edit-find', 'edit-external']) expect(find(menu, id)?.enabled ?? true).toBe(true);
    }
    // An export in progress is not shown: nothing would enable the item again when it ends.
    expect(find(buildNativeMenu({ ...state, exportBusy: true }, []), 'export-pdf')?.enabled ?? true).toBe(
      true,
    );
    const menu = buildNativeMenu(state, []);
    expect(find(menu, 'view-care-mode')).toMatchObject({ type: 'check', accelerator: 'Ctrl+Shift+H' });
    expect(find(menu, 'view-zoom-in')).toMatchObject({ accelerator: 'Ctrl+=' });
    expect(find(menu, 'file-reload')).toMatchObject({ accelerator: 'F5' });
    // A modal overlay turns off every menu of the bar and nothing inside them.
    const blocked = buildNativeMenu({ ...state, blocked: true }, []);
    expect(blocked.map((node) => node.type === 'submenu' && node.enabled)).toEqual([false, false, false]);
    expect(blocked.map((node) => node.type === 'submenu' && node.items)).toEqual(
      menu.map((node) => node.type === 'submenu' && node.items),
    );
  });
});

describe('choosing an item of the window menu', () => {
  it.each([
    ['recent-1', ['open /b.md']],
    ['recent-2', []],
    ['recent-01x', []],
    ['recent-empty', []],
    ['reader-width-compact', ['command reader-width-compact']],
    ['color-theme-forest', ['command color-theme-forest']],
    ['file-open-md', ['command file-open-md']],
  ])('%s', (id, expected) => {
    const calls: string[] = [];
    runNativeMenuItem(id, ['/a.md', '/b.md'], { openFilePath: (p) => calls.push(`open ${p}`) }, (command) =>
      calls.push(`command ${command}`),
    );
    expect(calls).toEqual(expected);
  });
});

describe('the window menu controller', () => {
  function setup() {
    let current = { ...state };
    let recent = ['/a.md'];
    const service = {
      install: vi.fn(async () => ({ width: 180, height: 24 })),
      setChecked: vi.fn(async () => null),
      place: vi.fn(async () => ({ width: 150, height: 24 })),
    } satisfies NativeMenuService;
    const slot = document.createElement('div');
    slot.style.color = 'rgb(1, 2, 3)';
    slot.style.backgroundColor = 'rgb(4, 5, 6)';
    document.body.append(slot);
    const opened: string[] = [];
    const commands: string[] = [];
    const controller = createNativeMenuController({
      service,
      state: () => current,
      recentFiles: () => recent,
      actions: { openFilePath: (p) => opened.push(p) },
      runCommand: (id) => commands.push(id),
      slot: () => slot,
    });
    return {
      service,
      controller,
      opened,
      commands,
      set: (next: Partial<CommandState>) => (current = { ...current, ...next }),
      setRecent: (next: string[]) => (recent = next),
    };
  }

  it('builds the whole menu, then places the bar in the colours of its room', async () => {
    const { service, controller } = setup();
    await controller.rebuild();
    expect(service.install).toHaveBeenCalledTimes(1);
    expect(service.place).toHaveBeenCalledWith(
      expect.objectContaining({ foreground: 'rgb(1, 2, 3)', background: 'rgb(4, 5, 6)' }),
    );
    expect(controller.barWidth.value).toBe(150);
  });

  it('flips only the marks that changed, and none before the menu exists', async () => {
    const { service, controller, set } = setup();
    set({ colorTheme: 'space-dark' });
    await controller.syncChecks();
    expect(service.setChecked).not.toHaveBeenCalled();
    await controller.rebuild();
    set({ colorTheme: 'forest', careMode: true });
    await controller.syncChecks();
    await controller.syncChecks();
    expect(service.setChecked.mock.calls).toEqual([
      [{ 'color-theme-space-dark': false, 'color-theme-forest': true, 'view-care-mode': true }],
    ]);
    expect(service.install).toHaveBeenCalledTimes(1);
  });

  it('opens the recent entry the menu showed, even after the list moved on', async () => {
    const { controller, opened, commands, setRecent } = setup();
    await controller.rebuild();
    setRecent(['/new.md', '/a.md']);
    controller.onMenuCommand({ id: 'recent-0' });
    controller.onMenuCommand({ id: 'view-toc' });
    controller.onMenuCommand({ id: 42 });
    controller.onMenuCommand(null);
    expect(opened).toEqual(['/a.md']);
    expect(commands).toEqual(['view-toc']);
  });
});
