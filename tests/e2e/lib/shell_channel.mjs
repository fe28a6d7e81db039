// The page's side of the channel, used straight from a WebDriver session: calls to the
// shell's services and the host's events, independent of what the page itself shows.

/** Calls a shell service and waits for its answer: `{ ok: true, value }` or `{ ok: false, error }`. */
export function shellCall(session, op, args = {}) {
  return session.executeAsync(
    (operation, record) =>
      window.webkit.messageHandlers.lorvane.postMessage({ kind: 'shell', op: operation, args: record }),
    op,
    args,
  );
}

/**
 * Starts a shell call without waiting for it (a dialog answers only once the user has);
 * `result()` then waits for its answer, as shellCall would give it, and `settled()` says
 * whether it has one yet.
 */
export async function startShellCall(session, op, args = {}) {
  const key = await session.execute(
    (operation, record) => {
      const calls = (window.__lorvaneE2eCalls ??= []);
      const index = calls.length;
      calls.push(null);
      window.webkit.messageHandlers.lorvane
        .postMessage({ kind: 'shell', op: operation, args: record })
        .then(
          (value) => (calls[index] = { ok: true, value: value === undefined ? null : value }),
          (error) => (calls[index] = { ok: false, error: String(error?.message ?? error) }),
        );
      return index;
    },
    op,
    args,
  );
  const read = () => session.execute((index) => window.__lorvaneE2eCalls[index], key);
  return {
    settled: async () => (await read()) !== null,
    result: async (timeoutMs = 15000) => {
      await session.waitFor((index) => window.__lorvaneE2eCalls[index] !== null, timeoutMs, key);
      return read();
    },
  };
}

/**
 * Starts recording the host's events in the page. `onEvent`, when given, is a function run
 * in the page for each event, as `(event, payload, record) => …`, where `record(name, value)`
 * adds an entry of its own to the log; it is sent as source text and cannot use the test's
 * variables. Events named in `withhold` never reach the page's own listeners, so that a test
 * can play the page's part for them.
 */
export function recordHostEvents(session, onEvent = null, { withhold = [] } = {}) {
  // Built into the script itself: the page's policy forbids eval. Listening in the capture
  // phase runs before the page's own listeners on the window.
  return session.execute(`
    const log = (window.__lorvaneE2eEvents ??= []);
    const handler = ${onEvent ? String(onEvent) : 'null'};
    const withheld = ${JSON.stringify(withhold)};
    window.addEventListener('lorvane-host-event', (e) => {
      const { event, payload } = JSON.parse(e.detail);
      if (withheld.includes(event)) e.stopImmediatePropagation();
      log.push({ event, payload });
      if (handler) handler(event, payload, (name, value) => log.push({ event: name, payload: value }));
    }, { capture: true });`);
}

/** The recorded events, all or only those named `name`. */
export async function hostEvents(session, name) {
  const all = await session.execute(() => window.__lorvaneE2eEvents ?? []);
  return name === undefined ? all : all.filter((entry) => entry.event === name);
}

/**
 * Waits until an event named `name` matching `test(payload)` has been recorded, among those
 * after the first `since` of that name; returns it.
 */
export async function waitForHostEvent(
  session,
  name,
  test = () => true,
  { since = 0, timeoutMs = 15000 } = {},
) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const found = (await hostEvents(session, name)).slice(since).find((entry) => test(entry.payload));
    if (found) return found;
    if (Date.now() > deadline) {
      throw new Error(`no "${name}" event came; seen: ${JSON.stringify(await hostEvents(session))}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/**
 * Sends one of the host's commands from the page and waits for its answer: `{ ok: true, value }`
 * with the value read from the JSON text the host answers commands with, or `{ ok: false, error }`.
 */
export async function hostCommand(session, name, args = {}) {
  const answer = await session.executeAsync(
    (command, record) =>
      window.webkit.messageHandlers.lorvane.postMessage({ kind: 'command', name: command, args: record }),
    name,
    args,
  );
  return answer.ok && typeof answer.value === 'string'
    ? { ok: true, value: JSON.parse(answer.value) }
    : answer;
}

/**
 * Sends a host command from the page and, until it answers, times a round trip to the window
 * thread (a shell call it answers at once) every `intervalMs`. Answers
 * `{ answer, elapsedMs, probes, longestProbeMs }`, where `answer` is the command's settled
 * promise as `{ ok, value }` (the raw value) or `{ ok: false, error }`.
 */
export function probeWhileCommand(session, name, args = {}, intervalMs = 10) {
  return session
    .executeAsync(
      async (command, record, interval) => {
        const post = (message) => window.webkit.messageHandlers.lorvane.postMessage(message);
        const started = performance.now();
        let answer = null;
        let answeredAt = 0;
        post({ kind: 'command', name: command, args: record }).then(
          (value) => ((answer = { ok: true, value }), (answeredAt = performance.now())),
          (error) => (
            (answer = { ok: false, error: String(error?.message ?? error) }),
            (answeredAt = performance.now())
          ),
        );
        const probes = [];
        while (answer === null) {
          const sent = performance.now();
          await post({ kind: 'shell', op: 'app.name', args: {} });
          probes.push(performance.now() - sent);
          await new Promise((resolve) => setTimeout(resolve, interval));
        }
        return {
          answer,
          elapsedMs: answeredAt - started,
          probes: probes.length,
          longestProbeMs: Math.max(...probes),
        };
      },
      name,
      args,
      intervalMs,
    )
    .then((result) => {
      if (!result.ok) throw new Error(result.error);
      return result.value;
    });
}
