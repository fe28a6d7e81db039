// The search panel's controller: debounced typing, a new search cancelling the old, failures
// of the host, and toggles.
import { describe, expect, it } from 'vitest';
import { createWorkspaceSearch, SEARCH_DEBOUNCE_MS, type SearchRequestArgs } from '@/search/workspaceSearch';

function harness(
  roots: string[] = ['/w'],
  startResult: () => Promise<unknown> = () => Promise.resolve(null),
) {
  const started: SearchRequestArgs[] = [];
  const cancelled: string[] = [];
  const timers = new Map<number, { run: () => void; ms: number }>();
  let nextTimer = 1;
  const search = createWorkspaceSearch({
    roots: () => roots,
    start: (args) => {
      started.push(args);
      return startResult();
    },
    cancel: (id) => {
      cancelled.push(id);
      return Promise.resolve(null);
    },
    setTimer: (run, ms) => {
      const id = nextTimer++;
      timers.set(id, { run, ms });
      return id;
    },
    clearTimer: (id) => timers.delete(id as number),
  });
  const fire = () => {
    const pending = [...timers.values()];
    timers.clear();
    pending.forEach((timer) => timer.run());
  };
  return { search, started, cancelled, timers, fire };
}

describe('createWorkspaceSearch', () => {
  it('waits for the typing to pause, then searches once for the last text', () => {
    const { search, started, timers, fire } = harness();
    search.setQuery('ne');
    search.setQuery('needle');
    expect(started).toEqual([]);
    expect([...timers.values()].map((t) => t.ms)).toEqual([SEARCH_DEBOUNCE_MS]);
    fire();
    expect(started).toEqual([
      { roots: ['/w'], query: 'needle', caseSensitive: false, wholeWord: false, regex: false, searchId: '1' },
    ]);
    expect(search.results.value.phase).toBe('running');
  });

  it('cancels the running search when a new one starts, and ignores its later events', () => {
    const { search, started, cancelled, fire } = harness();
    search.setQuery('old');
    fire();
    search.setQuery('new');
    fire();
    expect(started.map((s) => s.searchId)).toEqual(['1', '2']);
    expect(cancelled).toEqual(['1']);
    search.onResults({
      searchId: '1',
      hits: [{ path: '/w/a.md', matches: [], capped: false }],
      done: true,
      filesSearched: 1,
    });
    expect(search.results.value).toMatchObject({ searchId: '2', phase: 'running', files: [] });
  });

  it('a finished search is not cancelled again', () => {
    const { search, cancelled, fire } = harness();
    search.setQuery('x');
    fire();
    search.onResults({ searchId: '1', hits: [], done: true, filesSearched: 3 });
    search.setQuery('y');
    fire();
    expect(cancelled).toEqual([]);
  });

  it.each([
    ['a blank query', ['/w'], '   '],
    ['no workspace root', [], 'needle'],
  ])('sends nothing for %s and shows no results', (_what, roots, text) => {
    const { search, started, fire } = harness(roots);
    search.setQuery(text);
    fire();
    expect(started).toEqual([]);
    expect(search.results.value.phase).toBe('idle');
  });

  it('shows the message of a query the host refuses', async () => {
    const { search, fire } = harness(['/w'], () =>
      Promise.reject(new Error('正则表达式无效: missing ): (a')),
    );
    search.setOption('regex', true);
    search.setQuery('(a');
    fire();
    await Promise.resolve();
    await Promise.resolve();
    expect(search.results.value).toMatchObject({ phase: 'failed', error: '正则表达式无效: missing ): (a' });
  });

  it('a toggle searches again at once with the new option', () => {
    const { search, started, cancelled, fire } = harness();
    search.setQuery('Needle');
    fire();
    search.setOption('caseSensitive', true);
    expect(started.map((s) => [s.searchId, s.caseSensitive])).toEqual([
      ['1', false],
      ['2', true],
    ]);
    expect(cancelled).toEqual(['1']);
  });

  it('dispose stops a waiting and a running search', () => {
    const { search, cancelled, timers, fire } = harness();
    search.setQuery('x');
    fire();
    search.setQuery('y');
    search.dispose();
    expect(timers.size).toBe(0);
    expect(cancelled).toEqual(['1']);
  });
});
