// Records the host answers, with the field names it uses on the wire.

export interface TextFileResult {
  path: string;
  encoding: string;
  content: string;
}

export interface PathMetadata {
  is_file: boolean;
  is_dir: boolean;
  /** A file's size in bytes and the time of its last change (ms since 1970), when readable. */
  size?: number;
  modified_ms?: number;
}

export interface WorkspaceNode {
  kind: 'dir' | 'file';
  name: string;
  path: string;
  children?: WorkspaceNode[];
  childrenLoaded?: boolean;
  expandable?: boolean;
  truncated?: boolean;
  pendingDirPaths?: string[];
}

export interface DirListing {
  children: WorkspaceNode[];
  truncated: boolean;
  pendingDirPaths?: string[];
}

export interface SubdirProbeResult {
  path: string;
  hasMarkdown: boolean | null;
}

export interface DocumentChange {
  path: string;
  kind: 'modified' | 'removed';
}

// The workspace search's results, sent as `workspace-search-results` events.

/** One hit as the host describes it; positions count UTF-16 units of the decoded text. */
export interface SearchMatch {
  line: number;
  column: number;
  length: number;
  preview: string;
  previewStart: number;
}

export interface SearchHitGroup {
  path: string;
  matches: SearchMatch[];
  capped: boolean;
}

/** The payload of `workspace-search-results`. */
export interface SearchResultsEvent {
  searchId: string;
  hits: SearchHitGroup[];
  done: boolean;
  filesSearched: number;
  unreadable?: number;
  hitLimitReached?: boolean;
  walkLimitReached?: boolean;
  cancelled?: boolean;
}
