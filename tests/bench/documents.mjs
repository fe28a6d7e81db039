// Generated Markdown documents for the whole-program benchmarks.

/** About `bytes` of Markdown: headings, Chinese and English prose, tables and code blocks. */
export function generateDocument(bytes, title = '基准文档') {
  const parts = [`# ${title}\n\n`];
  let size = Buffer.byteLength(parts[0]);
  for (let i = 1; size < bytes; i++) {
    const section =
      `## 第 ${i} 节 Section ${i}\n\n` +
      '这是一段用于测试渲染速度的中文段落，包含**粗体**、*斜体*和`行内代码`，以及一个[链接](https://example.org)。'.repeat(3) +
      '\n\nSome English prose with *emphasis*, a bare address https://example.org/page and more words to read through.\n\n' +
      `### 小节 ${i}.1\n\n` +
      '| 名称 | 数值 | 说明 |\n|---|---:|:---:|\n' +
      Array.from({ length: 6 }, (_, r) => `| 项目 ${r} | ${r * i} | **说明** \`${r}\` |`).join('\n') +
      '\n\n```ts\nexport function compute(values: number[]): number {\n  // 求和\n  return values.reduce((sum, v) => sum + v * 2, 0);\n}\n```\n\n' +
      '- 列表项一\n- 列表项二，带有 `code`\n  - 嵌套项\n\n> 引用的一段话。\n\n';
    parts.push(section);
    size += Buffer.byteLength(section);
  }
  return parts.join('');
}
