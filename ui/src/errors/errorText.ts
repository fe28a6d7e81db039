// How a failure reads on the error line.
import { HostError } from '@/ipc/channel';

/** A host's message as it is, else the failure's text form. */
export function errorText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof HostError) return reason.message;
  return String(reason);
}
