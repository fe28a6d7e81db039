import { createApp } from 'vue';
import App from './App.vue';
import { installWindowBehaviour } from './ipc/windowBehaviour';
import './styles/base.css';

installWindowBehaviour();
createApp(App).mount('#app');
