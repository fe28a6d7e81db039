import './startup/askForLaunchDocument';
import { createApp } from 'vue';
import App from './app/App.vue';
import { installWindowBehaviour } from './ipc/windowBehaviour';
import { warmRenderWorker } from './markdown/renderSource';
import { markFirstDocumentPaint } from './startup/startupMark';
import './styles/base.css';

installWindowBehaviour();
// The worker's script loads while the host reads the first document.
warmRenderWorker();
const root = document.querySelector('#app');
if (root) markFirstDocumentPaint(root);
createApp(App).mount('#app');
if (navigator.webdriver) void import('./automation/oneShotPage').then((hook) => hook.installOneShotPage());
