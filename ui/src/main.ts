import { createApp } from 'vue';
import App from './App.vue';
import { installWindowBehaviour } from './ipc/windowBehaviour';
import { markFirstDocumentPaint } from './startupMark';
import './styles/base.css';

installWindowBehaviour();
const root = document.querySelector('#app');
if (root) markFirstDocumentPaint(root);
createApp(App).mount('#app');
