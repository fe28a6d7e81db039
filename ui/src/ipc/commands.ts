// The host's commands as one typed map: name → argument record → result record.
// Pages call `command(name, args)`, so a misspelt name or argument fails the type check.
import { invoke } from './channel';
import type { DirListing, PathMetadata, SubdirProbeResult, TextFileResult, WorkspaceNode } from './records';

type NoArgs = Record<string, never>;

export interface HostCommands {
  scan_workspace_root: { args: { root: string }; result: WorkspaceNode };
  list_workspace_dir: { args: { path: string }; result: DirListing };
  probe_workspace_subdirs: { args: { parent: string; subdirs: string[] }; result: SubdirProbeResult[] };
  find_first_markdown: { args: { root: string }; result: string | null };
  export_markdown_pdf: { args: { html: string; outputPath: string }; result: null };
  read_text_file: { args: { path: string }; result: TextFileResult };
  sync_workspace_watch: { args: { roots: string[] }; result: null };
  sync_document_watch: { args: { paths: string[] }; result: null };
  open_path_external: { args: { path: string }; result: null };
  path_metadata: { args: { path: string }; result: PathMetadata };
  take_launch_file: { args: NoArgs; result: string | null };
  list_markdown_files: { args: { root: string }; result: string[] };
  search_workspace: {
    args: {
      roots: string[];
      query: string;
      caseSensitive: boolean;
      wholeWord: boolean;
      regex: boolean;
      searchId: string;
    };
    result: null;
  };
  cancel_workspace_search: { args: { searchId: string }; result: null };
}

export type CommandName = keyof HostCommands;

/** Sends one host command; resolves with its result or rejects with the host's message. */
export function command<K extends CommandName>(
  name: K,
  ...args: HostCommands[K]['args'] extends NoArgs ? [] : [HostCommands[K]['args']]
): Promise<HostCommands[K]['result']> {
  return invoke<HostCommands[K]['result']>(name, (args[0] ?? {}) as Record<string, unknown>);
}
