// The page as shipped: its first frame (with --bench, first and later
// visits timed, and the frame rate), the screen where it belongs, the sound
// hint before the first key, a quiet console. With --bench it returns
// nothing, the figures printed.
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { out, bench, check, sleep, launchOptions, serve, open, firstFrame, look, kViewerBarLeft, kViewerBarWidth,
  kViewerTrackInset, kViewerTrackTop } = require('../lib');

// The first frame a seek shows on its way: from the End key to the bar's
// marker moved on by a tenth of its track (read off the canvas each paint).
function onTheWay(page) {
  return page.evaluate((left, width, y) => new Promise((resolve) => {
    const ctx = window.Module.SDL2.ctx;
    const marker = () => {
      const d = ctx.getImageData(left, y, width, 1).data;
      let at = -1;
      for (let i = 0; i < width; ++i) if (d[4 * i] === 255 && d[4 * i + 1] === 255 && d[4 * i + 2] === 255) at = i;
      return at;
    };
    const from = marker();
    let t0 = null;
    window.addEventListener('keydown', (e) => { if (e.key === 'End' && t0 === null) t0 = performance.now(); }, true);
    const look = () => {
      if (t0 !== null && marker() > from + width / 10) resolve(Math.round(performance.now() - t0));
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }), kViewerBarLeft + kViewerTrackInset, kViewerBarWidth - 2 * kViewerTrackInset, kViewerTrackTop - 4);
}

// Seeks in the page's viewer over a long recording: End from the start, the
// first right after the page opened (before the snapshots ahead are taken:
// also its first frame on the way) and then once they are, timed from the
// key to the page's mark that the viewer holds at the end (the end's frame
// shown).
async function seeks(page, replay) {
  const held = () => page.evaluate(() => document.documentElement.classList.contains('replay-end'));
  const timeEnd = async () => {
    const t0 = Date.now();
    await page.keyboard.press('End');
    while (!(await held())) await sleep(2);
    return Date.now() - t0;
  };
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), (await page.$('#open')).uploadFile(replay)]);
  await firstFrame(page);
  const way = onTheWay(page);
  await sleep(100);
  const cold = await timeEnd();
  const first = await way;
  await sleep(10000);  // every snapshot taken meanwhile
  const times = [];
  for (let i = 0; i < 15; ++i) {
    await page.keyboard.press('Home');
    while (await held()) await sleep(2);
    await sleep(200);
    times.push(await timeEnd());
  }
  times.sort((x, y) => x - y);
  console.log(`seek to the end of ${path.basename(replay)} in the page, key to the end shown: first thing ${cold} ms ` +
    `(a frame on the way after ${first} ms); ` +
    `with the snapshots taken median ${times[times.length >> 1]} ms, worst ${times[times.length - 1]} ms (15)`);
}

// What the sound's start costs the page's thread: its audio context is made
// after the first picture, before any key; the first key resumes it. The
// longest tasks (the browser reports those of 50 ms or more) and the longest
// gap between painted frames, after the first frame and before the key, and
// in the 2 s after the key.
async function soundStart(page) {
  await page.evaluate(() => {
    window.__paints = [];
    const paint = (t) => { window.__paints.push(t); requestAnimationFrame(paint); };
    requestAnimationFrame(paint);
  });
  await sleep(2000);
  const key = await page.evaluate(() => performance.now());
  await page.keyboard.press('ArrowLeft');  // the sound starts
  await sleep(2000);
  const r = await page.evaluate((key) => {
    const first = window.__firstFrameMs;
    const longest = (from, to) => Math.max(0, ...window.__long.filter(([t]) => t >= from && t < to).map(([, d]) => d));
    const gap = (from, to) => {
      const p = window.__paints.filter((t) => t >= from && t < to);
      return Math.max(0, ...p.slice(1).map((t, i) => t - p[i]));
    };
    return { before: longest(first, key), after: longest(key, key + 2000), gapBefore: gap(first, key),
      gapAfter: gap(key, key + 2000), context: !!(window.Module.SDL2 && window.Module.SDL2.audioContext) };
  }, key);
  const task = (ms) => (ms > 0 ? `${Math.round(ms)} ms` : 'none of 50 ms or more');
  console.log(`the sound's start: audio context made ${r.context ? 'before the first key' : 'never'}; the longest task ` +
    `between the first frame and the first key ${task(r.before)}, the longest gap between painted frames ` +
    `${Math.round(r.gapBefore)} ms; in the 2 s after the key: the longest task ${task(r.after)}, the longest gap ` +
    `${Math.round(r.gapAfter)} ms`);
}

// The floors (KURURIRA_BENCH_FLOORS: name=folder,...): bare SDL2 pages the
// benchmark built with the game's emcc and SDL2, each a first visit in a
// browser of its own, taken in turn with the game's.
async function floorPages() {
  const floors = [];
  for (const floor of (process.env.KURURIRA_BENCH_FLOORS || '').split(',').filter((s) => s !== '')) {
    const [name, dir] = floor.split('=');
    const server = await serve({ name: 'bare', dir });
    floors.push({ name, url: `http://127.0.0.1:${server.address().port}/`, server, cold: [] });
  }
  return floors;
}
async function coldFirstFrame(url, cpuSlowdown = 1) {
  const fresh = await puppeteer.launch(launchOptions);
  const tab = await open(fresh, url, undefined, { cpuSlowdown });
  const ms = Math.round(await firstFrame(tab.page));
  await fresh.close();
  return ms;
}

async function shippedPage(browser, plainUrl) {
  if (bench) {
    // A first visit: a browser of its own, started afresh, nothing cached.
    // Then visits again in that browser (the program's compiled code kept).
    const cold = [], warm = [], slowed = [];
    const floors = await floorPages();
    for (let i = 0; i < 5; ++i) {
      for (const f of floors) f.cold.push(await coldFirstFrame(f.url));
      const fresh = await puppeteer.launch(launchOptions);
      const tab = await open(fresh, plainUrl);
      cold.push(Math.round(await firstFrame(tab.page)));
      for (let j = 0; i === 0 && j < 5; ++j) {
        const again = await open(fresh, plainUrl);
        warm.push(Math.round(await firstFrame(again.page)));
        await again.page.close();
      }
      await fresh.close();
    }
    // As on a mid-range phone: the main thread four times slower.
    for (let i = 0; i < 5; ++i) {
      for (const f of floors) (f.slowed = f.slowed || []).push(await coldFirstFrame(f.url, 4));
      slowed.push(await coldFirstFrame(plainUrl, 4));
    }
    const median = (a) => a.slice().sort((x, y) => x - y)[a.length >> 1];
    console.log(`first frame after opening the page, first visit: ${cold.join(', ')} ms (median ${median(cold)})`);
    console.log(`first frame after opening the page, again: ${warm.join(', ')} ms (median ${median(warm)})`);
    console.log(`first frame after opening the page, first visit, the CPU 4 times slower: ${slowed.join(', ')} ms ` +
      `(median ${median(slowed)})`);
    for (const f of floors) {
      console.log(`first frame of ${f.name}, first visit: ${f.cold.join(', ')} ms (median ${median(f.cold)}): ` +
        `the game takes ${(median(cold) / median(f.cold)).toFixed(2)} times as long; the CPU 4 times slower: ` +
        `${f.slowed.join(', ')} ms (median ${median(f.slowed)}): ${(median(slowed) / median(f.slowed)).toFixed(2)} times`);
      f.server.close();
    }
  }
  const shipped = await open(browser, plainUrl);
  const firstMs = await firstFrame(shipped.page);
  console.log(`first frame ${Math.round(firstMs)} ms after the page was opened`);
  if (bench) {
    const cdp = await shipped.page.createCDPSession();
    await cdp.send('Performance.enable');
    const metric = async () => {
      const m = (await cdp.send('Performance.getMetrics')).metrics;
      return Object.fromEntries(m.map((x) => [x.name, x.value]));
    };
    await soundStart(shipped.page);
    // The game's frames are the recording's lines (one a frame, drawn or
    // not: an unchanged picture is not put on the canvas again).
    const frames = () => shipped.page.evaluate(() => {
      const file = window.kururiraPage.recordingFile();  // the game being kept
      return [window.__frames, new TextDecoder().decode(window.Module.FS.readFile(file)).split('\n').length];
    });
    const a = await metric(), framesA = await frames();
    await sleep(10000);
    const b = await metric(), framesB = await frames();
    const wall = b.Timestamp - a.Timestamp;
    console.log(`frame rate ${((framesB[1] - framesA[1]) / wall).toFixed(1)} frames/s, of which ` +
      `${((framesB[0] - framesA[0]) / wall).toFixed(1)} put on the canvas; page's main thread busy ` +
      `${(100 * (b.TaskDuration - a.TaskDuration) / wall).toFixed(0)} % (script ` +
      `${(100 * (b.ScriptDuration - a.ScriptDuration) / wall).toFixed(0)} %)`);
    if (process.env.KURURIRA_BENCH_REPLAY) await seeks(shipped.page, process.env.KURURIRA_BENCH_REPLAY);
    return;
  }
  const screen = await look(shipped.page, [[580, 20], [600, 290], [100, 100], [490, 370]]);
  check(screen.colours >= 100, `the canvas shows ${screen.colours} colours, not the game's screen`);
  const white = (p) => p.every((v) => v >= 225);
  check(white(screen.at[0]) && white(screen.at[1]), `the score panel is not where it belongs: ${JSON.stringify(screen.at)}`);
  check(!white(screen.at[2]), 'the background left of the well is white');
  check(await shipped.page.$eval('#hint', (e) => !e.hidden), 'no "Press a key to start the sound" before the first key');
  await shipped.page.screenshot({ path: path.join(out, 'web-page.png') });
  await shipped.page.close();
  check(shipped.log.errors.length === 0, `console errors: ${shipped.log.errors.join(' | ')}`);
  return shipped;
}

module.exports = shippedPage;
