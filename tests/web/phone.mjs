// A phone for the browser tests: Debian's chromium, headless, with a 360x640 screen at a
// device pixel ratio of 3 and touch, driven over the DevTools protocol. Taps and drags are
// touch events sent through the protocol, as a finger makes them; buttons are found by their
// object path, as the headless tests tap them.

import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { serve } from '../../platform/web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const SITE = resolve(here, '../../build-web/site');
export const PHONE = { width: 360, height: 640, ratio: 3 };

/// The site served on an address of this machine; `port` 0 takes a free one.
export async function startSite(port = 0) {
  const server = await serve({ root: SITE, host: '127.0.0.1', port });
  const url = `http://127.0.0.1:${server.address().port}/`;
  // Stopping drops the browser's open connections too, so that nothing more is served.
  const stop = () => new Promise((done) => {
    server.close(done);
    server.closeAllConnections();
  });
  return { server, url, port: server.address().port, stop };
}

/// A phone with a fresh profile of its own (storage, service worker), kept until `close`.
export async function openPhone() {
  const profile = mkdtempSync(join(tmpdir(), 'wealth-run-phone-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--no-default-browser-check'];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.ratio,
    hasTouch: true,
    isMobile: true,
  });
  const phone = {
    context,
    page: context.pages()[0] || (await context.newPage()),
    log: [],
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
  await usePage(phone, phone.page);
  return phone;
}

/// Makes `page` the phone's page: its console lines are collected and touches go to it.
export async function usePage(phone, page) {
  phone.page = page;
  phone.cdp = await page.context().newCDPSession(page);
  page.on('console', (m) => phone.log.push(m.text()));
  page.on('pageerror', (e) => phone.log.push(`page error: ${e.message}`));
}

/// The loaded scenes, as the canvas names them ("Main Home").
export async function scenes(page) {
  return page.evaluate(() => document.getElementById('canvas')?.dataset.scenes || '');
}

export async function waitForScene(page, name, timeout = 60000) {
  await page.waitForFunction(
    (wanted) => (document.getElementById('canvas')?.dataset.scenes || '').split(' ').includes(wanted),
    name, { timeout, polling: 100 });
}

export async function waitWithoutScene(page, name, timeout = 60000) {
  await page.waitForFunction(
    (gone) => !(document.getElementById('canvas')?.dataset.scenes || '').split(' ').includes(gone),
    name, { timeout, polling: 100 });
}

// In the page: the game's answer, once it runs.
function widgetCentre(path) {
  const game = window.Module;
  return game && game.calledRun ? game.ccall('runner_widget_centre', 'string', ['string'], [path]) : null;
}

/// Where the widget at `path` is shown, in CSS pixels; null while it is not.
export async function widget(page, path) {
  const at = await page.evaluate(widgetCentre, path);
  if (!at) return null;
  const [x, y] = at.split(' ').map(Number);
  return { x, y };
}

export async function waitForWidget(page, path, timeout = 30000) {
  const handle = await page.waitForFunction(widgetCentre, path, { timeout, polling: 100 });
  const [x, y] = (await handle.jsonValue()).split(' ').map(Number);
  return { x, y };
}

function point(x, y) {
  return { x, y, radiusX: 4, radiusY: 4, force: 1, id: 0 };
}

/// A finger put down and lifted at (x, y) in CSS pixels.
export async function tap(phone, { x, y }) {
  await phone.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(x, y)] });
  await phone.page.waitForTimeout(80);
  await phone.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

/// A finger drawn from `from` to `to` over `ms` milliseconds.
export async function drag(phone, from, to, ms = 400) {
  const steps = Math.max(2, Math.round(ms / 40));
  await phone.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(from.x, from.y)] });
  for (let i = 1; i <= steps; ++i) {
    await phone.page.waitForTimeout(ms / steps);
    const t = i / steps;
    await phone.cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove',
      touchPoints: [point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t)],
    });
  }
  await phone.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

/// The game's records in the page's IndexedDB: key -> number or text.
export async function storedRecords(page) {
  return page.evaluate(() => new Promise((done, failed) => {
    const open = indexedDB.open('wealth-run');
    open.onerror = () => failed(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('records')) {
        db.close();
        done({});
        return;
      }
      const store = db.transaction('records').objectStore('records');
      const keys = store.getAllKeys();
      const values = store.getAll();
      store.transaction.oncomplete = () => {
        const out = {};
        keys.result.forEach((key, i) => {
          const v = values.result[i];
          out[key] = v && v.v instanceof Uint8Array ? new TextDecoder().decode(v.v) : v && v.v;
        });
        db.close();
        done(out);
      };
    };
  }));
}

/// Writes records into the page's IndexedDB as the game keeps them: key -> { t, v }, with
/// t 'i' (whole number), 'f' (number) or 's' (text, kept as bytes).
export async function putRecords(page, records) {
  await page.evaluate((records) => new Promise((done, failed) => {
    const open = indexedDB.open('wealth-run', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('records');
    open.onerror = () => failed(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('records', 'readwrite');
      for (const [key, { t, v }] of Object.entries(records))
        tx.objectStore('records').put({ t, v: t === 's' ? new TextEncoder().encode(v) : v }, key);
      tx.oncomplete = () => { open.result.close(); done(); };
      tx.onerror = () => failed(tx.error);
    };
  }), records);
}

/// Hides the page (as a phone does when another app comes up) or shows it again.
export async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

/// What the game's Web Audio plays: the context's state, the music loop wanted (its file
/// name), the volume the game set, the music's gain now, and each loop's fade now.
export async function music(page) {
  return page.evaluate(() => {
    const audio = window.Module && window.Module.audio;
    if (!audio) return null;
    const m = audio.music;
    const voices = {};
    for (const [name, voice] of Object.entries(m.voices)) voices[name.split('/').pop()] = voice.fade.gain.value;
    return { state: audio.context.state, current: m.current.split('/').pop(), volume: m.volume,
             gain: m.gain.gain.value, voices };
  });
}

/// The player's profile as the game saved it.
export async function savedProfile(page) {
  const records = await storedRecords(page);
  return records['user.dat'] ? JSON.parse(records['user.dat']) : null;
}

/// Mean colours and the share of near-black pixels in regions of a screenshot. A region is
/// [left, top, right, bottom] in fractions of the picture.
export async function regionColours(page, png, regions) {
  return page.evaluate(async ({ data, regions }) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const g = canvas.getContext('2d');
    g.drawImage(picture, 0, 0);
    const out = {};
    for (const [name, [l, t, r, b]] of Object.entries(regions)) {
      const x0 = Math.floor(l * picture.width), y0 = Math.floor(t * picture.height);
      const w = Math.max(1, Math.floor((r - l) * picture.width)), h = Math.max(1, Math.floor((b - t) * picture.height));
      const px = g.getImageData(x0, y0, w, h).data;
      let sum = [0, 0, 0], dark = 0;
      for (let i = 0; i < px.length; i += 4) {
        sum[0] += px[i]; sum[1] += px[i + 1]; sum[2] += px[i + 2];
        if (px[i] + px[i + 1] + px[i + 2] < 30) ++dark;
      }
      const n = px.length / 4;
      out[name] = { r: sum[0] / n, g: sum[1] / n, b: sum[2] / n, dark: dark / n };
    }
    return { width: picture.width, height: picture.height, regions: out };
  }, { data: png.toString('base64'), regions });
}

const picturesFolder = join(here, '../../build-web/pictures');

/// A picture of the page, kept under build-web/pictures/NAME.png to look at; returns the PNG.
export async function savePicture(page, name) {
  const png = await page.screenshot();
  mkdirSync(picturesFolder, { recursive: true });
  writeFileSync(join(picturesFolder, `${name}.png`), png);
  return png;
}
