import { nextTick, ref } from 'vue';
import { describe, expect, it } from 'vitest';
import { createErrorLine } from '@/errors/errorSink';
import { errorOutlivesTabs, useErrorLine } from '@/reader/errorLine';
import type { DocumentTab } from '@/reader/tabs';

const tab = (id: string): DocumentTab => ({ id, path: `/d/${id}.md`, encoding: 'UTF-8', content: '' });

describe('the error line', () => {
  it('stays while its tab is open, or when it came with no tab in front', () => {
    expect(errorOutlivesTabs('a', [tab('a'), tab('b')])).toBe(true);
    expect(errorOutlivesTabs('c', [tab('a')])).toBe(false);
    expect(errorOutlivesTabs(null, [])).toBe(true);
  });

  it('clears when the tab it came with is closed, not when another one is', async () => {
    const errors = createErrorLine();
    const activeId = ref<string | null>('a');
    const tabs = ref([tab('a'), tab('b'), tab('c')]);
    useErrorLine(errors, activeId, tabs);
    errors.show('读取失败');
    await nextTick();
    activeId.value = 'b';
    tabs.value = [tab('a'), tab('b')];
    await nextTick();
    expect(errors.message.value).toBe('读取失败');
    tabs.value = [tab('b')];
    await nextTick();
    expect(errors.message.value).toBe('');
  });
});
