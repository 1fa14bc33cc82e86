// Figures of the web build in headless chromium (software WebGL): the download (each file
// and all of them, as served compressed), the time from navigation to the first drawn frame of
// the home screen on a returning visit, and the frame times of a level played by the bot.
//
//   node tests/web/measure.mjs [LEVEL] [WIDTHxHEIGHT@RATIO]     (10, 360x640@3)

import { gzipSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { SITE, openPhone, startSite, waitForScene, waitForWidget, tap } from './phone.mjs';

const level = Number(process.argv[2] || 10);
const [, width, height, ratio] = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/.exec(process.argv[3] || '360x640@3');

const sizes = {};
for (const file of ['index.html', 'runner.js', 'runner.wasm', 'runner.data'])
  sizes[file] = gzipSync(readFileSync(join(SITE, file)), { level: 9 }).length;
const total = Object.values(sizes).reduce((a, b) => a + b, 0);
console.log(JSON.stringify({ downloadBytesGzip: sizes, totalMB: +(total / 1e6).toFixed(2) }));

const site = await startSite();
const phone = await openPhone();
try {
  await phone.page.goto(site.url);
  await tap(phone, await waitForWidget(phone.page, 'ConsentCanvas/Card/Agree', 60000));
  await waitForScene(phone.page, 'Home');
  const home = [];
  for (let i = 0; i < 5; ++i) {
    await phone.page.reload();
    await waitForScene(phone.page, 'Home');
    home.push(await phone.page.evaluate(() => {
      const mark = performance.getEntriesByType('mark').find((m) => /^scenes:.*\bHome\b/.test(m.name));
      const first = performance.getEntriesByType('mark').find((m) => m.name.startsWith('scenes:'));
      return { home: Math.round(mark.startTime), firstFrame: Math.round(first.startTime) };
    }));
  }
  console.log(JSON.stringify({ navigationToFirstFrameMs: home.map((h) => h.firstFrame),
                               navigationToHomeMs: home.map((h) => h.home) }));

  await phone.page.setViewportSize({ width: Number(width), height: Number(height) });
  const cdp = phone.cdp;
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: Number(width), height: Number(height), deviceScaleFactor: Number(ratio), mobile: true,
  });
  await phone.page.goto(`${site.url}?level=${level}&bot`);
  const run = await phone.page.waitForFunction(() => document.getElementById('canvas').dataset.run,
                                               null, { timeout: 900000, polling: 500 });
  console.log(JSON.stringify({ screen: `${width}x${height}@${ratio}`, run: JSON.parse(await run.jsonValue()) }));
} finally {
  await phone.close();
  await site.stop();
}
