// Math and diagrams in the real window and in the PDF: formulas typeset as MathML, a Mermaid
// diagram drawn as SVG, and the same document exported with the formula's and the diagram's
// text found by pdftotext. Hostile payloads aimed at these constructs stay inert.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { acceptDialog } from './lib/dialogs.mjs';
import { programFixture, repoRoot } from './lib/environment.mjs';
import { requestRecorder } from './lib/loopback.mjs';

const program = programFixture(before, after);
const { home } = program;

const doc = home.write(
  '公式 与 图表.md',
  [
    '---',
    'title: "<img src=x onerror=window.__hostile=1>"',
    'author: 属性作者',
    '---',
    '',
    '# 公式与图表',
    '',
    '欧拉公式 $e^{i\\pi}+1=0$，价格是 $5 和 $10。',
    '',
    '$$',
    '\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}',
    '$$',
    '',
    '坏公式 $\\frac{1}{$ 和 $\\href{javascript:window.__hostile=2}{点我}$ 与 $\\htmlData{onclick=x}{y}$。',
    '',
    '```mermaid',
    'graph TD',
    '  A[开始节点] --> B[结束节点]',
    '  click A "javascript:window.__hostile=3"',
    '```',
    '',
    '```mermaid',
    "%%{init: {'securityLevel': 'loose', 'htmlLabels': true}}%%",
    'graph LR',
    '  C["<img src=x onerror=window.__hostile=4>"] --> D[第二图]',
    '```',
    '',
    '```mermaid',
    'this is not a diagram',
    '```',
    '',
    '> [!WARNING] <b onclick="window.__hostile=5">标题</b>',
    '',
    '> [!NOTE]',
    '> 提醒正文',
    '',
    '脚注[^1]。',
    '',
    '[^1]: [链接](javascript:window.__hostile=6) 脚注文字',
    '',
  ].join('\n'),
);
const proposed = path.join(home.docs, '公式 与 图表.pdf');

function drawn() {
  const view = document.querySelector('.reader-view--front .markdown-reader');
  if (!view) return null;
  const math = [...view.querySelectorAll('.md-math')];
  const diagrams = [...view.querySelectorAll('.md-diagram')];
  if (math.length < 5 || math.some((m) => !m.hasAttribute('data-typeset'))) return null;
  if (
    diagrams.length < 3 ||
    diagrams.some(
      (d) =>
        !d.hasAttribute('data-drawn') ||
        (!d.querySelector('svg') && !d.classList.contains('md-diagram-failed')),
    )
  )
    return null;
  return {
    typeset: math.map((m) =>
      m.querySelector('math') ? 'math' : m.classList.contains('md-math-error') ? 'error' : 'text',
    ),
    diagrams: diagrams.map((d) =>
      d.querySelector('svg')
        ? d.querySelector('svg').textContent.replace(/\s+/g, ' ').trim()
        : 'failed: ' + d.querySelector('.md-diagram-error')?.textContent,
    ),
    errorColour: getComputedStyle(view.querySelector('.md-math-error')).color,
    textColour: getComputedStyle(view.querySelector('p')).color,
    plainText: view.textContent.includes('价格是 $5 和 $10'),
    foreignObjects: view.querySelectorAll('foreignObject').length,
    links: view.querySelectorAll('svg [href], svg [*|href], .md-math a, [href^="javascript"]').length,
    hostile: window.__hostile ?? null,
    images: view.querySelectorAll('img').length,
  };
}

async function exportFromMenu(session) {
  await session.click('.rail-head [aria-label="菜单"]');
  await session.waitFor(() =>
    [...document.querySelectorAll('.menu-item')].find((i) => i.textContent.includes('导出为 PDF')),
  );
  await session.execute(() =>
    [...document.querySelectorAll('.menu-item')].find((i) => i.textContent.includes('导出为 PDF')).click(),
  );
  await acceptDialog({ title: '导出为 PDF' });
  await session.waitFor(
    () =>
      document.querySelector('.pdf-ok-dialog') ||
      (document.querySelector('.error')?.textContent ?? '') !== '',
    120000,
  );
  return session.execute(() => document.querySelector('.error')?.textContent ?? '');
}

describe('math and diagrams', () => {
  const loopback = requestRecorder();

  it('are typeset and drawn in the window, inert, and found in the exported PDF', async () => {
    await program.withProgram([doc], async (session) => {
      const state = await session.waitFor(drawn, 30000);
      assert.deepEqual(state.typeset, ['math', 'math', 'error', 'math', 'math'], JSON.stringify(state));
      assert.match(state.diagrams[0], /开始节点.*结束节点/);
      assert.match(state.diagrams[1], /第二图/);
      assert.match(state.diagrams[2], /^failed: 图表无法绘制：/);
      assert.notEqual(state.errorColour, state.textColour);
      assert.equal(state.plainText, true);
      assert.equal(state.foreignObjects, 0);
      assert.equal(state.links, 0);
      assert.equal(state.images, 0);
      assert.equal(state.hostile, null);

      const error = await exportFromMenu(session);
      assert.equal(error, '');
      assert.ok(existsSync(proposed));
      const text = execFileSync('pdftotext', [proposed, '-'], {
        encoding: 'utf8',
      });
      assert.match(text, /开始/);
      assert.match(text, /结束节点/);
      assert.match(text, /𝜋|π/);
      assert.match(text, /∑/);
      assert.match(text, /价格是 \$5 和 \$10/);
      assert.equal(await session.execute(() => window.__hostile ?? null), null);
    });
  });

  it('are drawn in a hidden frame of their own, which serves the reader only', async () => {
    await program.withProgram([doc], async (session) => {
      await session.waitFor(drawn, 30000);
      const live = await session.execute(() => {
        const frames = [...document.querySelectorAll('iframe')];
        const box = frames[0]?.getBoundingClientRect();
        return {
          frames: frames.map((frame) => `${frame.className} ${new URL(frame.src).pathname}`),
          hidden: frames[0] && getComputedStyle(frames[0]).visibility === 'hidden' && box.width > 0,
          drawer: typeof frames[0]?.contentWindow.lorvaneDiagramDrawer?.draw,
          // What the library writes while it draws stays in the frame's document.
          leftovers: document.querySelectorAll('[id^="dmd-diagram-"], [id^="imd-diagram-"]').length,
          keyframes: [...document.querySelectorAll('style')].filter((style) => /@keyframes/.test(style.textContent))
            .length,
          drawnSheets: document.querySelectorAll('.reader-view--front .md-diagram svg style').length,
        };
      });
      assert.deepEqual(live, {
        frames: ['md-diagram-frame /diagram-frame.html'],
        hidden: true,
        drawer: 'function',
        leftovers: 0,
        keyframes: 0,
        drawnSheets: 2,
      });

      // A frame of another origin stays refused: the policy stops it before any request.
      const refused = await session.execute((origin) => {
        window.__refusedFrame = null;
        document.addEventListener('securitypolicyviolation', (event) => {
          window.__refusedFrame = event.effectiveDirective;
        });
        const frame = document.createElement('iframe');
        frame.src = `${origin}/frame.html`;
        document.body.append(frame);
        return true;
      }, loopback.origin());
      assert.equal(refused, true);
      assert.equal(await session.waitFor(() => window.__refusedFrame, 5000), 'frame-src');
      assert.deepEqual(loopback.requests, []);

      // Opened on its own, the frame's page offers no drawer and loads no library.
      await session.navigate('lorvane://localhost/diagram-frame.html');
      const alone = await session.waitFor(
        () =>
          document.readyState === 'complete' &&
          location.pathname === '/diagram-frame.html' && {
            drawer: 'lorvaneDiagramDrawer' in window,
            library: performance.getEntriesByType('resource').filter((entry) => /mermaid/.test(entry.name)).length,
          },
        10000,
      );
      assert.deepEqual(alone, { drawer: false, library: 0 });
      // The frame's page declares no policy of its own: the host's header brings the reader's.
      await session.execute((origin) => {
        window.__refusedFetch = null;
        document.addEventListener('securitypolicyviolation', (event) => {
          window.__refusedFetch = event.effectiveDirective;
        });
        fetch(`${origin}/from-frame`).catch(() => undefined);
        return true;
      }, loopback.origin());
      assert.equal(await session.waitFor(() => window.__refusedFetch, 5000), 'connect-src');
      assert.deepEqual(loopback.requests, []);
    });
  });

  it('keep the hostile constructs fixture inert under clicking everything', async () => {
    const fixture = path.join(home.docs, 'hostile-constructs.md');
    copyFileSync(path.join(repoRoot, 'ui/tests/fixtures/hostile-constructs.md'), fixture);
    await program.withProgram([fixture], async (session) => {
      await session.waitFor(() => {
        const view = document.querySelector('.reader-view--front .markdown-reader');
        return (
          view &&
          view.querySelector('.md-math[data-typeset]') &&
          view.querySelector('.md-diagram[data-drawn] svg')
        );
      }, 30000);
      const before = await session.url();
      const clickable = await session.execute(() => {
        const all = [
          ...document.querySelectorAll('.reader-view--front .markdown-reader :is(a, summary, input, svg g)'),
        ];
        all.forEach((element, index) => element.setAttribute('data-e2e-click', String(index)));
        return all.length;
      });
      for (let index = 0; index < clickable; index++) {
        await session.execute((i) => {
          const element = document.querySelector(`[data-e2e-click="${i}"]`);
          element?.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
          element?.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
        }, index);
      }
      const after = await session.execute(() => ({
        handlers: [...document.querySelectorAll('.reader-view--front .markdown-reader *')].flatMap(
          (element) => element.getAttributeNames().filter((name) => name.startsWith('on')),
        ),
        foreign: document.querySelectorAll('.reader-view--front foreignObject, .reader-view--front script')
          .length,
        error: document.querySelector('.error')?.textContent ?? '',
      }));
      assert.deepEqual(after, { handlers: [], foreign: 0, error: '' });
      assert.equal(await session.url(), before);
    });
  });

  it('are found in page by their visible text', async () => {
    await program.withProgram([doc], async (session) => {
      await session.waitFor(drawn, 30000);
      await session.click('.rail-btn[title="查找"]');
      await session.waitFor(() => document.activeElement?.classList.contains('find-bar-input'));
      // Where the find step put the selection, and what the count says.
      const findIn = (query) => {
        const input = document.querySelector('.find-bar-input');
        input.value = query;
        input.dispatchEvent(new Event('input', { bubbles: true }));
        const selection = window.getSelection();
        if (!selection.rangeCount || selection.toString() !== query) return null;
        const node = selection.getRangeAt(0).startContainer;
        const element = node.nodeType === 1 ? node : node.parentElement;
        const place = element.closest('.md-math, .md-diagram, .md-alert, .footnotes, .md-front-matter');
        return { place: place ? place.className.split(' ')[0] : element.tagName };
      };
      const cases = [
        ['∑', 'md-math'],
        ['结束节点', 'md-diagram'],
        ['第二图', 'md-diagram'],
        ['注意', 'md-alert'],
        ['提醒正文', 'md-alert'],
        ['脚注文字', 'footnotes'],
        ['属性作者', 'md-front-matter'],
      ];
      const found = [];
      for (const [query] of cases) {
        await session.execute(() => window.getSelection().removeAllRanges());
        let result = null;
        try {
          result = await session.waitFor(findIn, 5000, query);
        } catch {
          result = null;
        }
        found.push([query, result?.place ?? 'not found']);
      }
      assert.deepEqual(found, cases);
    });
  });

  it('are drawn again when the theme turns dark, and back when it turns light', async () => {
    await program.withProgram([doc], async (session) => {
      await session.waitFor(drawn, 30000);
      const themes = () =>
        [...document.querySelectorAll('.reader-view--front .md-diagram svg')].map((svg) =>
          svg.closest('.md-diagram').getAttribute('data-diagram-theme'),
        );
      const choose = async (label) => {
        await session.click('.rail-head [aria-label="菜单"]');
        await session.waitFor(
          (text) => [...document.querySelectorAll('.menu-item')].find((i) => i.textContent.includes(text)),
          5000,
          label,
        );
        await session.execute(
          (text) => [...document.querySelectorAll('.menu-item')].find((i) => i.textContent.includes(text)).click(),
          label,
        );
      };
      const light = await session.execute(themes);
      assert.deepEqual(light, ['default', 'default']);
      const lightSvg = await session.execute(() => document.querySelector('.reader-view--front .md-diagram svg').outerHTML);
      await choose('深空深色');
      await session.waitFor(
        () => {
          const all = [...document.querySelectorAll('.reader-view--front .md-diagram svg')];
          return all.length === 2 && all.every((svg) => svg.closest('.md-diagram').getAttribute('data-diagram-theme') === 'dark');
        },
        30000,
      );
      const darkSvg = await session.execute(() => document.querySelector('.reader-view--front .md-diagram svg').outerHTML);
      assert.notEqual(darkSvg, lightSvg);
      assert.match(await session.execute(() => document.querySelector('.reader-view--front .md-diagram svg').textContent), /结束节点/);
      await choose('云端浅色');
      await session.waitFor(
        () =>
          [...document.querySelectorAll('.reader-view--front .md-diagram svg')].every(
            (svg) => svg.closest('.md-diagram').getAttribute('data-diagram-theme') === 'default',
          ) && document.querySelectorAll('.reader-view--front .md-diagram svg').length === 2,
        30000,
      );
    });
  });

  it('leave the outline on the first heading when a short text grows past the window as it draws', async () => {
    // Before the drawings the text fits the window, where the last heading is the one read.
    const section = (n) => [`## 第${n}节`, '', '```mermaid', 'graph TD', `  A${n}[开始] --> B${n}{检查} --> C${n}[完成] --> D${n}[再来]`, '```', ''];
    const growing = home.write('变长.md', ['# 开头', '', ...section(1), ...section(2), ...section(3)].join('\n'));
    await program.withProgram([growing], async (session) => {
      if (await session.execute(() => !!document.querySelector('[title="展开目录"]'))) await session.click('[title="展开目录"]');
      const state = await session.waitFor(() => {
        const scroller = document.querySelector('.reader-scroll');
        const active = document.querySelector('.toc-link--active')?.textContent;
        const drawnAll = document.querySelectorAll('.reader-view--front .md-diagram svg').length === 3;
        return drawnAll && scroller.scrollHeight > scroller.clientHeight && active === '开头' && { top: scroller.scrollTop };
      }, 30000);
      assert.deepEqual(state, { top: 0 });
    });
  });
});
