// What the reader does when the document in front changes on disk: the host watches that one
// file, and a change it reports opens a prompt offering to read the file again or to close
// its tab. Changes to documents in other tabs are not kept.
import { reactive, type InjectionKey } from 'vue';
import type { ErrorSink } from '@/errors/errorSink';
import type { DocumentChange, TextFileResult } from '@/ipc/records';
import type { PathRules } from '@/paths/pathRules';
import type { DocumentTab } from './tabs';

export type ChangeKind = DocumentChange['kind'];

export interface ChangePrompt {
  open: boolean;
  kind: ChangeKind;
  /** The path the last event named; kept after the prompt closes until the next event. */
  path: string;
}

export interface DocumentChangeDeps {
  activeTab(): DocumentTab | null;
  tabs(): readonly DocumentTab[];
  readTextFile(path: string): Promise<TextFileResult>;
  replaceTabText(id: string, file: TextFileResult): void;
  closeTabById(id: string): void;
  errors: ErrorSink;
  syncWatch(paths: string[]): Promise<unknown>;
  onChange(handler: (change: DocumentChange) => void): () => void;
  isDesktop(): boolean;
  paths(): PathRules;
}

const isChangeKind = (kind: unknown): kind is ChangeKind => kind === 'modified' || kind === 'removed';

export function createDocumentChanges(deps: DocumentChangeDeps) {
  const changePrompt = reactive<ChangePrompt>({ open: false, kind: 'modified', path: '' });

  /** The host follows the document in front; whatever was asked about the last one is moot. */
  function syncDocumentWatch(activePath: string): void {
    changePrompt.open = false;
    if (!deps.isDesktop()) return;
    void deps.syncWatch(activePath === '' ? [] : [activePath]).catch(() => {
      // unwatched until the next switch; nothing the user must act on
    });
  }

  function onChange(change: DocumentChange): void {
    if (!change || !isChangeKind(change.kind) || typeof change.path !== 'string') return;
    const active = deps.activeTab();
    if (!active || !deps.paths().samePath(active.path, change.path)) return;
    changePrompt.path = change.path;
    changePrompt.kind = change.kind;
    changePrompt.open = true;
  }

  function listenDocumentChanges(): () => void {
    if (!deps.isDesktop()) return () => {};
    return deps.onChange(onChange);
  }

  const target = () => (changePrompt.path !== '' ? changePrompt.path : (deps.activeTab()?.path ?? ''));

  function dismiss(): void {
    changePrompt.open = false;
  }

  async function reload(): Promise<void> {
    changePrompt.open = false;
    const path = target();
    const active = deps.activeTab();
    if (!active || !deps.paths().samePath(active.path, path)) return;
    await readInto(active.id, path);
  }

  /** "重新加载" (F5): the document in front, read again from disk, whatever was asked before. */
  async function reloadActive(): Promise<void> {
    changePrompt.open = false;
    const active = deps.activeTab();
    if (active) await readInto(active.id, active.path);
  }

  // The text goes to the tab that was in front when the reload began.
  async function readInto(id: string, path: string): Promise<void> {
    let file: TextFileResult;
    try {
      file = await deps.readTextFile(path);
    } catch (reason) {
      deps.errors.report(reason);
      return;
    }
    deps.replaceTabText(id, file);
  }

  function closeTab(): void {
    changePrompt.open = false;
    const path = target();
    if (path === '') return;
    const matching = deps.tabs().find((tab) => deps.paths().samePath(tab.path, path));
    const tab = matching ?? deps.activeTab();
    if (tab) deps.closeTabById(tab.id);
  }

  return {
    changePrompt,
    syncDocumentWatch,
    listenDocumentChanges,
    onChange,
    dismiss,
    reload,
    reloadActive,
    closeTab,
  };
}

export type DocumentChanges = ReturnType<typeof createDocumentChanges>;

export const DOCUMENT_CHANGES: InjectionKey<DocumentChanges> = Symbol('document changes');
