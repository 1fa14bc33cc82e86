// What the browser game shares with the desktop one, on a phone in headless chromium: the
// music through Web Audio at the stored volume, the pause overlay that a hidden page opens,
// a rewarded video that pays on the result screen, analytics in the console, and a
// connectivity probe that asks the browser instead of a page it would refuse.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  PHONE, drag, music, openPhone, putRecords, regionColours, savePicture, savedProfile, scenes,
  setPageHidden, startSite, tap, waitForScene, waitForWidget, waitWithoutScene, widget,
} from './phone.mjs';

const picture = (name) => savePicture(phone.page, name);

const PROBE = 'https://www.example.com/';
const AD_CONFIG = 'https://downloads.wealthrun.example/ad_config.json';
const ROAD = { x: PHONE.width / 2, y: PHONE.height * 0.7 };
let site;
let phone;
let probes = 0;

before(async () => {
  site = await startSite();
  phone = await openPhone();
  await phone.context.route(PROBE, (route) => {
    ++probes;
    route.fulfill({ status: 200, body: 'up' });
  });
});

after(async () => {
  await phone?.close();
  await site?.stop();
});

/// Waits until the music answers `wanted` (a function of the music's state).
async function musicBecomes(wanted, what, timeout = 10000) {
  const started = Date.now();
  let now;
  while (Date.now() - started < timeout) {
    now = await music(phone.page);
    if (now && wanted(now)) return now;
    await phone.page.waitForTimeout(100);
  }
  assert.fail(`${what}: the music is ${JSON.stringify(now)}`);
}

const near = (a, b) => Math.abs(a - b) < 0.01;

/// Drags a little left and right about the middle of the road (which the first levels keep
/// clear) until `scene` is shown.
async function steerUntil(scene, timeout = 180000) {
  const started = Date.now();
  for (let i = 0; !(await scenes(phone.page)).includes(scene); ++i) {
    assert.ok(Date.now() - started < timeout, `no ${scene} screen came`);
    await drag(phone, ROAD, { x: PHONE.width * (i % 2 ? 0.45 : 0.55), y: ROAD.y }, 500);
  }
}

test('the home screen plays its loop at the stored music volume, and analytics start cleanly', async () => {
  await phone.page.goto(site.url);
  await waitForScene(phone.page, 'CCPAScene');
  await putRecords(phone.page, { musicVolume: { t: 'f', v: 0.4 } });
  phone.log.length = 0;
  await phone.page.reload();
  await tap(phone, await waitForWidget(phone.page, 'ConsentCanvas/Card/Agree'));
  await waitForScene(phone.page, 'Home');
  const home = await musicBecomes((m) => m.state === 'running' && near(m.gain, 0.4) && near(m.voices['home.ogg'] ?? 0, 1),
                                  'the home loop at 0.4');
  assert.equal(home.current, 'home.ogg');
  assert.ok(near(home.volume, 0.4));
  assert.ok(!phone.log.some((l) => l.includes('Could not resolve all analytics dependencies')), phone.log.join('\n'));
  const events = phone.log.filter((l) => l.startsWith('analytics ')).map((l) => JSON.parse(l.slice(10)));
  assert.ok(events.length > 0, 'no analytics event was reported');
  for (const e of events) assert.ok(typeof e.time === 'number' && e.service && e.name, JSON.stringify(e));
});

test('a run cross-fades to the livelier loop', async () => {
  await tap(phone, ROAD);
  await waitWithoutScene(phone.page, 'Home', 10000);
  const run = await musicBecomes((m) => m.current === 'run.ogg' && near(m.voices['run.ogg'] ?? 0, 1) && !('home.ogg' in m.voices),
                                 'the run loop alone');
  assert.ok(near(run.gain, 0.4), 'the volume stays as stored');
  const events = phone.log.filter((l) => l.startsWith('analytics ')).map((l) => JSON.parse(l.slice(10)));
  assert.ok(events.some((e) => e.name === 'StartLevel_1'), 'the run was not reported');
});

test('a hidden page opens the pause overlay and the run waits for the player to resume', async () => {
  await phone.page.waitForTimeout(2000);
  await setPageHidden(phone.page, true);
  await waitForScene(phone.page, 'Pause', 5000);
  assert.equal((await music(phone.page)).state, 'suspended', 'the sounds are held');
  await setPageHidden(phone.page, false);
  // Shown again, the game stays behind its overlay, silent, until the player chooses.
  await phone.page.waitForTimeout(2000);
  assert.ok((await scenes(phone.page)).includes('Pause'), 'the run went on by itself');
  assert.equal((await music(phone.page)).state, 'suspended');
  const shot = await regionColours(phone.page, await picture('pause'), { whole: [0, 0, 1, 1] });
  assert.ok(shot.regions.whole.dark < 0.05, 'the picture is not black');

  // The card's music slider pulled all the way down silences the music, and is kept.
  const slider = await waitForWidget(phone.page, 'PauseCanvas/Card/Music/Slider');
  await drag(phone, slider, { x: 1, y: slider.y }, 400);
  await musicBecomes((m) => m.volume === 0, 'the slider at its left end');
  await tap(phone, await waitForWidget(phone.page, 'PauseCanvas/Card/Resume'));
  await waitWithoutScene(phone.page, 'Pause', 5000);
  await musicBecomes((m) => m.state === 'running' && m.gain < 0.001 && m.current === 'run.ogg',
                     'the run loop, resumed and silent');
  assert.ok((await scenes(phone.page)).includes('Gameplay'));
});

test('CLAIM x5 on the result plays a video, and its end pays five times the gems', async () => {
  await steerUntil('Result');
  const claim = await waitForWidget(phone.page, 'ResultCanvas/Win/XGem', 20000);
  // The buttons grow in after the screen opens.
  await phone.page.waitForTimeout(2500);
  const before = (await savedProfile(phone.page)).coins;
  await tap(phone, claim);
  await waitForWidget(phone.page, 'Advertisement/Close', 5000);
  const shot = await regionColours(phone.page, await picture('ad'), {
    backdrop: [0, 0.85, 1, 1],
    whole: [0, 0, 1, 1],
  });
  // The card's night blue covers the game.
  const backdrop = shot.regions.backdrop;
  assert.ok(backdrop.b < 60 && backdrop.r < 30 && backdrop.b > backdrop.r, JSON.stringify(backdrop));
  assert.equal((await savedProfile(phone.page)).coins, before, 'paid before the video ended');
  await phone.page.waitForFunction(
    () => !window.Module.ccall('runner_widget_centre', 'string', ['string'], ['Advertisement/Close']),
    null, { timeout: 15000, polling: 100 });
  await waitWithoutScene(phone.page, 'Result', 20000);
  const paid = (await savedProfile(phone.page)).coins - before;
  assert.ok(paid > 0 && paid % 5 === 0, `paid ${paid}`);
});

async function press(key) {
  await phone.page.keyboard.down(key);
  await phone.page.waitForTimeout(120);
  await phone.page.keyboard.up(key);
}

test('a key chosen in the settings works, and P pauses and resumes a run', async () => {
  await waitForScene(phone.page, 'Home', 20000);
  await tap(phone, await waitForWidget(phone.page, 'HomeCanvas/Settings'));
  await tap(phone, await waitForWidget(phone.page, 'SettingsCanvas/SafeArea/Panel/Controls/Open'));
  await tap(phone, await waitForWidget(phone.page, 'SettingsCanvas/SafeArea/ControlsCard/Card/Jump/Key'));
  await phone.page.waitForTimeout(300);
  await press('j');
  await phone.page.waitForFunction(async () => new Promise((done) => {
    const open = indexedDB.open('wealth-run');
    open.onsuccess = () => {
      const get = open.result.transaction('records').objectStore('records').get('keyJump');
      get.onsuccess = () => {
        open.result.close();
        done(get.result && new TextDecoder().decode(get.result.v) === 'J');
      };
    };
  }), null, { timeout: 5000, polling: 200 });
  await tap(phone, await waitForWidget(phone.page, 'SettingsCanvas/SafeArea/ControlsCard/Card/Done'));
  await tap(phone, await waitForWidget(phone.page, 'SettingsCanvas/SafeArea/Close'));
  await waitWithoutScene(phone.page, 'SettingsScene', 10000);
  await waitForScene(phone.page, 'Home');
  // The space bar is no longer the jump; J is, and it starts the run.
  await press('Space');
  await phone.page.waitForTimeout(1000);
  assert.ok((await scenes(phone.page)).includes('Home'), 'the old key still started a run');
  await press('j');
  await waitWithoutScene(phone.page, 'Home', 10000);
  await phone.page.waitForTimeout(1500);
  await press('p');
  await waitForScene(phone.page, 'Pause', 5000);
  await musicBecomes((m) => m.state === 'suspended', 'the sounds held by the pause');
  await press('p');
  await waitWithoutScene(phone.page, 'Pause', 5000);
  await musicBecomes((m) => m.state === 'running', 'the sounds going on');
});

test('the stored music switch off keeps the game silent', async () => {
  await putRecords(phone.page, { MusicOn: { t: 'i', v: 0 } });
  await phone.page.reload();
  await waitForScene(phone.page, 'Home');
  await phone.page.waitForTimeout(1500);
  const silent = await music(phone.page);
  assert.equal(silent.current, '');
  assert.deepEqual(silent.voices, {});
});

test('the connectivity probe asks the browser, and an offline browser fetches nothing', async () => {
  let configs = 0;
  await phone.context.route(AD_CONFIG, (route) => {
    ++configs;
    route.fulfill({ status: 200, body: '{"frequency":2}', headers: { 'Access-Control-Allow-Origin': '*' } });
  });
  // The browser's word that it is offline, from the start of the page (the protocol's
  // offline network does not reach navigator.onLine of a reloaded page).
  await phone.page.addInitScript(() => {
    if (sessionStorage.getItem('offline') === 'yes')
      Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false, configurable: true });
  });
  try {
    await phone.page.waitForTimeout(3000);
    assert.equal(probes, 0, 'the probe page was fetched');
    await phone.page.evaluate(() => sessionStorage.setItem('offline', 'yes'));
    await phone.context.setOffline(true);
    configs = 0;
    phone.log.length = 0;
    await phone.page.reload();
    await waitForScene(phone.page, 'Home');
    await phone.page.waitForTimeout(1500);
    assert.equal(await phone.page.evaluate(() => navigator.onLine), false);
    assert.equal(configs, 0, 'the ad configuration was fetched while offline');
    assert.ok(phone.log.some((l) => l.includes('Ad configuration download failed: the browser is offline')),
              phone.log.join('\n'));
    assert.ok(!phone.log.some((l) => /Failed to fetch|ERR_|CORS/.test(l)), phone.log.join('\n'));
  } finally {
    await phone.page.evaluate(() => sessionStorage.removeItem('offline'));
    await phone.context.setOffline(false);
    await phone.context.unroute(AD_CONFIG);
  }
});
