// Takes the screenshots of the reader's looks (not a test): each colour theme, the system
// theme with the desktop set to light and to dark, and care mode, each with the side panels
// open, several tabs, a code block and a table in view; and the window menu with its recent
// files open. Run under an X display:
//   tests/bench/run.sh screenshots.mjs [output folder]   (default docs/screenshots)
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeHome, repoRoot, startDriver } from '../e2e/lib/environment.mjs';
import { geometry, xdotool } from '../e2e/lib/x11.mjs';

const outDir = path.resolve(process.argv[2] ?? path.join(repoRoot, 'docs/screenshots'));
mkdirSync(outDir, { recursive: true });

const THEMES = [
  ['cloud-light', '云端浅色'],
  ['space-dark', '深空深色'],
  ['warm-eye', '护眼暖色'],
  ['high-contrast', '高对比'],
  ['forest', '墨绿书房'],
];

const SHOWCASE = `# 阅读主题示例

Lorvane 是一个只读的 Markdown 阅读器。这一段正文用来看首行缩进、行高和正文颜色在各个主题下的样子。

## 代码

\`\`\`ts
// 一个带行号和高亮的代码块
export function clampZoom(value: number): number {
  const stepped = Math.round(value / 10) * 10;
  return Math.min(150, Math.max(80, stepped));
}
\`\`\`

## 表格

| 主题 | 配色 | 适合 |
|---|---|---|
| 云端浅色 | 浅色 | 白天 |
| 深空深色 | 深色 | 夜间 |
| 护眼暖色 | 暖色 | 长时间阅读 |

## 引用与列表

> 关怀模式一步切换到大字号、高对比的阅读方式。

- 五种阅读宽度
- 缩放 80% 到 150%
`;

// The main window on this display, by its title, which dialogs do not share.
async function mainWindow() {
  for (let i = 0; i < 100; i++) {
    try {
      const ids = xdotool('search', '--onlyvisible', '--name', '^Lorvane$').split('\n').filter(Boolean);
      if (ids.length) return ids.at(-1);
    } catch {
      // not mapped yet
    }
    await sleep(100);
  }
  throw new Error('no main window');
}

/** The window as it shows on the screen, menus over it included. */
function captureScreen(windowId, file) {
  const g = geometry(windowId);
  execFileSync('import', ['-window', 'root', '-crop', `${g.width}x${g.height}+${g.x}+${g.y}`, '+repage', file]);
}

/**
 * The window: the page as the web view draws it now, with the shell's menu bar from the
 * screen laid over its room in the title bar. Under Xvfb the screen can hold an older frame
 * of the web view for a while, so the page itself comes from the view.
 */
async function capture(session, windowId, file) {
  const pageFile = `${file}.page.png`;
  const screenFile = `${file}.screen.png`;
  writeFileSync(pageFile, Buffer.from(await session.cmd('GET', '/screenshot'), 'base64'));
  captureScreen(windowId, screenFile);
  const bar = await session.execute(() => {
    const rect = document.querySelector('.titlebar-menu')?.getBoundingClientRect();
    return rect ? [rect.left, rect.top, rect.width, rect.height].map(Math.round) : null;
  });
  const args = [pageFile];
  if (bar) {
    const [x, y, width, height] = bar;
    args.push('(', screenFile, '-crop', `${width}x${height}+${x}+${y}`, '+repage', ')');
    args.push('-geometry', `+${x}+${y}`, '-composite');
  }
  execFileSync('convert', [...args, file]);
  rmSync(pageFile);
  rmSync(screenFile);
  console.log(`wrote ${path.relative(process.cwd(), file)}`);
}

async function pickInPageMenu(session, label) {
  await session.click('.rail-hamburger');
  await session.waitFor(() => document.querySelector('.app-menu'));
  await session.execute((wanted) => {
    const item = [...document.querySelectorAll('.app-menu .menu-item')].find(
      (button) => button.querySelector('.menu-item-label')?.textContent === wanted,
    );
    item.click();
  }, label);
  await session.waitFor(() => !document.querySelector('.app-menu'));
}

// Opens the documents as a drop onto the window would, once the page takes drops.
async function openDocuments(session, paths) {
  for (let attempt = 0; attempt < 30; attempt++) {
    const count = await session.execute(() => document.querySelectorAll('.doc-tab').length);
    if (count >= paths.length) return;
    await session.execute((list) => {
      const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: list } });
      window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
    }, paths);
    await sleep(1500);
  }
  throw new Error('the documents did not open');
}

async function prepare(dark) {
  const home = makeHome('lorvane-shots-');
  if (dark) {
    // WebKit's dark colour-scheme query follows GTK's dark preference.
    const gtkDir = path.join(home.env.XDG_CONFIG_HOME, 'gtk-3.0');
    mkdirSync(gtkDir, { recursive: true });
    writeFileSync(path.join(gtkDir, 'settings.ini'), '[Settings]\ngtk-application-prefer-dark-theme=1\n');
  }
  const showcase = home.write('主题示例.md', SHOWCASE);
  const notes = home.write('notes/读书笔记.md', '# 读书笔记\n\n第一章。\n');
  const readme = home.write('README.md', '# README\n\n说明。\n');
  const driver = await startDriver(home);
  const session = await driver.launch([readme]);
  await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader'));
  await openDocuments(session, [readme, notes, showcase]);
  await session.waitFor(() => document.querySelector('.reader-view--front .markdown-reader table'));
  // The documents' folder as a workspace root, with its sub-folder open.
  await session.execute((folder) => {
    const detail = JSON.stringify({ event: 'window-file-drop', payload: { paths: [folder] } });
    window.dispatchEvent(new CustomEvent('lorvane-host-event', { detail }));
  }, home.docs);
  await session.waitFor(() => document.querySelector('.ws-row-btn--dir'));
  await session.execute(() => document.querySelector('.ws-row-btn--dir').click());
  await session.waitFor(() => document.querySelectorAll('.ws-row-btn--file').length >= 3);
  // Both side panels show by default; put back whichever a change of defaults hid.
  const shown = (title) =>
    session.execute((t) => !!document.querySelector(`.side-panel[aria-label="${t}"]`), title);
  if (!(await shown('工作区'))) await pickInPageMenu(session, '显示/隐藏 文件树');
  if (!(await shown('目录'))) await pickInPageMenu(session, '显示/隐藏 目录');
  const windowId = await mainWindow();
  xdotool('windowactivate', '--sync', windowId);
  await sleep(500);
  return { home, driver, session, windowId, showcase };
}

async function finish({ home, driver, session }) {
  await session.close();
  await driver.stop();
  home.remove();
}

async function settle() {
  await sleep(700);
}

const light = await prepare(false);
try {
  const { session, windowId } = light;
  for (const [id, label] of THEMES) {
    await pickInPageMenu(session, label);
    await session.waitFor((wanted) => document.documentElement.dataset.colorTheme === wanted, 5000, id);
    await settle();
    await capture(session, windowId, path.join(outDir, `theme-${id}.png`));
  }
  await pickInPageMenu(session, '跟随系统');
  await settle();
  await capture(session, windowId, path.join(outDir, 'theme-system-light.png'));
  await session.click('.rail-btn[title="关怀模式（Ctrl+Shift+H）"]');
  await session.waitFor(() => document.documentElement.dataset.care === 'on');
  // The larger type pushes the table down; brought up beside the code block.
  await session.execute(() => (document.querySelector('.reader-scroll').scrollTop = 260));
  await settle();
  await capture(session, windowId, path.join(outDir, 'care-mode.png'));
  await session.click('.rail-btn[title="关怀模式（Ctrl+Shift+H）"]');
  await session.waitFor(() => document.documentElement.dataset.care === 'off');
  await session.execute(() => (document.querySelector('.reader-scroll').scrollTop = 0));

  // The window menu, opened from the keyboard, with its recent files.
  xdotool('key', 'alt+f');
  await sleep(500);
  for (const key of ['Down', 'Down', 'Right']) {
    xdotool('key', key);
    await sleep(300);
  }
  await sleep(400);
  captureScreen(windowId, path.join(outDir, 'window-menu-recent.png'));
  xdotool('key', 'Escape', 'Escape', 'Escape');
} finally {
  await finish(light);
}

const dark = await prepare(true);
try {
  await pickInPageMenu(dark.session, '跟随系统');
  await dark.session.waitFor(() => matchMedia('(prefers-color-scheme: dark)').matches, 5000);
  await settle();
  await capture(dark.session, dark.windowId, path.join(outDir, 'theme-system-dark.png'));
} finally {
  await finish(dark);
}
