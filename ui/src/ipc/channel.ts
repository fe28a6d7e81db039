// The only module that talks to the host. Every reference to what the host put into the
// page is captured once, when this module loads and before any document is rendered, so an
// element whose id or name matches a global can never stand in for the host later.

export type Platform = 'windows' | 'linux' | 'macos' | 'browser';

interface MessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

interface HostInfo {
  platform: Platform;
}

type HostWindow = Window & {
  webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
  __lorvaneHost?: HostInfo;
};

const HOST_EVENT = 'lorvane-host-event';

// What the channel itself tells the user.
const MESSAGES = {
  desktopOnly: '仅桌面版支持此操作',
  unreadableAnswer: '无法读取主程序的应答',
  // The host's own words for the same refusals.
  tooDeep: '消息的参数嵌套过深',
  tooManyKeys: '消息的参数中某个对象的键过多（至多 4096 个）',
} as const;

// The host refuses a message whose arrays and objects nest deeper than this (its arguments'
// limit plus the envelope). Far deeper values never reach it at all: the web view drops them
// without an answer, so the channel refuses them itself and every call settles.
export const MAX_MESSAGE_DEPTH = 65;
// The host refuses an object with more keys than this. Refused here too, so that such a call
// does not first spend the web view's time carrying it across.
export const MAX_KEYS_PER_OBJECT = 4096;

/**
 * Why the host would refuse `value` for its shape: arrays and objects nested more than
 * `maxDepth` levels, or an object (not an array) with more than `maxKeys` keys; null when
 * neither. Stops at the first fault.
 */
export function shapeFault(
  value: unknown,
  maxDepth: number,
  maxKeys: number,
): 'tooDeep' | 'tooManyKeys' | null {
  const pending: Array<{ item: unknown; depth: number }> = [{ item: value, depth: 0 }];
  // Also ends for a value that contains itself: its depth grows until it passes the limit.
  while (pending.length > 0) {
    const { item, depth } = pending.pop()!;
    if (item === null || typeof item !== 'object') continue;
    if (depth + 1 > maxDepth) return 'tooDeep';
    const children = Object.values(item);
    if (!Array.isArray(item) && children.length > maxKeys) return 'tooManyKeys';
    for (const child of children) pending.push({ item: child, depth: depth + 1 });
  }
  return null;
}

function captureHandler(): MessageHandler | null {
  const w = window as HostWindow;
  const handler = w.webkit?.messageHandlers?.lorvane;
  if (!handler || typeof handler.postMessage !== 'function') return null;
  return { postMessage: handler.postMessage.bind(handler) };
}

function guessBrowserPlatform(): Platform {
  return /Windows/i.test(navigator.userAgent) ? 'windows' : 'browser';
}

const handler = typeof window === 'undefined' ? null : captureHandler();
const hostInfo: HostInfo | undefined =
  handler && typeof window !== 'undefined' ? (window as HostWindow).__lorvaneHost : undefined;
const addWindowListener = typeof window === 'undefined' ? null : window.addEventListener.bind(window);
const removeWindowListener = typeof window === 'undefined' ? null : window.removeEventListener.bind(window);

/** Whether the page runs inside the desktop shell (as opposed to a plain browser). */
export function isDesktopShell(): boolean {
  return handler !== null;
}

/** The platform the host reports; a plain browser guesses from the user agent. */
export function platform(): Platform {
  return hostInfo?.platform ?? guessBrowserPlatform();
}

/** A host failure, carrying the host's message unchanged. */
export class HostError extends Error {
  constructor(message: string) {
    super(message);
    this.name = 'HostError';
  }
}

function messageOf(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

async function post<T>(message: unknown): Promise<T> {
  if (!handler) throw new HostError(MESSAGES.desktopOnly);
  const fault = shapeFault(message, MAX_MESSAGE_DEPTH, MAX_KEYS_PER_OBJECT);
  if (fault) throw new HostError(MESSAGES[fault]);
  try {
    return (await handler.postMessage(message)) as T;
  } catch (reason) {
    throw new HostError(messageOf(reason));
  }
}

/**
 * Reads a command's answer. The host answers with the JSON text of its value: a value the web
 * view built itself would come with the keys of its records in any order.
 */
export function parseCommandAnswer<T>(answer: unknown): T {
  if (typeof answer !== 'string') throw new HostError(MESSAGES.unreadableAnswer);
  try {
    return JSON.parse(answer) as T;
  } catch {
    throw new HostError(MESSAGES.unreadableAnswer);
  }
}

/** Sends one of the host's commands; resolves with its value or rejects with its message. */
export async function invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return parseCommandAnswer<T>(await post<unknown>({ kind: 'command', name: command, args }));
}

/** Calls one of the shell's own services (window, opener, app information). */
export function shellCall<T>(operation: string, args: Record<string, unknown> = {}): Promise<T> {
  return post<T>({ kind: 'shell', op: operation, args });
}

/** Listens to a host event; returns the function that stops listening. */
export function listen<T>(event: string, onEvent: (payload: T) => void): () => void {
  if (!addWindowListener || !removeWindowListener) return () => {};
  const listener = (e: Event) => {
    const detail = (e as CustomEvent<unknown>).detail;
    if (typeof detail !== 'string') return;
    let parsed: { event?: unknown; payload?: unknown };
    try {
      parsed = JSON.parse(detail) as { event?: unknown; payload?: unknown };
    } catch {
      return;
    }
    if (parsed.event === event) onEvent(parsed.payload as T);
  };
  addWindowListener(HOST_EVENT, listener);
  return () => removeWindowListener(HOST_EVENT, listener);
}
