// The error line: the one place a failure the reader should know about is shown. Every
// store and component that can fail is handed this sink; none writes the line itself.
import { readonly, ref, type InjectionKey, type Ref } from 'vue';
import { errorText } from './errorText';

export interface ErrorSink {
  /** What the line shows; empty when there is nothing to say. */
  readonly message: Readonly<Ref<string>>;
  /** Shows a failure, after `prefix` when one is given. */
  report(reason: unknown, prefix?: string): void;
  /** Shows a message of the page's own. */
  show(message: string): void;
  clear(): void;
}

export const ERROR_SINK: InjectionKey<ErrorSink> = Symbol('error sink');

export function createErrorLine(): ErrorSink {
  const message = ref('');
  return {
    message: readonly(message),
    report: (reason, prefix = '') => void (message.value = prefix + errorText(reason)),
    show: (text) => void (message.value = text),
    clear: () => void (message.value = ''),
  };
}
