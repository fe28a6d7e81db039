// The colour theme and paragraph indent, kept across runs, and how they reach the page.
import { isRecord, persistedRecord, readText, removeKey, STORAGE_KEYS } from '@/storage/persisted';
import { onOff, setRootAttribute } from './rootAttributes';
import { DEFAULT_COLOR_THEME, isColorThemeId, type ColorThemeId } from './themes';

export interface ThemePrefs {
  colorTheme: ColorThemeId;
  /** True when paragraphs start flush; the default is a first-line indent. */
  flushParagraph: boolean;
  /** Whether a single newline inside a paragraph is a line break; true unless turned off. */
  keepLineBreaks: boolean;
}

export function defaultThemePrefs(): ThemePrefs {
  return { colorTheme: DEFAULT_COLOR_THEME, flushParagraph: false, keepLineBreaks: true };
}

/**
 * The record a stored value holds, or null when nothing usable is stored. A record that parses
 * but holds foreign values still counts as stored: it reads as defaults and blocks the legacy
 * migration, so an older value never overrides a newer choice.
 */
export function parseThemePrefs(stored: unknown): ThemePrefs | null {
  if (stored === undefined) return null;
  const value = isRecord(stored) ? stored : {};
  return {
    colorTheme: isColorThemeId(value.colorTheme) ? value.colorTheme : DEFAULT_COLOR_THEME,
    flushParagraph: value.flushParagraph === true,
    keepLineBreaks: value.keepLineBreaks !== false,
  };
}

const themePrefsRecord = persistedRecord<ThemePrefs | null>(
  STORAGE_KEYS.themePrefs,
  parseThemePrefs,
  (prefs) =>
    prefs && {
      colorTheme: prefs.colorTheme,
      flushParagraph: prefs.flushParagraph,
      keepLineBreaks: prefs.keepLineBreaks,
    },
);

// Earlier versions stored a bare theme name; the Chinese reading style was a theme of its own.
const LEGACY_THEMES: Readonly<Record<string, ThemePrefs>> = {
  light: { colorTheme: 'cloud-light', flushParagraph: false, keepLineBreaks: true },
  dark: { colorTheme: 'space-dark', flushParagraph: false, keepLineBreaks: true },
  system: { colorTheme: 'system', flushParagraph: false, keepLineBreaks: true },
  'cn-read': { colorTheme: 'warm-eye', flushParagraph: true, keepLineBreaks: true },
};

function migrateLegacyTheme(): ThemePrefs | null {
  const legacy = readText(STORAGE_KEYS.legacyTheme);
  if (legacy === null || !Object.hasOwn(LEGACY_THEMES, legacy)) return null;
  const prefs = { ...LEGACY_THEMES[legacy]! };
  saveThemePrefs(prefs);
  removeKey(STORAGE_KEYS.legacyTheme);
  return prefs;
}

export function loadThemePrefs(): ThemePrefs {
  return themePrefsRecord.load() ?? migrateLegacyTheme() ?? defaultThemePrefs();
}

export function saveThemePrefs(prefs: ThemePrefs): void {
  themePrefsRecord.save(prefs);
}

/** Saves the record and puts it on the root element. */
export function applyThemePrefs(prefs: ThemePrefs): void {
  saveThemePrefs(prefs);
  setRootAttribute('data-color-theme', prefs.colorTheme);
  setRootAttribute('data-cn-flush', onOff(prefs.flushParagraph));
}
