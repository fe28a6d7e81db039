// The start sequence's order and its resilience, with a stand-in host and a stand-in store.
import { flushPromises, mount } from '@vue/test-utils';
import { afterEach, expect, test, vi } from 'vitest';
import { defineComponent, h } from 'vue';

const shellOps = vi.hoisted(() => {
  const ops: string[] = [];
  Object.assign(window, {
    webkit: {
      messageHandlers: {
        lorvane: {
          postMessage: (message: { kind: string; op?: string; name?: string }) => {
            ops.push(message.op ?? message.name ?? '?');
            // The host answers commands with JSON text.
            return Promise.resolve(message.kind === 'command' ? 'null' : null);
          },
        },
      },
    },
  });
  return ops;
});

import { createErrorLine } from '@/errors/errorSink';
import { posixPathRules } from '@/paths/pathRules';
import { createReaderStore, type ReaderWorkspace } from '@/reader/readerStore';
import { hostReaderServices } from '@/reader/services';
import { useReaderRoot, type ReaderStartSteps } from '@/reader/useReaderRoot';
import { STORAGE_KEYS } from '@/storage/persisted';

afterEach(() => {
  shellOps.length = 0;
  localStorage.clear();
  vi.restoreAllMocks();
});

function mountRoot(store: ReturnType<typeof createReaderStore>, steps: ReaderStartSteps) {
  return mount(
    defineComponent({
      setup() {
        useReaderRoot(store, { isDesktop: () => true, steps });
        return () => h('div');
      },
    }),
  );
}

test('runs the steps in order, and a failing step does not stop the later ones', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  localStorage.setItem(
    STORAGE_KEYS.session,
    JSON.stringify({ version: 1, tabPaths: [], workspaceRoots: [{ path: '/w' }] }),
  );
  const order: string[] = [];
  const workspace: ReaderWorkspace = {
    restore: async () => {
      order.push('workspace');
      throw new Error('the workspace could not be restored');
    },
    rootsForPersist: () => [],
    openFolderPath: async () => {},
  };
  const store = createReaderStore({
    services: hostReaderServices,
    isDesktop: () => true,
    paths: () => posixPathRules,
    errors: createErrorLine(),
    workspace,
    rebuildWindowMenu: async () => {},
  });
  const wrapper = mountRoot(store, {
    applyThemePrefs: () => void order.push('theme'),
    listenWorkspaceChanges: () => (order.push('listen workspace'), () => order.push('stop workspace')),
    listenDocumentChanges: () => (order.push('listen document'), () => order.push('stop document')),
    syncDocumentWatch: () => void order.push('watch'),
    applyCareModeAtStartup: () => void order.push('care'),
    rebuildWindowMenu: async () => void order.push('menu'),
    installShortcuts: () => (order.push('keys'), () => order.push('remove keys')),
    scheduleStartupUpdateCheck: () => (order.push('update'), () => order.push('cancel update')),
  });
  await flushPromises();
  expect(order).toEqual([
    'theme',
    'workspace',
    'listen workspace',
    'listen document',
    'watch',
    'care',
    'menu',
    'keys',
    'update',
  ]);
  expect(shellOps).toEqual(['take_launch_file', 'window.intercept_close']);

  order.length = 0;
  wrapper.unmount();
  expect(order).toEqual(['cancel update', 'remove keys', 'stop document', 'stop workspace']);
  expect(shellOps.at(-1)).toBe('window.intercept_close');
});
