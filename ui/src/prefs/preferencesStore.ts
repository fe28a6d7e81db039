// The reader's live preferences: theme, paragraph indent, width, zoom and care mode, with the
// operations the menus, the keyboard, the rail and the root call. Plain state and operations;
// `usePreferences` ties the listeners to the page's life.
import { computed, readonly, ref, watch, type InjectionKey } from 'vue';
import {
  applyCareModeAtStartup as resumeCareMode,
  enterCareMode,
  leaveCareMode,
  readCareFlag,
  type PreferenceAccess,
} from './careMode';
import { loadReaderPrefs, saveReaderPrefs } from './readerPrefs';
import { readingStatusLabel } from './readingStatus';
import { setRootAttribute } from './rootAttributes';
import { applyThemePrefs as applyThemeRecord, loadThemePrefs, type ThemePrefs } from './themePrefs';
import {
  CARE_COLOR_THEME,
  isColorThemeId,
  isReaderWidthMode,
  readerWidthClass,
  type ColorThemeId,
  type ReaderWidthMode,
} from './themes';
import { clampZoom, readerZoomStyle, ZOOM_DEFAULT, ZOOM_STEP } from './zoom';

export const DARK_SCHEME_QUERY = '(prefers-color-scheme: dark)';

export type MatchMedia = (query: string) => MediaQueryList;

export interface PreferencesStoreOptions {
  /** The web view's media queries; null where there are none. */
  matchMedia?: MatchMedia | null;
}

// Taken at load (see markdown/findInPage.ts for why globals are never looked up later).
const pageMatchMedia: MatchMedia | null =
  typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    ? window.matchMedia.bind(window)
    : null;

/** The check marks the menus show for the preferences. */
export interface PreferenceChecks {
  colorTheme: ColorThemeId;
  flushParagraph: boolean;
  keepLineBreaks: boolean;
  careMode: boolean;
  readerWidth: ReaderWidthMode;
}

export function createPreferencesStore(options: PreferencesStoreOptions = {}) {
  const matchMedia = options.matchMedia === undefined ? pageMatchMedia : options.matchMedia;

  const storedReader = loadReaderPrefs();
  const themePrefs = ref<ThemePrefs>(loadThemePrefs());
  const widthMode = ref<ReaderWidthMode>(storedReader.widthMode);
  const zoomPercent = ref(storedReader.zoomPercent);
  // Marked by `applyCareModeAtStartup` once the restored documents are open.
  const careMode = ref(false);
  const systemPrefersDark = ref(matchMedia?.(DARK_SCHEME_QUERY).matches ?? false);
  // "Follow the system" takes the dark colours through this attribute, at once.
  watch(systemPrefersDark, (dark) => setRootAttribute('data-system-scheme', dark ? 'dark' : 'light'), {
    immediate: true,
    flush: 'sync',
  });

  const colorTheme = computed(() => themePrefs.value.colorTheme);
  const flushParagraph = computed(() => themePrefs.value.flushParagraph);
  const keepLineBreaks = computed(() => themePrefs.value.keepLineBreaks);
  /** The theme whose colours show: "system" stands for the light or the dark one. */
  const resolvedColorTheme = computed<ColorThemeId>(() => {
    if (colorTheme.value !== 'system') return colorTheme.value;
    return systemPrefersDark.value ? 'space-dark' : 'cloud-light';
  });
  const readerPageClass = computed(() => readerWidthClass(widthMode.value));
  const readerPageStyle = computed(() => readerZoomStyle(zoomPercent.value));
  const statusLabel = computed(() => readingStatusLabel(careMode.value, widthMode.value, zoomPercent.value));
  const menuChecks = computed<PreferenceChecks>(() => ({
    colorTheme: colorTheme.value,
    flushParagraph: flushParagraph.value,
    keepLineBreaks: keepLineBreaks.value,
    careMode: careMode.value,
    readerWidth: widthMode.value,
  }));

  function applyThemePrefs(): void {
    applyThemeRecord(themePrefs.value);
  }

  function writeReaderPrefs(): void {
    saveReaderPrefs({ widthMode: widthMode.value, zoomPercent: zoomPercent.value });
  }

  const access: PreferenceAccess = {
    getColorTheme: () => themePrefs.value.colorTheme,
    setColorTheme(id) {
      themePrefs.value = { ...themePrefs.value, colorTheme: id };
      applyThemePrefs();
    },
    getWidthMode: () => widthMode.value,
    setWidthMode(mode) {
      widthMode.value = mode;
      writeReaderPrefs();
    },
    getZoomPercent: () => zoomPercent.value,
    setZoomPercent(value) {
      zoomPercent.value = clampZoom(value);
      writeReaderPrefs();
    },
  };

  // Ids arrive from menus and keys as plain strings; an unknown one changes nothing.
  function setColorTheme(id: string): void {
    if (!isColorThemeId(id)) return;
    if (careMode.value && id !== CARE_COLOR_THEME) {
      leaveCareMode(access);
      careMode.value = false;
    }
    access.setColorTheme(id);
  }

  function toggleKeepLineBreaks(): void {
    themePrefs.value = { ...themePrefs.value, keepLineBreaks: !themePrefs.value.keepLineBreaks };
    applyThemePrefs();
  }

  function toggleFlushParagraph(): void {
    themePrefs.value = { ...themePrefs.value, flushParagraph: !themePrefs.value.flushParagraph };
    applyThemePrefs();
  }

  function toggleCareMode(): void {
    if (readCareFlag()) {
      leaveCareMode(access);
      careMode.value = false;
    } else {
      enterCareMode(access);
      careMode.value = true;
    }
  }

  function applyCareModeAtStartup(): void {
    careMode.value = resumeCareMode(access);
  }

  function setReaderWidth(mode: string): void {
    if (!isReaderWidthMode(mode) || mode === widthMode.value) return;
    access.setWidthMode(mode);
  }

  function zoomBy(step: number): void {
    const next = clampZoom(zoomPercent.value + step);
    if (next !== zoomPercent.value) access.setZoomPercent(next);
  }

  function zoomReset(): void {
    if (zoomPercent.value !== ZOOM_DEFAULT) access.setZoomPercent(ZOOM_DEFAULT);
  }

  /** Ctrl (or Meta) and the wheel over the reader zoom the document instead of scrolling it. */
  function handleReaderWheel(event: WheelEvent): void {
    if (!event.ctrlKey && !event.metaKey) return;
    event.preventDefault();
    zoomBy(event.deltaY < 0 ? ZOOM_STEP : -ZOOM_STEP);
  }

  /** Follows the system's light or dark setting; returns the function that stops. */
  function followSystemColorScheme(): () => void {
    const list = matchMedia?.(DARK_SCHEME_QUERY);
    if (!list) return () => {};
    systemPrefersDark.value = list.matches;
    const onChange = (event: MediaQueryListEvent) => {
      systemPrefersDark.value = event.matches;
    };
    list.addEventListener('change', onChange);
    return () => list.removeEventListener('change', onChange);
  }

  return {
    // state
    themePrefs: readonly(themePrefs),
    careMode: readonly(careMode),
    widthMode: readonly(widthMode),
    zoomPercent: readonly(zoomPercent),
    systemPrefersDark: readonly(systemPrefersDark),
    // derived
    colorTheme,
    flushParagraph,
    keepLineBreaks,
    resolvedColorTheme,
    readerPageClass,
    readerPageStyle,
    statusLabel,
    menuChecks,
    // operations
    access,
    applyThemePrefs,
    applyCareModeAtStartup,
    setColorTheme,
    toggleFlushParagraph,
    toggleKeepLineBreaks,
    toggleCareMode,
    setReaderWidth,
    zoomIn: () => zoomBy(ZOOM_STEP),
    zoomOut: () => zoomBy(-ZOOM_STEP),
    zoomReset,
    handleReaderWheel,
    followSystemColorScheme,
  };
}

export type PreferencesStore = ReturnType<typeof createPreferencesStore>;

export const PREFERENCES: InjectionKey<PreferencesStore> = Symbol('preferences');
