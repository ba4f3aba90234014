// The web page in headless Chromium, as a player meets it: served as static
// files, first drawn, played with keys, paused, its settings kept across a
// reload, its recording downloaded and played back, a desktop recording
// dropped on it and played to its end, and nothing said on the console as
// an error. The traced program prints the frame's state on the console
// (tests/window/trace.cpp), so the keys' effects are read, not guessed.
// The game played here is left in OUT_DIR/downloads (as downloaded) and
// OUT_DIR/played.trace (as played), for the desktop program to replay.
//   node drive.js BUILD_DIR OUT_DIR FIXTURE_DIR [--bench]
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const [build, out, fixtures] = process.argv.slice(2);
const bench = process.argv.includes('--bench');
// The picture's geometry, as the build made it from platform/picture.h.
const { kScreenWidth, kScreenHeight, kPanelSize, kWellLeft, kWellWidth } =
  require(path.resolve(build, 'generated', 'picture.js'));

function fail(why) {
  console.error(`web page: ${why}`);
  process.exitCode = 1;
  throw new Error(why);
}
function check(ok, why) {
  if (!ok) fail(why);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const launchOptions = {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--no-default-browser-check'],
};

// A static server of the build folder, as any host would serve it: no
// special headers. /kururira.js is the program named by `program`.
function serve(program) {
  const types = { '.png': 'image/png', '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json' };
  const server = http.createServer((req, res) => {
    let name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'index.html';
    if (name === 'kururira.js') name = `${program.name}.js`;
    const file = path.join(build, name);
    if (!types[path.extname(name)] || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Notes the first frame the canvas shows the game (many colours on one row)
// and counts the frames put on it.
function watchFrames() {
  window.__frames = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.__frames++;
    return put.apply(this, args);
  };
  const look = () => {
    const sdl = window.Module && window.Module.SDL2;
    if (sdl && sdl.ctx) {
      const row = sdl.ctx.getImageData(0, sdl.ctx.canvas.height >> 1, sdl.ctx.canvas.width, 1).data;
      const colours = new Set();
      for (let i = 0; i < row.length; i += 4) colours.add((row[i] << 16) | (row[i + 1] << 8) | row[i + 2]);
      if (colours.size >= 16) {
        window.__firstFrameMs = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// A page in the browser (or a context of it), on a screen of its own: the
// desktop's by default, or a phone's or tablet's with touch.
// A page of the game. Its player has seen the how-to-play card unless
// `seenCard` is false (a settings entry stored only where there is none).
async function open(browser, url, screen = { width: 1280, height: 800 }, { seenCard = true } = {}) {
  const page = await browser.newPage();
  if (seenCard) {
    await page.evaluateOnNewDocument(() => {
      try {
        if (localStorage.getItem('kururira/settings') === null)
          localStorage.setItem('kururira/settings', '# kururira settings\nvolume=100\nmuted=0\nscale=0\nfullscreen=0\nhelp_seen=keys,pad,touch\n');
      } catch (e) { /* a store that refuses: the tests of that say so */ }
    });
  }
  if (screen.hasTouch) {
    await page.emulate({ viewport: screen, userAgent:
      'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36' });
  } else {
    await page.setViewport(screen);
  }
  const log = { errors: [], warnings: [], trace: [], says: [] };
  page.kururiraLog = log;
  page.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'error') log.errors.push(text);
    else if (m.type() === 'warning' || m.type() === 'warn') log.warnings.push(text);
    else if (/^(cursor|ask|answer|help) /.test(text)) log.trace.push(text);
    else log.says.push(text);
  });
  page.on('pageerror', (e) => log.errors.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => log.errors.push(`request failed: ${r.url()}`));
  await page.evaluateOnNewDocument(watchFrames);
  await page.goto(url, { waitUntil: 'load' });
  return { page, log };
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.__firstFrameMs !== undefined, { timeout: 20000 }).catch(async () =>
    fail(`the game never showed on the canvas of ${page.url()}: ${await page.$eval('#status', (e) => e.textContent).catch(() => '?')}` +
      (page.kururiraLog ? ` (console: ${[...page.kururiraLog.errors, ...page.kururiraLog.says, ...page.kururiraLog.trace.map((t) => t.slice(0, 60))].slice(-8).join(' | ')})` : '')));
  return page.evaluate(() => window.__firstFrameMs);
}

// The canvas' pixels at given points, and how many colours it shows.
async function look(page, points) {
  return page.evaluate((points) => {
    const ctx = window.Module.SDL2.ctx;
    const all = ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height).data;
    const colours = new Set();
    for (let i = 0; i < all.length; i += 16) colours.add((all[i] << 16) | (all[i + 1] << 8) | all[i + 2]);
    const at = points.map(([x, y]) => Array.from(all.slice((y * ctx.canvas.width + x) * 4, (y * ctx.canvas.width + x) * 4 + 3)));
    return { colours: colours.size, at };
  }, points);
}

// Pixels that differ between now and `before` in a rectangle of the canvas.
async function grab(page, x, y, w, h) {
  return page.evaluate((x, y, w, h) => Array.from(window.Module.SDL2.ctx.getImageData(x, y, w, h).data), x, y, w, h);
}
function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
  return n;
}

function parse(line) {
  const m = /^cursor (\d+) (\d+) score (\d+) level \d+ state (\d+) rise (\d+) rows (.*)$/.exec(line);
  return m && { column: +m[1], row: +m[2], score: +m[3], state: +m[4], rise: +m[5], rows: m[6].split('/').reverse() };
}
async function traceAfter(log, count, what, test, ms = 5000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(20)) {
    const found = log.trace.slice(count).map(parse).find((s) => s && test(s));
    if (found) return found;
  }
  fail(`${what}: no such frame in ${ms} ms (last: ${log.trace[log.trace.length - 1]})`);
}
const last = (log) => parse(log.trace[log.trace.length - 1]);

// A key pressed as a player presses it: down for a few frames, and up for a
// few before the next (the game sees a key's state once a frame).
async function press(page, key) {
  await page.keyboard.press(key, { delay: 60 });
  await sleep(60);
}

async function until(what, test, ms = 5000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) if (await test()) return;
  fail(`${what} (waited ${ms} ms)`);
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const downloads = path.join(out, 'downloads');
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  // Everything a first visit fetches (the service worker keeps all of it),
  // gzipped as servers send it: at most 1.5 MB.
  const firstVisit = ['index.html', 'kururira.js', 'kururira.wasm', 'kururira.data', 'manifest.webmanifest', 'sw.js',
    'icon.png', 'icon-192.png', 'icon-512.png'];
  const gzipped = firstVisit.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(build, f)), { level: 9 }).length, 0);
  console.log(`a first visit fetches ${(gzipped / 1e6).toFixed(2)} MB gzipped`);
  check(gzipped <= 1.5e6, `a first visit fetches ${gzipped} bytes gzipped (1.5 MB allowed)`);
  const browser = await puppeteer.launch(launchOptions);
  const servers = [];
  try {
    // The page as shipped: first frame, the screen, a quiet console.
    const plain = await serve({ name: 'kururira' });
    servers.push(plain);
    const plainUrl = `http://127.0.0.1:${plain.address().port}/`;
    if (bench) {
      // A first visit: a browser of its own, started afresh, nothing cached.
      // Then visits again in that browser (the program's compiled code kept).
      const cold = [], warm = [];
      for (let i = 0; i < 5; ++i) {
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
      const median = (a) => a.slice().sort((x, y) => x - y)[a.length >> 1];
      console.log(`first frame after opening the page, first visit: ${cold.join(', ')} ms (median ${median(cold)})`);
      console.log(`first frame after opening the page, again: ${warm.join(', ')} ms (median ${median(warm)})`);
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
      await shipped.page.keyboard.press('ArrowLeft');  // the sound starts
      // The game's frames are the recording's lines (one a frame, drawn or
      // not: an unchanged picture is not put on the canvas again).
      const frames = () => shipped.page.evaluate(() => {
        const FS = window.Module.FS;
        const part = FS.readdir('/recordings').find((n) => n.startsWith('game.replay.part-'));
        return [window.__frames, new TextDecoder().decode(FS.readFile(`/recordings/${part}`)).split('\n').length];
      });
      const a = await metric(), framesA = await frames();
      await sleep(10000);
      const b = await metric(), framesB = await frames();
      const wall = b.Timestamp - a.Timestamp;
      console.log(`frame rate ${((framesB[1] - framesA[1]) / wall).toFixed(1)} frames/s, of which ` +
        `${((framesB[0] - framesA[0]) / wall).toFixed(1)} put on the canvas; page's main thread busy ` +
        `${(100 * (b.TaskDuration - a.TaskDuration) / wall).toFixed(0)} % (script ` +
        `${(100 * (b.ScriptDuration - a.ScriptDuration) / wall).toFixed(0)} %)`);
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

    // The traced program, played with keys.
    const traced = await serve({ name: 'kururira_traced' });
    servers.push(traced);
    const url = `http://127.0.0.1:${traced.address().port}/`;
    const { page, log } = await open(browser, url);
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    await firstFrame(page);
    await traceAfter(log, 0, 'the first frame', () => true);
    let before = last(log);
    let n = log.trace.length;
    await press(page, 'ArrowRight');
    await traceAfter(log, n, 'ArrowRight moves the cursor', (s) => s.column === before.column + 1 && s.row === before.row);
    check(await page.$eval('#hint', (e) => e.hidden), 'the sound hint stays after the first key');
    check(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0), 'the arrow key scrolled the page');
    // A swap: the two panels under the cursor change places. The cursor is
    // first moved along its row to a pair of different panels. (The cursor's
    // row r frames the board's row r + 1: rows[r] here.)
    // Lines found on the fresh board clear, and what stood on them falls, in
    // the frame of the swap: the pair is looked for on a board with nothing
    // waiting, standing on panels.
    for (let tries = 0; ; ++tries) {
      await until('a board with nothing to clear', async () => !/\*/.test(log.trace[log.trace.length - 1] || '*'), 15000);
      before = last(log);
      const row = before.rows[before.row], below = before.rows[before.row - 1];
      const pair = [0, 1, 2, 3, 4].find((c) => row[c] !== row[c + 1] && row[c] !== '.' && row[c + 1] !== '.' &&
        below[c] !== '.' && below[c + 1] !== '.');
      if (pair === before.column) break;
      check(tries < 8, `no pair of different panels found to swap (${before.rows.join('/')})`);
      n = log.trace.length;
      await press(page, pair === undefined ? 'ArrowDown' : pair < before.column ? 'ArrowLeft' : 'ArrowRight');
      await traceAfter(log, n, 'the cursor moves', (s) => s.column !== before.column || s.row !== before.row);
    }
    const well = await grab(page, kWellLeft, 0, kWellWidth, kScreenHeight);
    n = log.trace.length;
    const was = before.rows[before.row];
    await press(page, 'a');
    await traceAfter(log, n, '"a" swaps the panels under the cursor', (s) => {
      const row = s.rows[before.row];
      return row[before.column] === was[before.column + 1] && row[before.column + 1] === was[before.column];
    });
    await sleep(100);
    check(differing(well, await grab(page, kWellLeft, 0, kWellWidth, kScreenHeight)) > 200, 'the swap changed no pixels in the well');

    // P pauses: no frame changes for a second, the screen shows the pause.
    await press(page, 'p');
    await sleep(300);
    n = log.trace.length;
    const paused = await grab(page, 0, 0, kScreenWidth, kScreenHeight);
    await sleep(1500);
    check(log.trace.length === n, 'the game went on while paused');
    check(differing(paused, await grab(page, 0, 0, kScreenWidth, kScreenHeight)) === 0, 'the picture changed while paused');
    await press(page, 'p');
    await traceAfter(log, n, 'P resumes the game', () => true, 5000);

    // A tab put behind another holds the game as a minimised window does;
    // both tabs say that the game is open twice.
    const other = await browser.newPage();
    await other.goto(url, { waitUntil: 'load' });
    await other.bringToFront();
    await until('the game tab is hidden', () => page.evaluate(() => document.visibilityState === 'hidden'));
    await sleep(300);
    n = log.trace.length;
    await sleep(1500);
    check(log.trace.length === n, 'the game went on in a hidden tab');
    check(/another tab/.test(await page.$eval('#status', (e) => e.textContent)), 'the first tab is not told of the second');
    check(/another tab/.test(await other.$eval('#status', (e) => e.textContent)), 'the second tab is not told of the first');
    await other.close({ runBeforeUnload: true });
    await page.bringToFront();
    await traceAfter(log, n, 'the shown tab plays on', () => true);
    await until('the other tab\'s note goes when it closes', () =>
      page.$eval('#status', (e) => !/another tab/.test(e.textContent)));

    // F11 fills the screen with the page's picture, and comes back.
    await press(page, 'F11');
    await until('F11 goes fullscreen', () => page.evaluate(() => document.fullscreenElement !== null));
    await press(page, 'F11');
    await until('F11 leaves fullscreen', () => page.evaluate(() => document.fullscreenElement === null));

    // The volume is kept in the browser's storage, and read back next time.
    await press(page, 'Minus');
    await until('the volume is kept in the browser', () =>
      page.evaluate(() => /volume=90/.test(localStorage.getItem('kururira/settings') || '')));

    // R hands over the game so far; Backspace ends it.
    await press(page, 'r');
    await until(`R downloads the recording (the page says: ${await page.$eval('#status', (e) => e.textContent)})`, () =>
      fs.readdirSync(downloads).some((f) => /^kururira-.*\.replay$/.test(f)));
    const playedTrace = log.trace.slice();
    fs.writeFileSync(path.join(out, 'played.trace'), playedTrace.join('\n') + '\n');
    await press(page, 'Backspace');
    await until('Backspace ends the game', () => page.$eval('#ended', (e) => !e.hidden));
    check(await page.$eval('#ended', (e) => e.textContent) === 'Game ended - press Enter to play again',
      'the end text');
    await page.screenshot({ path: path.join(out, 'web-ended.png') });

    // Enter plays again, with the kept volume.
    log.trace.length = 0;
    await press(page, 'Enter');
    await firstFrame(page);
    await press(page, 'Minus');
    await until('the kept volume is read at the next start', () =>
      page.evaluate(() => /volume=80/.test(localStorage.getItem('kururira/settings') || '')));

    // At scale 2 (a larger browser window), the stack raised to the top: the
    // question is drawn in the canvas, and a click on No, mapped from the
    // page's pixels to the picture's, answers it and ends the game.
    await page.setViewport({ width: 1600, height: 1500 });
    await until('the canvas is shown at twice its size', () =>
      page.$eval('#canvas', (c) => c.getBoundingClientRect().width === 1440 && c.style.imageRendering === 'pixelated'));
    // A raise can line panels up and clear them, and waits while they are
    // erased: Q until the question comes, for as long as that may take.
    const asked = () => log.trace.some((l) => l.startsWith('ask '));
    let raises = 0;
    for (const end = Date.now() + 60000; !asked() && Date.now() < end; ++raises) await press(page, 'q');
    await until(`the stack tops out and the question is asked (${raises} raises)`, asked);
    console.log(`the stack topped out after ${raises} raises`);
    await sleep(600);  // clicks at once are the play's, not an answer
    await page.screenshot({ path: path.join(out, 'web-question.png') });
    const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.x, r.y]; });
    await page.mouse.click(box[0] + 2 * 432, box[1] + 2 * 372);  // the middle of No
    await until('a click on No answers the question', () => log.trace.includes('answer no'));
    await until('No ends the game', () => page.$eval('#ended', (e) => !e.hidden));
    await page.setViewport({ width: 1280, height: 800 });

    // The downloaded recording plays back in the page as it was played.
    await sleep(500);  // the download has its whole name
    const download = path.join(downloads, fs.readdirSync(downloads).find((f) => /\.replay$/.test(f)));
    check(/^kururira-replay [0-9]+ /.test(fs.readFileSync(download, 'latin1')), 'the download is not a recording');
    const replayOf = async (file) => {
      log.trace.length = 0;
      log.says.length = 0;
      const input = await page.$('#open');
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), input.uploadFile(file)]);
      await until('the replay plays to its end', () => page.$eval('#ended', (e) => !e.hidden), 60000);
      check(!(await page.$eval('#status', (e) => /status/.test(e.textContent))),
        `the replay ended badly: ${await page.$eval('#status', (e) => e.textContent)} ${log.warnings.join(' | ')}`);
      return log.trace.slice();
    };
    const replayed = await replayOf(download);
    check(replayed.length > 10 && replayed.every((l, i) => l === playedTrace[i]),
      `the downloaded recording replays otherwise than it was played (${replayed.length} frames)`);

    // A game recorded by the desktop program plays back the same, frame by frame.
    const desktop = await replayOf(path.join(fixtures, 'desktop.replay'));
    const expected = fs.readFileSync(path.join(fixtures, 'desktop.trace'), 'utf8').trim().split('\n');
    const at = expected.findIndex((l, i) => l !== desktop[i]);
    check(desktop.length === expected.length && at < 0,
      `the desktop recording replays otherwise (frame ${at}: ${desktop[at]} instead of ${expected[at]})`);
    await page.screenshot({ path: path.join(out, 'web-replayed.png') });

    // A file that is not a replay: the reader's message, on the page.
    const broken = path.join(out, 'broken.replay');
    fs.writeFileSync(broken, 'kururira-replay 1 1.0.0\nt16,0 +9\nnot a frame\n');
    log.trace.length = 0;
    const input = await page.$('#open');
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), input.uploadFile(broken)]);
    await until('a broken replay ends the game', () => page.$eval('#ended', (e) => !e.hidden), 20000);
    const told = await page.$eval('#status', (e) => e.textContent);
    check(/^kururira: cannot replay "broken\.replay": line 3/.test(told), `a broken replay is told as "${told}"`);

    // A replay that stops matching part way (a digest changed): the page says
    // where and why, as for a file refused at once, not that all went well.
    const text = fs.readFileSync(path.join(fixtures, 'desktop.replay'), 'latin1').split('\n');
    const changed = text.findIndex((l, i) => i > 100 && / #[0-9a-f]{16}/.test(l));
    check(changed > 0, 'no digest part way through the desktop recording');
    text[changed] = text[changed].replace(/ #[0-9a-f]{16}/, ' #0123456789abcdef');
    const mismatch = path.join(out, 'mismatch.replay');
    fs.writeFileSync(mismatch, text.join('\n'), 'latin1');
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), (await page.$('#open')).uploadFile(mismatch)]);
    await until('a replay that stops matching ends the game', () => page.$eval('#ended', (e) => !e.hidden), 60000);
    const stopped = await page.$eval('#status', (e) => e.textContent);
    check(/^kururira: replay "mismatch\.replay": frame \d+: the game's state differs/.test(stopped),
      `a replay that stops matching part way is told as "${stopped}"`);

    // A recording whose first typed "a" is made a "q": the raise draws a row
    // that was never recorded, and the replay stops there, never hangs.
    const golden = fs.readFileSync(path.join(fixtures, '..', 'replays', 'long.replay'), 'latin1');
    const drifted = path.join(out, 'drifted.replay');
    fs.writeFileSync(drifted, golden.replace(' c97', ' c113'), 'latin1');
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), (await page.$('#open')).uploadFile(drifted)]);
    await until('a replay that runs out of draws ends the game', () => page.$eval('#ended', (e) => !e.hidden), 20000);
    const dry = await page.$eval('#status', (e) => e.textContent);
    check(/^kururira: replay "drifted\.replay": frame \d+: the game drew more random numbers than recorded/.test(dry),
      `a replay that runs out of draws is told as "${dry}"`);

    // The game downloaded part way is an unfinished game's recording (no
    // end, a .part- name): it plays as far as it goes, and the page says
    // what it was at its end.
    check(download.includes('.part-'), `the game so far is downloaded as ${download}`);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), (await page.$('#open')).uploadFile(download)]);
    await until('an unfinished recording plays to its end', () => page.$eval('#ended', (e) => !e.hidden), 60000);
    const notice = await page.$eval('#status', (e) => e.textContent);
    check(notice.includes(`"${path.basename(download)}": an unfinished recording, played as far as it goes`),
      `an unfinished recording's end is told as "${notice}"`);

    check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
    await howToPlay(browser, url);
    await playByTouch(browser, url, plainUrl);
    await offlineCopy(browser, firstVisit.filter((f) => f !== 'sw.js'));
    await startFailures(browser, firstVisit.filter((f) => f !== 'sw.js'));
    await storageFaults(browser, url);
    const said = log.warnings.concat(shipped.log.warnings);
    if (said.length > 0) console.log(`the program said: ${[...new Set(said)].join(' | ')}`);
    console.log('web page: all checks passed');
  } finally {
    await browser.close();
    servers.forEach((s) => s.close());
  }
}

// The page under what browsers and players do to it: damaged settings,
// several tabs changing settings at once, a full store, replays that are not
// what they claim, a full session store, a burst of 10,000 keys, a tab hidden
// at the question. Each case: the game plays or the page says why, and
// nothing stored is torn.
async function storageFaults(browser, url) {
  const key = 'kururira/settings';
  const storedText = (page) => page.evaluate((k) => localStorage.getItem(k), key);
  const status = (page) => page.$eval('#status', (e) => e.textContent);
  const first = await open(browser, url);
  await firstFrame(first.page);

  // Damaged settings in the store: the game starts on the defaults, and the
  // next change stores a whole file of its own.
  const damaged = [['garbage', 'volume=loud\nmuted=perhaps\n\u0000\u00ff'],
    ['binary', String.fromCharCode(...Array.from({ length: 4096 }, (_, i) => (i * 7919) & 0xff))],
    ['5 MB', 'volume=90\n' + 'x'.repeat(4900000)]];  // as much as the store takes
  for (const [name, text] of damaged) {
    await first.page.evaluate((k, t) => { localStorage.clear(); localStorage.setItem(k, t); }, key, text);
    const n = first.log.trace.length;
    await first.page.reload({ waitUntil: 'load' });
    // Nothing says the card was seen: it comes first (over the first frame).
    await until(`the card over ${name} settings`, () => first.log.trace.slice(n).includes('help up'), 20000);
    await press(first.page, 'Enter');
    await until('the card put away', () => first.log.trace.slice(n).includes('help away'));
    await press(first.page, 'Minus');
    await until(`settings stored over ${name} ones`, async () =>
      /^# kururira settings\nvolume=90\nmuted=0\nscale=0\nfullscreen=0\nhelp_seen=keys\n$/.test(await storedText(first.page) || ''));
  }

  // Three tabs change settings at once: each change is kept, the last one
  // for a setting two of them changed; the stored text is always whole.
  await first.page.evaluate(() => localStorage.clear());
  await first.page.reload({ waitUntil: 'load' });
  const tabs = [first, await open(browser, url), await open(browser, url)];
  for (const t of tabs) {
    await t.page.bringToFront();
    await firstFrame(t.page);
  }
  const changes = [[0, ['Minus'], /volume=90/], [1, ['m'], /volume=90\nmuted=1/], [2, ['Minus', 'Minus'], /volume=80\nmuted=1/]];
  for (const [i, keys, wanted] of changes) {
    await tabs[i].page.bringToFront();
    for (const k of keys) await press(tabs[i].page, k);
    await until(`tab ${i}'s change is kept beside the others' (stored: ${JSON.stringify(await storedText(first.page))})`,
      async () => wanted.test(await storedText(first.page) || ''));
  }
  const whole = await storedText(first.page);
  check(whole === '# kururira settings\nvolume=80\nmuted=1\nscale=0\nfullscreen=0\nhelp_seen=keys,pad,touch\n',
    `the stored settings: ${JSON.stringify(whole)}`);

  // A full store: the page says once that settings will not be kept, and
  // the game plays on.
  const page = tabs[2].page;
  await page.bringToFront();
  // Filled to the last character, with the settings' own entry gone (a
  // value replaced by one no longer would still fit).
  await page.evaluate((k) => {
    localStorage.removeItem(k);
    let n = 0;
    for (let size = 1 << 20; size >= 1; size >>= 2) {
      for (;;) {
        try { localStorage.setItem(`filler/${n++}`, 'x'.repeat(size)); } catch (e) { break; }
      }
    }
  }, key);
  await press(page, 'Minus');
  await until('a full store is said on the page', async () => /will not be kept/.test(await status(page)));
  check(await storedText(page) === null, 'settings were stored in a full store');
  await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('filler/')).forEach((k) => localStorage.removeItem(k)));
  for (const t of tabs.slice(1)) await t.page.close();

  // Replays chosen that are not what they claim: each is refused with the
  // reason on the page (too large ones before the page reloads), never a
  // crash or a console error.
  const replays = [['empty', Buffer.alloc(0), /empty|not a replay|cannot replay/],
    ['binary', Buffer.from(Array.from({ length: 5000 }, (_, i) => (i * 31) & 0xff)), /cannot replay/],
    ['truncated', fs.readFileSync(path.join(fixtures, 'desktop.replay')).subarray(0, 3000), /cut short|cannot replay/],
    ['future', Buffer.from('kururira-replay 99 9.0.0\nt16,0 +9\n'), /cannot replay/],
    ['huge', Buffer.alloc(50 << 20, 0x41), /too large to be a replay/]];
  await first.page.bringToFront();
  for (const [name, bytes, wanted] of replays) {
    const file = path.join(out, `${name}.replay`);
    fs.writeFileSync(file, bytes);
    await first.page.reload({ waitUntil: 'load' });
    await firstFrame(first.page);
    const input = await first.page.$('#open');
    if (name === 'huge') {
      await input.uploadFile(file);
      await until(`a ${name} replay is refused on the page`, async () => wanted.test(await status(first.page)));
      continue;
    }
    await Promise.all([first.page.waitForNavigation({ waitUntil: 'load' }), input.uploadFile(file)]);
    await until(`a ${name} replay ends the game`, () => first.page.$eval('#ended', (e) => !e.hidden), 20000);
    const told = await status(first.page);
    check(wanted.test(told), `a ${name} replay is told as "${told}"`);
    fs.rmSync(file);
  }

  // A full session store: a chosen replay is refused with the reason, and
  // the game goes on.
  await first.page.reload({ waitUntil: 'load' });
  await firstFrame(first.page);
  await first.page.evaluate(() => {
    let n = 0;
    for (let size = 1 << 20; size >= 1; size >>= 2) {
      for (;;) {
        try { sessionStorage.setItem(`filler/${n++}`, 'x'.repeat(size)); } catch (e) { break; }
      }
    }
  });
  await (await first.page.$('#open')).uploadFile(path.join(fixtures, 'desktop.replay'));
  await until('a replay the session store cannot keep is refused on the page', async () =>
    /refused to keep the replay/.test(await status(first.page)));
  let n = first.log.trace.length;
  await traceAfter(first.log, n, 'the game goes on after a refused replay', () => true);
  await first.page.evaluate(() => sessionStorage.clear());

  // A burst of 10,000 key events in one go: the game takes them and plays on.
  n = first.log.trace.length;
  await first.page.evaluate(() => {
    const keys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'a'];
    for (let i = 0; i < 10000; ++i) {
      const key = keys[i % keys.length];
      const code = key.length === 1 ? 'KeyA' : key;
      const keyCode = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, a: 65 }[key];
      for (const type of ['keydown', 'keypress', 'keyup']) {
        const e = new KeyboardEvent(type, { key, code, bubbles: true });
        // The legacy codes SDL reads are not taken from the event's options.
        const legacy = type === 'keypress' ? 97 : keyCode;
        Object.defineProperty(e, 'keyCode', { get: () => legacy });
        Object.defineProperty(e, 'which', { get: () => legacy });
        Object.defineProperty(e, 'charCode', { get: () => (type === 'keypress' ? 97 : 0) });
        window.dispatchEvent(e);
      }
    }
  });
  await traceAfter(first.log, n, 'the game plays on after a burst of 10,000 keys', () => true);
  n = first.log.trace.length;
  await traceAfter(first.log, n, 'and keeps playing', () => true);

  // A tab hidden at the question holds it; shown again, the question is
  // answered as ever.
  first.log.trace.length = 0;
  const asked = () => first.log.trace.some((l) => l.startsWith('ask '));
  for (const end = Date.now() + 60000; !asked() && Date.now() < end;) await press(first.page, 'q');
  await until('the stack tops out and the question is asked', asked);
  await sleep(600);
  const cover = await browser.newPage();
  await cover.goto('about:blank');
  await cover.bringToFront();
  await until('the game tab is hidden at the question', () =>
    first.page.evaluate(() => document.visibilityState === 'hidden'));
  await sleep(1500);
  check(!first.log.trace.includes('answer no') && !first.log.trace.includes('answer yes'),
    'the question was answered while the tab was hidden');
  await cover.close();
  await first.page.bringToFront();
  await sleep(300);
  await press(first.page, 'n');
  await until('the question is answered once the tab is shown again', () => first.log.trace.includes('answer no'));
  await until('No ends the game', () => first.page.$eval('#ended', (e) => !e.hidden));

  check(first.log.errors.length === 0, `console errors in the storage cases: ${first.log.errors.join(' | ')}`);
  await first.page.close();
}

// How to play: a first visit shows the card over a held game, of the
// keyboard on a desktop and of touch on a phone; a key or a tap puts it
// away, and the next visit plays at once; F1 and the "?" button show it
// again.
async function howToPlay(browser, url) {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  for (const [device, screen] of [['keys', undefined], ['touch', phone]]) {
    const context = await browser.createBrowserContext();
    const { page, log } = await open(context, url, screen, { seenCard: false });
    await page.bringToFront();
    // Over the first frame, which it hides: waited for in the trace.
    await until(`the card on a first visit (${device})`, () => log.trace.includes('help up'), 20000);
    const n = log.trace.length;
    await sleep(1500);
    check(log.trace.length === n, `the game moved under the card (${device}): ${log.trace.slice(n).join(' | ')}`);
    await page.screenshot({ path: path.join(out, `web-card-${device}.png`) });
    if (device === 'touch') await tap(page, await centre(page, '#canvas'));
    else await press(page, 'Enter');
    await until(`the card put away (${device})`, () => log.trace.includes('help away'));
    await until(`the game going on after the card (${device})`, () => log.trace.length > n + 2);
    const stored = await page.evaluate(() => localStorage.getItem('kururira/settings') || '');
    check(stored.includes(`help_seen=${device}\n`), `the card's being seen was not kept (${device}): ${JSON.stringify(stored)}`);
    if (device === 'keys') {
      // Seen: the next visit plays at once; asked for, the card comes again.
      const again = log.trace.length;
      await page.reload({ waitUntil: 'load' });
      await firstFrame(page);
      await until('the second visit plays', () => log.trace.slice(again).filter((t) => t.startsWith('cursor')).length > 3);
      check(!log.trace.slice(again).includes('help up'), 'the card came on a second visit');
      for (const how of ['F1', '?']) {
        const m = log.trace.length;
        if (how === 'F1') await press(page, 'F1');
        else await page.click('#help');
        await until(`${how} shows the card`, () => log.trace.slice(m).includes('help up'));
        await press(page, 'Enter');
        await until(`the card put away after ${how}`, () => log.trace.slice(m).includes('help away'));
      }
    }
    check(log.errors.length === 0, `console errors with the card (${device}): ${log.errors.join(' | ')}`);
    await context.close();
  }
}

// Where the middle of the panel at (column, board row) is on the page now.
async function panelAt(page, state, column, row) {
  const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return [b.x, b.y, b.width / c.width]; });
  const half = kPanelSize / 2;
  return [r[0] + (kWellLeft + kPanelSize * column + half) * r[2],
    r[1] + (kScreenHeight - state.rise - (row - 1) * kPanelSize + half) * r[2]];
}
async function centre(page, selector) {
  return page.$eval(selector, (e) => { const b = e.getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]; });
}
// A finger from one point to another in steps, as a drag.
async function drag(page, from, to, steps = 6) {
  await page.touchscreen.touchStart(from[0], from[1]);
  await sleep(40);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
    await sleep(25);
  }
  await page.touchscreen.touchEnd();
  await sleep(60);
}
async function tap(page, at) {
  await page.touchscreen.touchStart(at[0], at[1]);
  await sleep(60);
  await page.touchscreen.touchEnd();
  await sleep(60);
}
// A board with nothing waiting to clear, and the first pair of two different
// panels at or after column `from` in board row 3 (else 2, 4 or 1: the
// stack is new each game, and a row may hold none). The trace's
// rows[r - 1] is board row r.
async function quietPair(log, from) {
  await until('a board with nothing to clear', async () => !/\*/.test(log.trace[log.trace.length - 1] || '*'), 15000);
  const s = last(log);
  for (const row of [3, 2, 4, 1]) {
    const r = s.rows[row - 1];
    for (const c of [...Array(5).keys()].map((k) => (k + from) % 5))
      if (r[c] !== r[c + 1] && r[c] !== '.' && r[c + 1] !== '.') return { s, c, was: r, row };
  }
  fail(`no two different panels side by side in rows 1 to 4: ${s.rows.slice(0, 4).join('/')}`);
}

// Every control a finger can see is at least 44 CSS pixels in its smaller
// dimension: the buttons, the file label, and the question's answers, whose
// hit area (the picture's 170 x 84 pixels) is larger than the buttons drawn.
async function touchTargets(page, where) {
  const small = await page.evaluate(() => [...document.querySelectorAll('button, label.button')]
    .map((e) => [e.id || e.getAttribute('for'), e.getBoundingClientRect()])
    .filter(([, b]) => b.width > 0 && b.height > 0 && Math.min(b.width, b.height) < 44)
    .map(([id, b]) => `${id} ${b.width.toFixed(0)} x ${b.height.toFixed(0)}`));
  check(small.length === 0, `touch targets under 44 CSS pixels ${where}: ${small.join(', ')}`);
  const scale = await page.$eval('#canvas', (c) => c.getBoundingClientRect().width / c.width);
  check(84 * scale >= 44, `the question's answers ${(84 * scale).toFixed(0)} CSS pixels high ${where}`);
}

// The game by finger: on a phone held upright (390 x 844 at three device
// pixels a CSS pixel), a drag swaps, a three-column drag swaps three times, a
// tap moves the cursor, the pad's buttons raise and pause, a swipe moves the
// page nowhere, a tap answers the question, and the game so played is
// downloaded for the Linux program to replay. The page fits a tablet too,
// installs, and starts again with the network off.
async function playByTouch(browser, url, plainUrl) {
  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const context = await browser.createBrowserContext();
  const touchDownloads = path.join(out, 'touch-downloads');
  fs.rmSync(touchDownloads, { recursive: true, force: true });
  fs.mkdirSync(touchDownloads, { recursive: true });
  const { page, log } = await open(context, url, phone);
  await page.bringToFront();  // the page in front plays; one behind is held
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: touchDownloads, browserContextId: context.id });
  await firstFrame(page);
  await traceAfter(log, 0, 'the first frame on the phone', () => true);
  check(await page.$eval('#hint', (e) => e.textContent) === 'Tap or press a key to start the sound', 'the phone\'s sound hint');
  const panel = (await page.$eval('#canvas', (c) => c.getBoundingClientRect().width / c.width)) * kPanelSize;
  console.log(`phone held upright: panels ${panel.toFixed(1)} CSS pixels wide`);
  check(panel >= 28, `panels ${panel.toFixed(1)} CSS pixels wide on a phone held upright (28 wanted)`);
  check(await page.$eval('#canvas', (c) => c.style.imageRendering === 'pixelated'), 'blurred panels on the phone');
  // The pad is under the game, not over the well or the score.
  const boxes = await page.evaluate(() => ['#view', '#raise', '#pause'].map((s) => {
    const b = document.querySelector(s).getBoundingClientRect();
    return [b.x, b.y, b.width, b.height];
  }));
  check(boxes[1][2] > 0 && boxes[2][2] > 0, 'no raise or pause button on the phone');
  check(boxes[1][1] >= boxes[0][1] + boxes[0][3] && boxes[2][1] >= boxes[0][1] + boxes[0][3], `the pad overlaps the game: ${JSON.stringify(boxes)}`);
  check(boxes[1][1] + boxes[1][3] <= 844, 'the raise button is off the screen');
  await touchTargets(page, 'on a phone held upright');
  await page.screenshot({ path: path.join(out, 'web-phone.png') });

  // A tap on a panel: the cursor stands on it (the last column's, on it and
  // the one before), nothing swaps.
  let s = last(log);
  let n = log.trace.length;
  await tap(page, await panelAt(page, s, 5, 4));
  await traceAfter(log, n, 'a tap on a panel puts the cursor there', (t) => t.column === 4 && t.row === 3);
  check(!(await page.$eval('#hint', (e) => !e.hidden)), 'the first tap leaves the sound hint');

  // A drag of one column swaps the two panels, in the picture too.
  let { s: at, c, was, row } = await quietPair(log, 0);
  const well = await grab(page, kWellLeft, 0, kWellWidth, kScreenHeight);
  n = log.trace.length;
  let from = await panelAt(page, at, c, row);
  await drag(page, from, await panelAt(page, at, c + 1, row));
  await traceAfter(log, n, `a drag swaps the panels (row ${row}: ${was}, column ${c})`, (t) =>
    t.rows[row - 1][c] === was[c + 1] && t.rows[row - 1][c + 1] === was[c]);
  await sleep(100);
  check(differing(well, await grab(page, kWellLeft, 0, kWellWidth, kScreenHeight)) > 200, 'the drag changed no pixels in the well');

  // Three columns: the panel goes three places along, the others one back.
  let three = null;
  for (let tries = 0; !three && tries < 5; ++tries) {
    ({ s: at, c, was, row } = await quietPair(log, 0));
    const start = Math.min(c, 2);
    const want = was.slice(0, start) + was.slice(start + 1, start + 4) + was[start] + was.slice(start + 4);
    if (want === was) continue;
    n = log.trace.length;
    await drag(page, await panelAt(page, at, start, row), await panelAt(page, at, start + 3, row), 9);
    for (const end = Date.now() + 2000; !three && Date.now() < end; await sleep(50))
      three = log.trace.slice(n).map(parse).find((t) => t && t.rows[row - 1] === want);
  }
  check(three, 'a three-column drag never moved the panel three places');

  // A swap follows the finger's travel, not where in the panel it landed:
  // from near a panel's left edge, its middle or near its right edge
  // (picture pixels from its middle), a slide of 3 px to two panels carries
  // it 0, 1 or 2 places. Clear of the thresholds (half a panel, one and a
  // half), which a CSS pixel's rounding could tip.
  const travels = [[-17, 3, 0], [17, 6, 0], [0, 12, 0], [-17, 24, 1], [0, 30, 1], [17, 24, 1], [17, 45, 1],
    [-17, 64, 2], [0, 80, 2]];
  for (const [offset, travel, places] of travels) {
    let seen = null, was = '', start = 0;
    for (let tries = 0; seen === null && tries < 5; ++tries) {
      // A run of panels (no gap a panel would fall into) that the drag changes.
      ({ s: at } = await quietPair(log, tries));
      const span = Math.max(places, 1);
      const choice = [3, 2, 4, 1].flatMap((r) => [...Array(6 - span).keys()].map((k) => [r, (k + tries) % (6 - span)]))
        .find(([r, k]) => !at.rows[r - 1].slice(k, k + span + 1).includes('.') && at.rows[r - 1][k] !== at.rows[r - 1][k + 1]);
      if (!choice) continue;
      [row, start] = choice;
      was = at.rows[row - 1];
      // The panel moved `places` along, the ones it passed one back.
      const want = was.slice(0, start) + was.slice(start + 1, start + 1 + places) + was[start] + was.slice(start + 1 + places);
      const moved = was.slice(0, start) + was[start + 1] + was[start] + was.slice(start + 2);  // one place
      const scale = (await panelAt(page, at, 1, row))[0] - (await panelAt(page, at, 0, row))[0];
      const p = await panelAt(page, at, start, row);
      p[0] += offset * scale / kPanelSize;
      n = log.trace.length;
      await drag(page, p, [p[0] + travel * scale / kPanelSize, p[1]], 4);
      await sleep(200);
      const after = log.trace.slice(n).map(parse).filter((t) => t);
      if (places === 0) seen = after.some((t) => t.rows[row - 1] === moved) ? 'swapped' : 'stayed';
      else if (after.some((t) => t.rows[row - 1] === want)) seen = `${places} places`;
      else if (after.some((t) => /\*/.test(t.rows.join('')))) continue;  // a line cleared meanwhile: again
      else seen = 'not as wanted';
    }
    const wanted = places === 0 ? 'stayed' : `${places} places`;
    check(seen === wanted, `a ${travel} px slide from ${offset} px off a panel's middle (${was}, column ${start}): ${seen}, not ${wanted}`);
  }

  // The raise button does what the raise key does.
  s = last(log);
  n = log.trace.length;
  await tap(page, await centre(page, '#raise'));
  await traceAfter(log, n, 'the raise button raises the stack', (t) => t.rise === 39 || t.row === s.row + 1, 3000);

  // The pause button holds the game, and lets it go again.
  n = log.trace.length;
  await sleep(1000);
  check(log.trace.length > n + 2, 'the game on the phone stands still before the pause button');
  const pauseLabel = () => page.$eval('#pause', (b) => b.innerText.trim());
  check(await pauseLabel() === '❚❚ Pause', `the pause button reads ${await pauseLabel()} in play`);
  await tap(page, await centre(page, '#pause'));
  await sleep(300);
  n = log.trace.length;
  await sleep(1500);
  check(log.trace.length === n, 'the game went on after the pause button');
  check(await pauseLabel() === '▶ Resume', `the pause button reads ${await pauseLabel()} while paused`);
  await tap(page, await centre(page, '#pause'));
  await traceAfter(log, n, 'the pause button resumes the game', () => true, 5000);
  check(await pauseLabel() === '❚❚ Pause', `the pause button reads ${await pauseLabel()} after resuming`);
  // A tap on the paused game resumes it too, and presses no panel.
  await tap(page, await centre(page, '#pause'));
  await sleep(300);
  n = log.trace.length;
  const pausedAt = last(log);
  await tap(page, await centre(page, '#canvas'));
  await traceAfter(log, n, 'a tap on the paused game resumes it', () => true, 5000);
  check(last(log).column === pausedAt.column && last(log).row >= pausedAt.row,
    `the tap that resumed moved the cursor from ${pausedAt.column} ${pausedAt.row} to ${last(log).column} ${last(log).row}`);

  // Fullscreen takes the controls with it, and the way back is on the screen.
  await tap(page, await centre(page, '#fullscreen'));
  await until('fullscreen on the phone', () => page.evaluate(() => document.fullscreenElement === document.documentElement));
  const inFull = await page.evaluate(() => ['#raise', '#pause', '#fullscreen'].map((s) => {
    const b = document.querySelector(s).getBoundingClientRect();
    return b.width > 0 && b.bottom <= window.innerHeight ? '' : s;
  }).filter((s) => s));
  check(inFull.length === 0, `fullscreen on the phone hides ${inFull.join(', ')}`);
  check(await page.$eval('#fullscreen', (b) => b.textContent) === 'Leave fullscreen', 'no way back from fullscreen');
  await tap(page, await centre(page, '#fullscreen'));
  await until('back from fullscreen', () => page.evaluate(() => document.fullscreenElement === null));

  // A swipe over the page and a double tap move and zoom nothing.
  await drag(page, [195, 20], [195, 700], 10);
  await drag(page, [100, 800], [100, 100], 10);
  await tap(page, [195, 20]);
  await tap(page, [195, 20]);
  const still = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale,
    document.documentElement.scrollTop, String(window.getSelection())]);
  check(still[0] === 0 && still[1] === 0 && still[2] === 1 && still[3] === 0 && still[4] === '',
    `a swipe moved the page: ${JSON.stringify(still)}`);

  // A finger that holds a panel while the tab is hidden is let go of where
  // it stands: lifted afterwards, it carries the panel nowhere.
  ({ s: at, c, row } = await quietPair(log, 1));
  const held = Math.min(c, 4);
  from = await panelAt(page, at, c, row);
  await page.touchscreen.touchStart(from[0], from[1]);
  await until('the held panel puts the cursor on it', () => last(log).column === held);
  const cover = await context.newPage();
  await cover.bringToFront();
  await until('the game tab is hidden', () => page.evaluate(() => document.visibilityState === 'hidden'));
  await page.bringToFront();
  await cover.close();
  await sleep(300);
  await page.touchscreen.touchMove(from[0] + 3, from[1]);
  await page.touchscreen.touchEnd();
  await sleep(300);
  check(last(log).column === held, `a panel held while the tab was hidden was carried: the cursor went from ${held} to ${last(log).column}`);

  // A storm of touches, one to five fingers at a time, every other one
  // cancelled (as when the system takes them): the console stays clean.
  const fingers = await page.target().createCDPSession();
  for (let i = 0; i < 20; ++i) {
    const points = Array.from({ length: 1 + (i % 5) }, (_, k) => ({ x: 60 + 50 * k, y: 300 + 7 * i, id: k }));
    await fingers.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await fingers.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points.map((p) => ({ ...p, x: p.x + 15 })) });
    await fingers.send('Input.dispatchTouchEvent', { type: i % 2 ? 'touchCancel' : 'touchEnd', touchPoints: [] });
  }
  await sleep(300);
  check(log.errors.length === 0, `console errors after a storm of touches: ${log.errors.join(' | ')}`);

  // Raised to the top (the keys work beside touch), the question is answered
  // by a tap on No; the game so far is downloaded first.
  await press(page, 'r');
  await until('R downloads the touch game', () => fs.readdirSync(touchDownloads).some((f) => /\.replay$/.test(f)));
  fs.writeFileSync(path.join(out, 'touch.trace'), log.trace.join('\n') + '\n');
  const asked = () => log.trace.some((l) => l.startsWith('ask '));
  for (const end = Date.now() + 60000; !asked() && Date.now() < end;) await press(page, 'q');
  await until('the stack tops out on the phone', asked);
  await sleep(600);
  const canvas = await page.$eval('#canvas', (e) => { const b = e.getBoundingClientRect(); return [b.x, b.y, b.width / e.width]; });
  await page.screenshot({ path: path.join(out, 'web-phone-question.png') });
  await tap(page, [canvas[0] + 432 * canvas[2], canvas[1] + 372 * canvas[2]]);
  await until('a tap on No answers the question', () => log.trace.includes('answer no'));
  await until('No ends the game on the phone', () => page.$eval('#ended', (e) => !e.hidden));
  check(await page.$eval('#pad', (p) => p.getBoundingClientRect().height === 0), 'Raise and Pause stay after the end');

  // Held on its side, the whole picture; on a tablet, panels of 40 pixels.
  const side = await open(context, url, { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  await firstFrame(side.page);
  // On its side the well and the score take the whole height, the controls
  // beside them.
  const sidePanel = (await side.page.$eval('#canvas', (c) => c.getBoundingClientRect().width / c.width)) * kPanelSize;
  console.log(`phone on its side: panels ${sidePanel.toFixed(1)} CSS pixels wide`);
  check(sidePanel >= 24, `panels ${sidePanel.toFixed(1)} CSS pixels wide on a phone on its side (24 wanted)`);
  const beside = await side.page.evaluate(() => ['#view', '#raise', '#pause', '#fullscreen'].map((s) => {
    const b = document.querySelector(s).getBoundingClientRect();
    return [b.x, b.y, b.width, b.height];
  }));
  check(beside.slice(1).every((b) => b[2] > 0 && b[0] >= beside[0][0] + beside[0][2] && b[1] + b[3] <= 390),
    `the controls are not beside the game on its side: ${JSON.stringify(beside)}`);
  await touchTargets(side.page, 'on a phone on its side');
  await side.page.screenshot({ path: path.join(out, 'web-phone-landscape.png') });
  await side.page.close();
  const tablet = await open(context, url, { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true });
  await tablet.page.bringToFront();
  await firstFrame(tablet.page);
  const tabletPanel = (await tablet.page.$eval('#canvas', (c) => c.getBoundingClientRect().width / c.width)) * kPanelSize;
  console.log(`tablet: panels ${tabletPanel.toFixed(1)} CSS pixels wide`);
  check(tabletPanel >= kPanelSize, `panels ${tabletPanel.toFixed(1)} CSS pixels wide on a tablet (${kPanelSize} wanted)`);
  await tablet.page.screenshot({ path: path.join(out, 'web-tablet.png') });
  check(log.errors.length === 0 && tablet.log.errors.length === 0,
    `console errors by touch: ${log.errors.concat(tablet.log.errors).join(' | ')}`);
  await context.close();

  // Installable: the manifest read, no installability error (in the
  // browser's own profile: a private one cannot install); then, after one
  // visit, the page starts with the network off.
  const first = await open(browser, plainUrl, phone);
  await first.page.bringToFront();
  await firstFrame(first.page);
  const pageCdp = await first.page.createCDPSession();
  const manifest = await pageCdp.send('Page.getAppManifest');
  check(manifest.url.endsWith('manifest.webmanifest') && manifest.errors.length === 0,
    `the manifest: ${manifest.url} ${JSON.stringify(manifest.errors)}`);
  const installability = (await pageCdp.send('Page.getInstallabilityErrors')).installabilityErrors;
  check(installability.length === 0, `installability errors: ${JSON.stringify(installability)}`);
  await first.page.evaluate(() => navigator.serviceWorker.ready);
  await until('the page\'s files are kept', () => first.page.evaluate(async () => {
    const names = await caches.keys();
    const cache = names.length === 1 ? await caches.open(names[0]) : null;
    return cache !== null && (await cache.keys()).length >= 8;
  }), 20000);
  await first.page.setOfflineMode(true);
  await first.page.evaluate(() => { window.__firstFrameMs = undefined; });
  await first.page.reload({ waitUntil: 'load' });
  const offline = await firstFrame(first.page);
  console.log(`offline visit: first frame ${Math.round(offline)} ms after the page was opened`);
  check(first.log.errors.filter((e) => !/request failed/.test(e)).length === 0,
    `console errors offline: ${first.log.errors.join(' | ')}`);
  await first.page.close();
}

// A static host as common ones serve a folder: Last-Modified on every file,
// and Cache-Control max-age when asked; `dir` may be changed to put a new
// build in place, `missing` lists files it lacks. It counts the bytes it
// sends of each file.
const kTypes = { '.png': 'image/png', '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json' };
function staticHost(dir, { maxAge = 0, missing = [] } = {}) {
  const host = { dir, missing, sent: {} };
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'index.html';
    const file = path.join(host.dir, name);
    if (!kTypes[path.extname(name)] || host.missing.includes(name) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    const modified = fs.statSync(file).mtime.toUTCString();
    const headers = { 'Content-Type': kTypes[path.extname(name)], 'Last-Modified': modified };
    if (maxAge > 0) headers['Cache-Control'] = `max-age=${maxAge}`;
    if (req.headers['if-modified-since'] === modified) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    host.sent[name] = (host.sent[name] || 0) + body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    host.server = server;
    host.url = `http://127.0.0.1:${server.address().port}/`;
    resolve(host);
  }));
}

// The next build of the page as a release would put it on the host: its
// index.html changed, its service worker made for it.
function nextBuild(files) {
  const dir = path.join(out, 'next-build');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir);
  for (const f of files.concat('sw.js')) fs.copyFileSync(path.join(build, f), path.join(dir, f));
  fs.appendFileSync(path.join(dir, 'index.html'), '<!-- the next build -->\n');
  const sha = (f) => crypto.createHash('sha256').update(fs.readFileSync(f)).digest('hex');
  const sw = fs.readFileSync(path.join(build, 'sw.js'), 'utf8')
    .replace(sha(path.join(build, 'index.html')), sha(path.join(dir, 'index.html')))
    .replace(/'kururira-[0-9a-f]+'/, "'kururira-0123456789abcdef'");
  fs.writeFileSync(path.join(dir, 'sw.js'), sw);
  return dir;
}

// The page's copies for offline play: name, and whether it is whole.
function copies(page) {
  return page.evaluate(async () => Promise.all((await caches.keys()).map(async (name) =>
    [name, !!(await (await caches.open(name)).match('.whole'))])));
}
const theNextBuild = (page) => page.evaluate(async () => (await (await fetch('index.html')).text()).includes('the next build'));

// The offline copy on hosts that serve as static hosts do: kept once, from
// what the page loaded (no file sent twice); a licence or an unknown address
// not answered with the game; a cleared copy filled again; a new build taken
// whole (never the old index.html under the new name, whatever the HTTP
// cache holds), online and offline; a file the host lacks said on the page.
async function offlineCopy(browser, files) {
  const next = nextBuild(files);
  for (const maxAge of [0, 3600]) {
    const how = maxAge ? 'max-age' : 'Last-Modified';
    const host = await staticHost(build, { maxAge });
    const context = await browser.createBrowserContext();
    try {
      const { page, log } = await open(context, host.url);
      await firstFrame(page);
      let first = null;
      await until(`${how}: the page's files are kept whole`, async () => {
        const c = await copies(page);
        first = c.length === 1 && c[0][1] ? c[0][0] : null;
        return first !== null;
      }, 20000);
      for (const f of files) {
        const size = fs.statSync(path.join(build, f)).size;
        check(host.sent[f] === size, `${how}: a first visit sent ${f} ${host.sent[f] / size} times`);
      }
      for (const address of ['licences/SDL2.txt', 'no/such/page']) {
        const response = await page.goto(host.url + address);
        check(response.status() === 404, `${how}: ${address} answered ${response.status()} under the worker`);
      }
      await page.goto(host.url, { waitUntil: 'load' });
      await firstFrame(page);
      await page.evaluate(async () => Promise.all((await caches.keys()).map((k) => caches.delete(k))));
      await page.reload({ waitUntil: 'load' });
      await firstFrame(page);
      await until(`${how}: a cleared copy is filled again`, async () =>
        JSON.stringify(await copies(page)) === JSON.stringify([[first, true]]), 20000);

      host.dir = next;
      await page.reload({ waitUntil: 'load' });
      await firstFrame(page);
      // Kept on this visit; now and then (about one run in ten here, cause
      // not found) only on the next, which asks again, as every visit does.
      const nextKept = async () => JSON.stringify(await copies(page)) === JSON.stringify([['kururira-0123456789abcdef', true]]);
      for (const end = Date.now() + 20000; !(await nextKept()) && Date.now() < end;) await sleep(100);
      if (!(await nextKept())) {
        console.log(`${how}: the next build was not kept on its first visit; visiting again`);
        await page.reload({ waitUntil: 'load' });
        await firstFrame(page);
      }
      await until(`${how}: the next build is kept whole, the first dropped`, nextKept, 20000);
      await page.reload({ waitUntil: 'load' });
      await firstFrame(page);
      check(await theNextBuild(page), `${how}: the page is still the first build's after the next was kept`);
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await firstFrame(page);
      check(await theNextBuild(page), `${how}: offline, the page is not the next build's`);
      await page.setOfflineMode(false);
      check(log.errors.filter((e) => !/request failed|404/.test(e)).length === 0,
        `${how}: console errors: ${log.errors.join(' | ')}`);
    } finally {
      await context.close();
      host.server.close();
    }
  }
  // A file the host lacks: the game plays, and says once it is not kept.
  const lacking = await staticHost(build, { missing: ['icon-512.png'] });
  const context = await browser.createBrowserContext();
  try {
    const { page } = await open(context, lacking.url);
    await firstFrame(page);
    await until('a copy that cannot be kept is said on the page', async () =>
      /cannot be kept for offline play here \(icon-512\.png: 404/.test(await page.$eval('#status', (e) => e.textContent)),
      20000);
    check(!(await copies(page)).some((c) => c[1]), 'a copy was called whole without one of its files');
  } finally {
    await context.close();
    lacking.server.close();
  }
}

// A page that cannot start says so: its data file missing, or cut short.
async function startFailures(browser, files) {
  const cut = path.join(out, 'cut-data');
  fs.rmSync(cut, { recursive: true, force: true });
  fs.mkdirSync(cut);
  for (const f of files.concat('sw.js')) fs.copyFileSync(path.join(build, f), path.join(cut, f));
  const data = fs.readFileSync(path.join(build, 'kururira.data'));
  const mixed = path.join(out, 'mixed-builds');
  fs.rmSync(mixed, { recursive: true, force: true });
  fs.mkdirSync(mixed);
  for (const f of files.concat('sw.js')) fs.copyFileSync(path.join(build, f), path.join(mixed, f));
  fs.copyFileSync(path.join(build, 'kururira_traced.wasm'), path.join(mixed, 'kururira.wasm'));
  for (const [what, dir, missing, told] of [
    ['the program and its code of different builds', mixed, [], /^(The game could not start|The game stopped): /],
    ['a missing data file', build, ['kururira.data'], /^The game could not start: .*kururira\.data.*Reload the page/],
    ['a data file cut in half', cut, [], /^The game could not start: kururira\.data is cut short \(/],
    ['a data file cut near its end', cut, [], /^The game could not start: kururira\.data is cut short \(/]]) {
    if (dir === cut) fs.writeFileSync(path.join(cut, 'kururira.data'),
      data.subarray(0, what.includes('half') ? data.length >> 1 : data.length - 100));
    const host = await staticHost(dir, { missing });
    const context = await browser.createBrowserContext();
    try {
      const { page } = await open(context, host.url);
      await until(`${what} is said on the page`, async () => told.test(await page.$eval('#status', (e) => e.textContent)),
        20000);
      check(await page.$eval('#ended', (e) => !e.hidden), `${what}: the page does not show that the game ended`);
    } finally {
      await context.close();
      host.server.close();
    }
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error(`web page: ${e.stack || e}`);
  process.exitCode = 1;
});
