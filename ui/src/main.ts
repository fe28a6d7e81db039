import './startup/askForLaunchDocument';
import { createApp } from 'vue';
import App from './app/App.vue';
import { installWindowBehaviour } from './ipc/windowBehaviour';
import { warmRenderWorkerFor } from './markdown/renderSource';
import { launchDocument } from './startup/launchDocument';
import { markFirstDocumentPaint, PAGE_MODULES_MARK, PAGE_MOUNTED_MARK } from './startup/startupMark';
import './styles/base.css';

performance.mark(PAGE_MODULES_MARK);
installWindowBehaviour();
// A worker the first document needs loads its script while the host reads the text.
launchDocument.whenSized(warmRenderWorkerFor);
const root = document.querySelector('#app');
if (root) markFirstDocumentPaint(root);
createApp(App).mount('#app');
performance.mark(PAGE_MOUNTED_MARK);
if (navigator.webdriver) void import('./automation/oneShotPage').then((hook) => hook.installOneShotPage());
