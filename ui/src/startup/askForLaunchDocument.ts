// Imported first by the page's entry, so the launch file is asked for before the rest of the
// page's modules are even evaluated.
import { isDesktopShell } from '@/ipc/channel';
import { handedPaths } from './handedPaths';
import { launchDocument } from './launchDocument';

if (isDesktopShell()) {
  // First: asking for the launch file tells the host that the page listens for handed paths.
  handedPaths.start();
  launchDocument.start();
}
