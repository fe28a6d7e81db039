// Takes the screenshots of the document constructs (links, front matter, task lists,
// footnotes, alerts, math, diagrams, emoji, aligned columns) in a light and a dark theme into
// docs/screenshots/. Run: LORVANE_BINARY=… tests/lib/with-display.sh node tests/e2e/tools/capture_constructs.mjs
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { makeHome, repoRoot, startDriver } from '../lib/environment.mjs';

const SECTIONS = [
  [
    'links',
    '文档链接',
    '见[安装说明](说明.md#安装)或[不存在的文档](gone.md)。把指针放在链接上，状态栏显示目标。',
  ],
  ['front-matter', '文档属性', '（上方折叠的“文档属性”已展开）'],
  ['task-lists', '任务列表', '- [x] 写好文档\n- [ ] 审阅\n  - [x] 第一节\n  - [ ] 第二节'],
  [
    'footnotes',
    '脚注',
    '正文引用脚注[^a]，表格里也可以：\n\n| 项目 | 说明 |\n|---|---|\n| 甲 | 带脚注[^b] |\n\n[^a]: 第一个脚注，点 ↩ 回到正文。\n[^b]: 表格中的脚注。',
  ],
  [
    'alerts',
    '提示块',
    '> [!NOTE]\n> 一般说明。\n\n> [!TIP]\n> 小技巧。\n\n> [!IMPORTANT]\n> 重要信息。\n\n> [!WARNING]\n> 需要小心。\n\n> [!CAUTION]\n> 危险操作。',
  ],
  [
    'math',
    '公式',
    '行内公式 $e^{i\\pi}+1=0$，价格 $5 和 $10 仍是文字。\n\n$$\n\\int_0^1 x^2\\,dx = \\frac{1}{3}\n$$\n\n坏公式 $\\frac{1}{$ 显示为源码。',
  ],
  [
    'diagrams',
    '图表',
    '```mermaid\ngraph LR\n  A[读取文档] --> B{含图表?}\n  B -->|是| C[加载 Mermaid]\n  B -->|否| D[直接显示]\n```',
  ],
  ['emoji', '表情', '发布啦 :rocket: :tada: 做得好 :+1: 注意 :warning: 文字表情 :) 不变。'],
  [
    'alignment',
    '列对齐',
    '| 左对齐 | 居中 | 右对齐 |\n|:---|:---:|---:|\n| 苹果 | 中 | 1.50 |\n| 香蕉 | 中间 | 12.00 |\n| 樱桃 | 中 | 123.25 |',
  ],
];

const source = [
  '---',
  'title: 构造示例',
  'author: Lorvane',
  'tags:',
  '  - 文档',
  '  - 示例',
  '---',
  '',
  ...SECTIONS.flatMap(([, title, body]) => [`## ${title}`, '', body, '']),
].join('\n');

const home = makeHome('lorvane-shots-');
const doc = home.write('构造示例.md', source);
home.write('说明.md', '# 说明\n\n## 安装\n\n安装步骤。\n');
const out = path.join(repoRoot, 'docs/screenshots');
const driver = await startDriver(home);

function drawnEverything() {
  const view = document.querySelector('.reader-view--front .markdown-reader');
  const pending = view?.querySelectorAll(
    '.md-math:not([data-typeset]), .md-diagram:not([data-drawn]), .md-diagram[data-drawn]:not(:has(svg)):not(.md-diagram-failed)',
  );
  return view && pending.length === 0 && view.querySelector('.md-diagram svg') !== null;
}

try {
  for (const [theme, label] of [
    ['cloud-light', 'light'],
    ['space-dark', 'dark'],
  ]) {
    let session = await driver.launch([doc]);
    await session.execute(
      (value) =>
        localStorage.setItem(
          'lorvane.themePrefs.v2',
          JSON.stringify({ colorTheme: value, flushParagraph: false }),
        ),
      theme,
    );
    await session.close();
    session = await driver.launch([doc]);
    await session.waitFor(drawnEverything, 30000);
    await session.execute(() => document.querySelector('.md-front-matter')?.setAttribute('open', ''));
    for (const [name, title] of SECTIONS) {
      await session.execute((text) => {
        const heading = [...document.querySelectorAll('.reader-view--front h2')].find(
          (h) => h.textContent === text,
        );
        heading.scrollIntoView({ block: 'start' });
        if (text === '文档属性') document.querySelector('.reader-scroll').scrollTop = 0;
      }, title);
      if (name === 'links') {
        const { x, y } = await session.execute(() => {
          const box = document
            .querySelector('.reader-view--front a[href^="说明"], .reader-view--front a[href*="md#"]')
            .getBoundingClientRect();
          return { x: Math.round(box.left + 5), y: Math.round(box.top + 5) };
        });
        await session.cmd('POST', '/actions', {
          actions: [
            {
              type: 'pointer',
              id: 'mouse',
              parameters: { pointerType: 'mouse' },
              actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x, y }],
            },
          ],
        });
      }
      await sleep(400);
      execFileSync('import', ['-window', 'root', path.join(out, `${name}-${label}.png`)]);
    }
    await session.close();
  }
} finally {
  await driver.stop();
  home.remove();
}
