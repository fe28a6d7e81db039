// Imported first by the page's entry, so the launch file is asked for before the rest of the
// page's modules are even evaluated.
import { isDesktopShell } from '@/ipc/channel';
import { launchDocument } from './launchDocument';

if (isDesktopShell()) launchDocument.start();
