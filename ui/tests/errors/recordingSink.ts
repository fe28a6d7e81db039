// An error line that also writes down every message it is given, in order.
import { createErrorLine, type ErrorSink } from '@/errors/errorSink';

export function recordingSink(record: (message: string) => void): ErrorSink {
  const line = createErrorLine();
  return {
    message: line.message,
    report: (reason, prefix) => {
      line.report(reason, prefix);
      record(line.message.value);
    },
    show: (message) => {
      line.show(message);
      record(message);
    },
    clear: line.clear,
  };
}
