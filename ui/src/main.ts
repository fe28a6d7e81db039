import './startup/askForLaunchDocument';
import { createApp } from 'vue';
import App from './app/App.vue';
import { installWindowBehaviour } from './ipc/windowBehaviour';
import { warmRenderWorker } from './markdown/renderSource';
import { markFirstDocumentPaint, PAGE_MODULES_MARK, PAGE_MOUNTED_MARK } from './startup/startupMark';
import './styles/base.css';

performance.mark(PAGE_MODULES_MARK);
installWindowBehaviour();
// The worker's script loads while the host reads the first document.
warmRenderWorker();
const root = document.querySelector('#app');
if (root) markFirstDocumentPaint(root);
createApp(App).mount('#app');
performance.mark(PAGE_MOUNTED_MARK);
if (navigator.webdriver) void import('./automation/oneShotPage').then((hook) => hook.installOneShotPage());
