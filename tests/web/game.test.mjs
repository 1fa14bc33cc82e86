// The web build played on a phone in headless chromium: consent, a run of level 1 steered by
// touch drags, its result and the gems collected; progress through a reload and a closed
// tab; a start with the server gone; pictures of the home screen and of a run; the page
// hidden; a turn of the phone; the store, fetch and links against what the page may meet.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  PHONE, drag, openPhone, regionColours, savePicture, savedProfile, scenes, setPageHidden,
  startSite, storedRecords, tap, usePage, waitForScene, waitForWidget, waitWithoutScene, widget,
} from './phone.mjs';

const picture = (name) => savePicture(phone.page, name);

let site;
let phone;

before(async () => {
  site = await startSite();
  phone = await openPhone();
});

after(async () => {
  await phone?.close();
  await site?.stop();
});

// Loose looks: sky and city above, a light road below, nothing black.
function isBluish(c) {
  return c.b > 120 && c.b > c.r + 15;
}
function isLightGrey(c) {
  return c.r > 110 && Math.abs(c.r - c.g) < 40 && Math.abs(c.b - c.r) < 60;
}

test('a first visit asks for consent, opens the terms in a new tab, and the consent leads home', async () => {
  await phone.page.goto(site.url);
  await waitForScene(phone.page, 'CCPAScene');
  const terms = await waitForWidget(phone.page, 'ConsentCanvas/Card/Terms');
  // The terms' servers stand in here: the machine has no network.
  await phone.context.route('https://*.example/terms-of-service',
                            (route) => route.fulfill({ contentType: 'text/html', body: 'Terms' }));
  const opened = phone.context.waitForEvent('page', { timeout: 10000 });
  await tap(phone, terms);
  const tab = await opened;
  await tab.waitForLoadState();
  assert.match(tab.url(), /^https:\/\/www\.[a-z]+\.example\/terms-of-service$/);
  assert.equal(await tab.evaluate(() => window.opener), null, 'the new tab has no way back');
  await tab.close();
  await phone.context.unrouteAll();
  assert.ok((await scenes(phone.page)).includes('CCPAScene'), 'the game stays where it is');

  await tap(phone, await waitForWidget(phone.page, 'ConsentCanvas/Card/Agree'));
  await waitForScene(phone.page, 'Home');
  // The canvas is the phone's whole screen, at its pixel ratio.
  const size = await phone.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height };
  });
  assert.deepEqual(size, { width: PHONE.width * PHONE.ratio, height: PHONE.height * PHONE.ratio });
});

test('the home screen shows the city, the road and the buttons', async () => {
  await phone.page.waitForTimeout(1500);
  const shot = await regionColours(phone.page, await picture('home'), {
    sky: [0.25, 0.0, 0.65, 0.02],
    road: [0.25, 0.55, 0.4, 0.6],
    skins: [0.06, 0.615, 0.2, 0.625],
    whole: [0, 0, 1, 1],
  });
  assert.deepEqual([shot.width, shot.height], [1080, 1920]);
  assert.ok(isBluish(shot.regions.sky), `sky ${JSON.stringify(shot.regions.sky)}`);
  assert.ok(isLightGrey(shot.regions.road), `road ${JSON.stringify(shot.regions.road)}`);
  const skins = shot.regions.skins;
  assert.ok(skins.b > 180 && skins.b > skins.r + 60 && skins.r > skins.g,
            `skins button ${JSON.stringify(skins)}`);
  assert.ok(shot.regions.whole.dark < 0.05, 'the picture is not black');
});

test('a run of level 1 is steered by touch drags to its result, whose gems are collected', async () => {
  const road = { x: PHONE.width / 2, y: PHONE.height * 0.7 };
  await tap(phone, road);
  await waitWithoutScene(phone.page, 'Home', 10000);
  const started = Date.now();
  let pictured = false;
  for (let i = 0; !(await scenes(phone.page)).includes('Result'); ++i) {
    assert.ok(Date.now() - started < 180000, 'the run did not end');
    // Small strokes about the middle of the road, which the first levels keep clear: a
    // fiftieth of the screen moves her about 0.15 units, well inside the gap between the
    // blocks 1.2 units to either side, whenever in its stroke a slow frame catches her.
    const side = i % 2 ? 0.48 : 0.52;
    await drag(phone, road, { x: PHONE.width * side, y: road.y }, 500);
    if (!pictured && Date.now() - started > 8000) {
      pictured = true;
      const shot = await regionColours(phone.page, await picture('run'), {
        above: [0, 0, 1, 0.3],
        road: [0.2, 0.85, 0.8, 0.95],
        whole: [0, 0, 1, 1],
      });
      assert.ok(isBluish(shot.regions.above), `above the road ${JSON.stringify(shot.regions.above)}`);
      assert.ok(isLightGrey(shot.regions.road), `road ${JSON.stringify(shot.regions.road)}`);
      assert.ok(shot.regions.whole.dark < 0.05, 'the picture is not black');
    }
  }
  // The collect button grows in after the screen opens.
  await waitForWidget(phone.page, 'ResultCanvas/Win/Collect', 20000);
  await phone.page.waitForTimeout(2500);
  await picture('result');
  await tap(phone, await widget(phone.page, 'ResultCanvas/Win/Collect'));
  await waitWithoutScene(phone.page, 'Result', 20000);
  await waitForScene(phone.page, 'Home');
  const profile = await savedProfile(phone.page);
  assert.equal(profile.level, 2, 'level 1 was won');
  assert.ok(profile.skinProgress > 0, 'the result filled the reward bar');
});

async function reachedHomeWithoutConsent() {
  await waitForScene(phone.page, 'Home');
  const marks = await phone.page.evaluate(() =>
    performance.getEntriesByType('mark').map((m) => m.name).filter((n) => n.startsWith('scenes:')));
  assert.ok(!marks.some((n) => n.includes('CCPAScene')), `consent asked again: ${marks}`);
  assert.equal((await savedProfile(phone.page)).level, 2);
}

test('a reload keeps the progress', async () => {
  await phone.page.reload();
  await reachedHomeWithoutConsent();
});

test('a closed tab keeps the progress', async () => {
  await phone.page.close();
  await usePage(phone, await phone.context.newPage());
  await phone.page.goto(site.url);
  await reachedHomeWithoutConsent();
});

test('with the server stopped, a reload still starts the game', async () => {
  await phone.page.waitForFunction(() => navigator.serviceWorker?.controller, null, { timeout: 20000 });
  const port = site.port;
  await site.stop();
  try {
    await phone.page.reload();
    await reachedHomeWithoutConsent();
  } finally {
    site = await startSite(port);
  }
});

test('a hidden page holds the game until it is shown again', async () => {
  await phone.page.reload();
  await waitForScene(phone.page, 'Main');
  await setPageHidden(phone.page, true);
  // The start-up screen takes a few seconds; held, it does not move on.
  await phone.page.waitForTimeout(10000);
  assert.ok(!(await scenes(phone.page)).includes('Home'), 'the game went on while hidden');
  await setPageHidden(phone.page, false);
  await waitForScene(phone.page, 'Home', 30000);
});

test('turning the phone keeps the picture upright and sharp', async () => {
  const canvasSize = () => phone.page.evaluate(() => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
  });
  await phone.page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await phone.page.waitForFunction(() => document.getElementById('canvas').width < 1000, null, { timeout: 10000 });
  const turned = await canvasSize();
  // A 9:16 column as tall as the screen, at three pixels per CSS pixel.
  assert.equal(turned.cssHeight, PHONE.width);
  assert.ok(Math.abs(turned.cssWidth - PHONE.width * 9 / 16) < 1, JSON.stringify(turned));
  assert.equal(turned.height, PHONE.width * PHONE.ratio);
  assert.equal(turned.width, Math.round(turned.cssWidth * PHONE.ratio));
  await phone.page.setViewportSize({ width: PHONE.width, height: PHONE.height });
  await phone.page.waitForFunction(() => document.getElementById('canvas').width === 1080, null, { timeout: 10000 });
  assert.equal((await canvasSize()).height, PHONE.height * PHONE.ratio);
});

test('the space key starts a run from the home screen', async () => {
  await waitForScene(phone.page, 'Home');
  await phone.page.keyboard.down('Space');
  await phone.page.waitForTimeout(200);
  await phone.page.keyboard.up('Space');
  await waitWithoutScene(phone.page, 'Home', 10000);
  assert.ok((await scenes(phone.page)).includes('Gameplay'));
});

test('a damaged record in the browser storage is left out and the rest plays on', async () => {
  await phone.page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open('wealth-run');
    open.onsuccess = () => {
      const tx = open.result.transaction('records', 'readwrite');
      const records = tx.objectStore('records');
      records.put({ t: 'x', v: 1 }, 'odd type');
      records.put({ t: 'i', v: 'not a number' }, 'odd number');
      records.put('no record at all', 'odd shape');
      tx.oncomplete = () => { open.result.close(); done(); };
    };
  }));
  phone.log.length = 0;
  await phone.page.reload();
  await reachedHomeWithoutConsent();
  for (const key of ['odd type', 'odd number', 'odd shape'])
    assert.ok(phone.log.some((l) => l.includes(`'${key}' cannot be read`)), `no word of '${key}'`);
  // They are left as they were, for nothing overwrote them.
  const records = await storedRecords(phone.page);
  assert.equal(records['odd type'], 1);
});

const AD_CONFIG = 'https://downloads.wealthrun.example/ad_config.json';
const adCases = [
  { name: 'a server error', answer: { status: 404, body: 'gone' }, says: /Ad configuration download failed: the server answered 404/ },
  { name: 'an answer past the size cap', answer: { status: 200, body: 'x'.repeat(300000) }, says: /Ad configuration download failed: the answer is larger than \d+ bytes/ },
  { name: 'a good configuration', answer: { status: 200, body: '{"frequency":3,"isInReview":0}' }, says: null },
];

for (const { name, answer, says } of adCases) {
  test(`the ad configuration is fetched through the browser: ${name}`, async () => {
    let asked = 0;
    await phone.context.route(AD_CONFIG, (route) => {
      ++asked;
      route.fulfill({ ...answer, headers: { 'Access-Control-Allow-Origin': '*' } });
    });
    try {
      phone.log.length = 0;
      await phone.page.reload();
      await waitForScene(phone.page, 'Home');
      await phone.page.waitForTimeout(500);
      assert.ok(asked > 0, 'the configuration was not asked for');
      const failures = phone.log.filter((l) => l.includes('Ad configuration download failed'));
      if (says) assert.ok(failures.some((l) => says.test(l)), failures.join('\n') || 'no word of it');
      else assert.deepEqual(failures, []);
    } finally {
      await phone.context.unroute(AD_CONFIG);
    }
  });
}
