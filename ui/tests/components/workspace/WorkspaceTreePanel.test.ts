// How the workspace panel draws roots, rows and hints, and what its rows, actions and
// context menu emit.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createErrorLine, ERROR_SINK } from '@/errors/errorSink';
import { mount, type VueWrapper } from '@vue/test-utils';
import WorkspaceTreePanel from '@/components/workspace/WorkspaceTreePanel.vue';
import type { WorkspaceNode } from '@/ipc/records';
import type { WorkspaceRoot } from '@/workspace/workspaceStore';

const pathActions = vi.hoisted(() => ({
  showFolderInFileManager: vi.fn(async (_path: string) => {}),
  copyPathText: vi.fn(async (_path: string) => {}),
}));
vi.mock('@/workspace/pathActions', () => pathActions);

const file = (path: string): WorkspaceNode => ({ kind: 'file', name: path.split('/').pop()!, path });
const dir = (path: string, children?: WorkspaceNode[]): WorkspaceNode => ({
  kind: 'dir',
  name: path.split('/').pop()!,
  path,
  expandable: true,
  ...(children ? { children, childrenLoaded: true } : {}),
});

function roots(): WorkspaceRoot[] {
  return [
    {
      path: '/w',
      expandedPaths: ['/w', '/w/docs', '/w/empty'],
      tree: {
        ...dir('/w', [
          dir('/w/docs', [file('/w/docs/guide.md')]),
          dir('/w/empty', []),
          dir('/w/closed'),
          file('/w/a.md'),
        ]),
      },
    },
    { path: '/gone', expandedPaths: [], tree: null },
  ];
}

let wrapper: VueWrapper | null = null;
let errors = createErrorLine();
function mountPanel(props: Partial<InstanceType<typeof WorkspaceTreePanel>['$props']> = {}) {
  errors = createErrorLine();
  wrapper = mount(WorkspaceTreePanel, {
    props: { roots: roots(), activeFilePath: '/w/a.md', loadingDirPaths: [], probingDirPaths: [], ...props },
    attachTo: document.body,
    global: { provide: { [ERROR_SINK as symbol]: errors } },
  });
  return wrapper;
}

afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  vi.clearAllMocks();
});

const rowTexts = (w: VueWrapper) => w.findAll('.ws-row-btn').map((b) => b.text());
const hints = (w: VueWrapper) => w.findAll('.ws-hint').map((h) => h.text());

describe('drawing', () => {
  it('asks for a folder when there are no roots', () => {
    const w = mountPanel({ roots: [] });
    expect(w.text()).toBe('点击左侧文件夹图标添加工作区根目录');
  });

  it('draws open folders with their children, indents by depth, and marks the active file', () => {
    const w = mountPanel();
    expect(rowTexts(w)).toEqual(['w', 'docs', 'guide.md', 'empty', 'closed', 'a.md', '/gone']);
    const guide = w.findAll('.ws-row-btn').find((b) => b.text() === 'guide.md')!;
    expect(guide.attributes('style')).toContain('padding-left: 38px');
    expect(w.find('.ws-row-btn--active').text()).toBe('a.md');
    expect(hints(w)).toEqual(['（本层无 Markdown）']);
    expect(w.find('.ws-row-btn--root').attributes('aria-expanded')).toBe('true');
  });

  it.each([
    ['loading', { loadingDirPaths: ['/w/empty'] }, ['加载中…']],
    ['probing a folder', { probingDirPaths: ['/w/empty'] }, ['筛选子文件夹…']],
    ['probing the root', { probingDirPaths: ['/w'] }, ['筛选子文件夹…', '（本层无 Markdown）']],
  ])('shows the hint while %s', (_name, props, expected) => {
    expect(hints(mountPanel(props))).toEqual(expected);
  });

  it('disables the moves a root cannot make and says why', () => {
    const w = mountPanel();
    const titles = (index: number) => {
      const section = w.findAll('.ws-root')[index]!;
      return section
        .findAll('.ws-action')
        .map((b) => [b.attributes('title'), b.attributes('disabled') !== undefined]);
    };
    expect(titles(0)).toEqual([
      ['已在最上方，无法上移', true],
      ['下移', false],
      ['已在顶部，无需置顶', true],
      ['从工作区移除', false],
    ]);
    expect(titles(1)).toEqual([
      ['上移', false],
      ['已在最下方，无法下移', true],
      ['置顶', false],
      ['从工作区移除', false],
    ]);
  });
});

describe('events', () => {
  it('opens files, toggles folders and roots, and moves roots', async () => {
    const w = mountPanel();
    const row = (text: string) => w.findAll('.ws-row-btn').find((b) => b.text() === text)!;
    await row('guide.md').trigger('click');
    await row('closed').trigger('click');
    await row('w').trigger('click');
    await w.findAll('.ws-root')[1]!.findAll('.ws-action')[0]!.trigger('click');
    await w.findAll('.ws-root')[0]!.findAll('.ws-action')[0]!.trigger('click');
    expect(w.emitted('openFile')).toEqual([['/w/docs/guide.md']]);
    expect(w.emitted('toggleDir')).toEqual([
      ['/w', '/w/closed'],
      ['/w', '/w'],
    ]);
    expect(w.emitted('moveUp')).toEqual([['/gone']]);
  });

  it('offers to show a folder and copy a path, and reports failures', async () => {
    const w = mountPanel();
    const row = (text: string) => w.findAll('.ws-row-btn').find((b) => b.text() === text)!;
    const items = () => [...document.querySelectorAll('.ws-ctx-menu .ws-ctx-item')] as HTMLElement[];

    await row('docs').trigger('contextmenu', { clientX: 10, clientY: 20 });
    expect(items().map((i) => i.textContent?.trim())).toEqual(['打开文件夹', '复制路径']);
    items()[0]!.click();
    await vi.waitFor(() => expect(pathActions.showFolderInFileManager).toHaveBeenCalledWith('/w/docs'));
    expect(document.querySelector('.ws-ctx-menu')).toBeNull();

    await row('a.md').trigger('contextmenu');
    expect(items().map((i) => i.textContent?.trim())).toEqual(['复制路径']);
    items()[0]!.click();
    await vi.waitFor(() => expect(w.emitted('copyPath')).toEqual([['/w/a.md']]));

    pathActions.copyPathText.mockRejectedValueOnce(new Error('denied'));
    await row('a.md').trigger('contextmenu');
    items()[0]!.click();
    await vi.waitFor(() => expect(errors.message.value).toBe('复制路径失败: Error: denied'));
  });

  it('closes the menu on a press outside it', async () => {
    const w = mountPanel();
    await w.find('.ws-row-btn--root').trigger('contextmenu');
    expect(document.querySelector('.ws-ctx-menu')).not.toBeNull();
    document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    await w.vm.$nextTick();
    expect(document.querySelector('.ws-ctx-menu')).toBeNull();
  });
});
