// The store's everyday operations: theme and indent on the root element, width and zoom on the
// reader page, the status label, Ctrl+wheel, and the system colour scheme.
import { beforeEach, describe, expect, it } from 'vitest';
import { createPreferencesStore, DARK_SCHEME_QUERY } from '@/prefs/preferencesStore';
import { readingStatusLabel } from '@/prefs/readingStatus';
import { STORAGE_KEYS } from '@/storage/persisted';
import { fakeDarkScheme } from './fakeMedia';
import { live, persisted, resetPage, rootAttributes, storeFrom } from './helpers';

beforeEach(resetPage);

describe('the reading status label', () => {
  it.each([
    [false, 'standard', 100, '标准 · 100%'],
    [true, 'fit', 120, '关怀 · 适应窗口 · 120%'],
    [false, 'full', 80, '无上限 · 80%'],
    [true, 'relaxed', 150, '关怀 · 宽松 · 150%'],
  ] as const)('care %s, %s, %s%% reads %s', (care, width, zoom, label) => {
    expect(readingStatusLabel(care, width, zoom)).toBe(label);
  });

  it('follows the store through care mode', () => {
    const store = storeFrom({ widthMode: 'standard', zoomPercent: 100 });
    expect(store.statusLabel.value).toBe('标准 · 100%');
    store.toggleCareMode();
    expect(store.statusLabel.value).toBe('关怀 · 适应窗口 · 120%');
  });
});

describe('theme and paragraph indent', () => {
  it('puts the loaded record on the root element when applied', () => {
    storeFrom({ colorTheme: 'warm-eye', flushParagraph: true });
    expect(rootAttributes()).toEqual({ theme: 'warm-eye', flush: 'on', care: null });
  });

  it('applies and saves a chosen theme, and ignores an unknown one', () => {
    const store = storeFrom({ colorTheme: 'cloud-light' });
    store.setColorTheme('space-dark');
    store.setColorTheme('space-dark" data-x="1');
    expect(rootAttributes().theme).toBe('space-dark');
    expect(persisted().theme).toEqual({
      colorTheme: 'space-dark',
      flushParagraph: false,
      keepLineBreaks: true,
    });
  });

  it('flips flush paragraphs both ways', () => {
    const store = storeFrom({ flushParagraph: false });
    store.toggleFlushParagraph();
    expect(store.flushParagraph.value).toBe(true);
    expect(rootAttributes().flush).toBe('on');
    expect(persisted().theme).toMatchObject({ flushParagraph: true, keepLineBreaks: true });
    store.toggleFlushParagraph();
    expect(rootAttributes().flush).toBe('off');
    expect(persisted().theme).toMatchObject({ flushParagraph: false, keepLineBreaks: true });
  });

  it('reports the check marks the menus show', () => {
    const store = storeFrom({ colorTheme: 'forest', flushParagraph: true, widthMode: 'relaxed' });
    expect(store.menuChecks.value).toEqual({
      colorTheme: 'forest',
      flushParagraph: true,
      keepLineBreaks: true,
      careMode: false,
      readerWidth: 'relaxed',
    });
  });

  it('toggles keeping single line breaks and saves it with the theme', () => {
    const store = storeFrom({});
    expect(store.keepLineBreaks.value).toBe(true);
    store.toggleKeepLineBreaks();
    expect(store.keepLineBreaks.value).toBe(false);
    expect(persisted().theme).toMatchObject({ keepLineBreaks: false });
  });
});

describe('width', () => {
  it('sets the class and saves, and ignores the current or an unknown id', () => {
    const store = storeFrom({ widthMode: 'standard', zoomPercent: 110 });
    localStorage.removeItem(STORAGE_KEYS.readerPrefs);
    store.setReaderWidth('standard');
    store.setReaderWidth('wide');
    expect(persisted().reader).toBeNull();
    store.setReaderWidth('compact');
    expect(store.readerPageClass.value).toBe('reader-page--width-compact');
    expect(persisted().reader).toEqual({ widthMode: 'compact', zoomPercent: 110 });
  });
});

describe('zoom', () => {
  it.each([
    ['zoomIn', 100, 110],
    ['zoomIn', 140, 150],
    ['zoomOut', 100, 90],
    ['zoomOut', 90, 80],
    ['zoomReset', 130, 100],
  ] as const)('%s from %s%% gives %s%% and saves it', (operation, from, to) => {
    const store = storeFrom({ widthMode: 'fit', zoomPercent: from });
    store[operation]();
    expect(live(store).zoomPercent).toBe(to);
    expect(store.readerPageStyle.value).toEqual({ '--reader-zoom': String(to / 100) });
    expect(persisted().reader).toEqual({ widthMode: 'fit', zoomPercent: to });
  });

  it.each([
    ['zoomIn', 150],
    ['zoomOut', 80],
    ['zoomReset', 100],
  ] as const)('%s at %s%% changes and writes nothing', (operation, zoom) => {
    const store = storeFrom({ zoomPercent: zoom });
    localStorage.removeItem(STORAGE_KEYS.readerPrefs);
    store[operation]();
    expect(live(store).zoomPercent).toBe(zoom);
    expect(persisted().reader).toBeNull();
  });
});

describe('Ctrl+wheel over the reader', () => {
  it.each([
    ['Ctrl, wheel up', { ctrlKey: true, deltaY: -100 }, 100, 110, true],
    ['Ctrl, wheel down', { ctrlKey: true, deltaY: 100 }, 100, 90, true],
    ['Meta, wheel up', { metaKey: true, deltaY: -3 }, 100, 110, true],
    ['Ctrl, sideways only', { ctrlKey: true, deltaY: 0, deltaX: -50 }, 100, 90, true],
    ['Ctrl, wheel up at the top', { ctrlKey: true, deltaY: -100 }, 150, 150, true],
    ['no modifier', { deltaY: -100 }, 100, 100, false],
    ['Shift only', { shiftKey: true, deltaY: -100 }, 100, 100, false],
  ])('%s', (_case, init, from, to, cancelled) => {
    const store = storeFrom({ zoomPercent: from });
    const event = new WheelEvent('wheel', { ...init, cancelable: true });
    store.handleReaderWheel(event);
    expect(live(store).zoomPercent).toBe(to);
    expect(event.defaultPrevented).toBe(cancelled);
  });
});

describe('following the system colour scheme', () => {
  it('resolves "system" to the dark theme while the system prefers dark, at once', () => {
    const media = fakeDarkScheme(false);
    localStorage.setItem(STORAGE_KEYS.themePrefs, '{"colorTheme":"system"}');
    const store = createPreferencesStore({ matchMedia: media.matchMedia });
    const stop = store.followSystemColorScheme();
    expect(media.queries).toContain(DARK_SCHEME_QUERY);
    expect(store.resolvedColorTheme.value).toBe('cloud-light');
    media.change(true);
    expect(store.resolvedColorTheme.value).toBe('space-dark');
    expect(document.documentElement.getAttribute('data-system-scheme')).toBe('dark');
    media.change(false);
    expect(document.documentElement.getAttribute('data-system-scheme')).toBe('light');
    expect(store.resolvedColorTheme.value).toBe('cloud-light');
    stop();
    expect(media.listenerCount()).toBe(0);
  });

  it('reads the setting as it is when starting to follow it', () => {
    const media = fakeDarkScheme(true);
    const store = createPreferencesStore({ matchMedia: media.matchMedia });
    store.followSystemColorScheme();
    expect(store.systemPrefersDark.value).toBe(true);
    store.setColorTheme('forest');
    expect(store.resolvedColorTheme.value).toBe('forest');
  });

  it('stays light where the web view has no media queries', () => {
    const store = createPreferencesStore({ matchMedia: null });
    expect(() => store.followSystemColorScheme()()).not.toThrow();
    expect(store.resolvedColorTheme.value).toBe('cloud-light');
  });
});
