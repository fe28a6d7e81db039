// Care mode's transitions as the user sees them: on, off, another theme while on, and a restart.
import { beforeEach, describe, expect, it } from 'vitest';
import { enterCareMode, leaveCareMode } from '@/prefs/careMode';
import { live, persisted, resetPage, restart, rootAttributes, storeFrom } from './helpers';

beforeEach(resetPage);

describe('turning care mode on', () => {
  it.each([
    ['cloud-light', 'standard', 100, 'fit', 120],
    ['forest', 'compact', 80, 'fit', 100],
    ['space-dark', 'relaxed', 140, 'relaxed', 150],
    ['warm-eye', 'full', 130, 'full', 150],
    ['system', 'fit', 150, 'fit', 150],
    ['high-contrast', 'fit', 110, 'fit', 130],
  ])('from %s, %s, %s%% gives high-contrast, %s, %s%%', (colorTheme, widthMode, zoomPercent, width, zoom) => {
    const store = storeFrom({ colorTheme, widthMode, zoomPercent });
    store.toggleCareMode();
    expect(live(store)).toEqual({
      colorTheme: 'high-contrast',
      widthMode: width,
      zoomPercent: zoom,
      careMode: true,
    });
    expect(rootAttributes()).toMatchObject({ theme: 'high-contrast', care: 'on' });
    expect(persisted()).toEqual({
      theme: { colorTheme: 'high-contrast', flushParagraph: false, keepLineBreaks: true },
      reader: { widthMode: width, zoomPercent: zoom },
      care: '1',
      snapshot: { colorTheme, widthMode, zoomPercent },
    });
  });
});

describe('entering care mode while it is on', () => {
  it('keeps the snapshot from before the first entry', () => {
    const store = storeFrom({ colorTheme: 'warm-eye', widthMode: 'compact', zoomPercent: 90 });
    enterCareMode(store.access);
    enterCareMode(store.access);
    expect(live(store)).toMatchObject({ colorTheme: 'high-contrast', widthMode: 'fit', zoomPercent: 130 });
    leaveCareMode(store.access);
    expect(live(store)).toMatchObject({ colorTheme: 'warm-eye', widthMode: 'compact', zoomPercent: 90 });
  });
});

describe('turning care mode off', () => {
  it('brings back the theme, width and zoom from before, and forgets the snapshot', () => {
    const store = storeFrom({ colorTheme: 'cloud-light', widthMode: 'standard', zoomPercent: 100 });
    store.toggleCareMode();
    store.toggleCareMode();
    expect(live(store)).toEqual({
      colorTheme: 'cloud-light',
      widthMode: 'standard',
      zoomPercent: 100,
      careMode: false,
    });
    expect(rootAttributes()).toMatchObject({ theme: 'cloud-light', care: 'off' });
    expect(persisted()).toMatchObject({
      care: '0',
      snapshot: null,
      reader: { widthMode: 'standard', zoomPercent: 100 },
    });
  });

  it('still restores the values from before care mode after width and zoom changed inside it', () => {
    const store = storeFrom({ colorTheme: 'forest', widthMode: 'compact', zoomPercent: 90 });
    store.toggleCareMode();
    store.setReaderWidth('full');
    store.zoomOut();
    expect(live(store)).toMatchObject({ widthMode: 'full', zoomPercent: 100, careMode: true });
    store.toggleCareMode();
    expect(live(store)).toEqual({
      colorTheme: 'forest',
      widthMode: 'compact',
      zoomPercent: 90,
      careMode: false,
    });
  });

  it.each([
    ['missing', undefined],
    ['unreadable', '{"colorTheme":"forest",'],
    ['not a record', '"forest"'],
  ])('with a %s snapshot only switches care mode off', (_case, snapshot) => {
    const store = storeFrom({
      colorTheme: 'high-contrast',
      widthMode: 'relaxed',
      zoomPercent: 130,
      care: '1',
      snapshot,
    });
    store.applyCareModeAtStartup();
    store.toggleCareMode();
    expect(live(store)).toEqual({
      colorTheme: 'high-contrast',
      widthMode: 'relaxed',
      zoomPercent: 130,
      careMode: false,
    });
    expect(rootAttributes().care).toBe('off');
    expect(persisted().care).toBe('0');
  });

  it('reads foreign values in the snapshot as defaults, so none reaches the page', () => {
    const store = storeFrom({
      colorTheme: 'high-contrast',
      care: '1',
      snapshot: '{"colorTheme":"x\\" onload=\\"","widthMode":"wide","zoomPercent":"abc"}',
    });
    store.applyCareModeAtStartup();
    store.toggleCareMode();
    expect(live(store)).toMatchObject({ colorTheme: 'system', widthMode: 'fit', zoomPercent: 100 });
    expect(rootAttributes().theme).toBe('system');
    expect(store.readerPageClass.value).toBe('reader-page--width-fit');
  });
});

describe('choosing a theme while in care mode', () => {
  it('ends care mode with the chosen theme and the width and zoom from before', () => {
    const store = storeFrom({ colorTheme: 'cloud-light', widthMode: 'standard', zoomPercent: 100 });
    store.toggleCareMode();
    store.setColorTheme('forest');
    expect(live(store)).toEqual({
      colorTheme: 'forest',
      widthMode: 'standard',
      zoomPercent: 100,
      careMode: false,
    });
    expect(rootAttributes()).toMatchObject({ theme: 'forest', care: 'off' });
    expect(persisted()).toMatchObject({ theme: { colorTheme: 'forest' }, care: '0', snapshot: null });
  });

  it('keeps care mode on when the theme is high-contrast', () => {
    const store = storeFrom({ colorTheme: 'warm-eye', widthMode: 'standard', zoomPercent: 100 });
    store.toggleCareMode();
    store.setColorTheme('high-contrast');
    expect(live(store)).toEqual({
      colorTheme: 'high-contrast',
      widthMode: 'fit',
      zoomPercent: 120,
      careMode: true,
    });
    expect(persisted().snapshot).toEqual({ colorTheme: 'warm-eye', widthMode: 'standard', zoomPercent: 100 });
  });
});

describe('care mode across a restart', () => {
  it('is put back on at start, and leaving it restores the values from before the restart', () => {
    const first = storeFrom({ colorTheme: 'space-dark', widthMode: 'standard', zoomPercent: 110 });
    first.toggleCareMode();

    const second = restart();
    expect(live(second).careMode).toBe(false);
    second.applyCareModeAtStartup();
    expect(live(second)).toEqual({
      colorTheme: 'high-contrast',
      widthMode: 'fit',
      zoomPercent: 130,
      careMode: true,
    });
    expect(rootAttributes()).toEqual({ theme: 'high-contrast', flush: 'off', care: 'on' });

    second.toggleCareMode();
    expect(live(second)).toEqual({
      colorTheme: 'space-dark',
      widthMode: 'standard',
      zoomPercent: 110,
      careMode: false,
    });
  });

  it('switches the theme back to high-contrast at start but leaves width and zoom alone', () => {
    const store = storeFrom({
      colorTheme: 'forest',
      flushParagraph: true,
      widthMode: 'compact',
      zoomPercent: 90,
      care: '1',
    });
    store.applyCareModeAtStartup();
    expect(live(store)).toEqual({
      colorTheme: 'high-contrast',
      widthMode: 'compact',
      zoomPercent: 90,
      careMode: true,
    });
    expect(rootAttributes()).toEqual({ theme: 'high-contrast', flush: 'on', care: 'on' });
    expect(persisted()).toMatchObject({
      theme: { colorTheme: 'high-contrast', flushParagraph: true, keepLineBreaks: true },
      care: '1',
    });
  });

  it('leaves care mode off, and says so on the root, when it was off', () => {
    const store = storeFrom({ colorTheme: 'forest', care: '0' });
    store.applyCareModeAtStartup();
    expect(live(store)).toMatchObject({ colorTheme: 'forest', careMode: false });
    expect(rootAttributes().care).toBe('off');
  });
});
