// Stored preferences to start a store from, and what a store and the page show afterwards.
import { createPreferencesStore, type PreferencesStore } from '@/prefs/preferencesStore';
import { STORAGE_KEYS } from '@/storage/persisted';

export interface Seed {
  colorTheme?: string;
  flushParagraph?: boolean;
  widthMode?: string;
  zoomPercent?: number;
  care?: '1' | '0';
  snapshot?: string;
}

export function resetPage(): void {
  localStorage.clear();
}

export function storeFrom(seed: Seed = {}): PreferencesStore {
  const {
    colorTheme = 'cloud-light',
    flushParagraph = false,
    widthMode = 'standard',
    zoomPercent = 100,
  } = seed;
  localStorage.setItem(STORAGE_KEYS.themePrefs, JSON.stringify({ colorTheme, flushParagraph }));
  localStorage.setItem(STORAGE_KEYS.readerPrefs, JSON.stringify({ widthMode, zoomPercent }));
  if (seed.care !== undefined) localStorage.setItem(STORAGE_KEYS.careMode, seed.care);
  if (seed.snapshot !== undefined) localStorage.setItem(STORAGE_KEYS.careSnapshot, seed.snapshot);
  return restart();
}

/** A new page over what is stored now, started as the root starts it. */
export function restart(): PreferencesStore {
  for (const name of ['data-color-theme', 'data-cn-flush', 'data-care']) {
    document.documentElement.removeAttribute(name);
  }
  const store = createPreferencesStore({ matchMedia: null });
  store.applyThemePrefs();
  return store;
}

export function live(store: PreferencesStore) {
  return {
    colorTheme: store.colorTheme.value,
    widthMode: store.widthMode.value,
    zoomPercent: store.zoomPercent.value,
    careMode: store.careMode.value,
  };
}

function storedJson(key: string): unknown {
  const text = localStorage.getItem(key);
  try {
    return text === null ? null : JSON.parse(text);
  } catch {
    return text;
  }
}

/** What a fresh start would find in storage (text that does not parse as itself). */
export function persisted() {
  return {
    theme: storedJson(STORAGE_KEYS.themePrefs),
    reader: storedJson(STORAGE_KEYS.readerPrefs),
    care: localStorage.getItem(STORAGE_KEYS.careMode),
    snapshot: storedJson(STORAGE_KEYS.careSnapshot),
  };
}

export function rootAttributes() {
  const root = document.documentElement;
  return {
    theme: root.getAttribute('data-color-theme'),
    flush: root.getAttribute('data-cn-flush'),
    care: root.getAttribute('data-care'),
  };
}
