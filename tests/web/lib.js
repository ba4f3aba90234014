// What the page's scenarios share (tests/web/scenarios/): the command line,
// the picture's numbers, failing with a reason, serving the build, opening a
// page as a player meets it, reading its canvas and its trace, keys, touches
// and waits.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const crypto = require('crypto');

const [build, out, fixtures] = process.argv.slice(2);
const bench = process.argv.includes('--bench');
// The picture's geometry, as the build made it from platform/picture.h (a
// packaged page, which ships no such file, names its build's).
const { kScreenWidth, kScreenHeight, kPanelSize, kWellLeft, kWellWidth, kViewerBarLeft, kViewerBarWidth,
  kViewerTrackInset, kViewerTrackTop } =
  require(process.env.KURURIRA_PICTURE_JS || path.resolve(build, 'generated', 'picture.js'));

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

// A static server of the build folder (or of `program.dir`: a benchmark's
// floor), as any host would serve it: no special headers. /kururira.js is
// the program named by `program.name`.
function serve(program) {
  const types = { '.png': 'image/png', '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json' };
  const server = http.createServer((req, res) => {
    let name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'index.html';
    if (name === 'kururira.js') name = `${program.name}.js`;
    const file = path.join(program.dir || build, name);
    if (!types[path.extname(name)] || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(name)] });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(program.port || 0, '127.0.0.1', () => resolve(server)));
}

// Notes the first frame the canvas shows the game (many colours on one row),
// counts the frames put on it, and keeps the page's long tasks (the browser
// reports those of 50 ms or more) as [start, duration].
function watchFrames() {
  window.__frames = 0;
  window.__long = [];
  try {
    new PerformanceObserver((l) => l.getEntries().forEach((e) => window.__long.push([e.startTime, e.duration])))
      .observe({ type: 'longtask' });
  } catch (e) { /* a browser without them: none reported */ }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.__frames++;
    return put.apply(this, args);
  };
  const look = () => {
    const sdl = window.Module && window.Module.SDL2;
    if (sdl && sdl.ctx && sdl.ctx.canvas.width > 0) {  // (0 wide while the page goes)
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
// `seenCard` is false (a settings entry stored only where there is none);
// with `cpuSlowdown`, its main thread runs that many times slower, as on a
// phone.
// atTime: the page's calendar (a Date made without arguments, and Date.now,
// which the program's time() reads) stands at that moment, in ms; its clock
// (performance, which paces the frames) runs as ever.
async function open(browser, url, screen = { width: 1280, height: 800 }, { seenCard = true, cpuSlowdown = 1, atTime } = {}) {
  const page = await browser.newPage();
  if (atTime !== undefined) {
    await page.evaluateOnNewDocument((at) => {
      const RealDate = Date;
      // eslint-disable-next-line no-global-assign
      Date = class extends RealDate {
        constructor(...args) { if (args.length === 0) super(at); else super(...args); }
        static now() { return at; }
      };
    }, atTime);
  }
  if (cpuSlowdown > 1) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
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
  fail(`${what}: no such frame in ${ms} ms (last: ${log.trace[log.trace.length - 1]})` +
    (log.errors.length > 0 ? ` (console errors: ${log.errors.slice(-3).join(' | ')})` : ''));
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


// A replay played in the page to its end: the viewer holds there (the page
// marks itself replay-end) until a key plays the last frame, which ends the
// game as recorded.
async function replayEnds(page, what, ms) {
  const held = () => page.evaluate(() => document.documentElement.classList.contains('replay-end'));
  const ended = () => page.$eval('#ended', (e) => !e.hidden);
  await until(what, async () => (await ended()) || (await held()), ms);
  if (await ended()) return;
  await page.keyboard.press('Space');
  await until(`${what}, once a key plays its last frame`, ended, ms);
}

// Where the replay viewer's track is on the page, `along` (0 to 1) of its length.
async function viewerTrackAt(page, along) {
  const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return [b.x, b.y, b.width / c.width]; });
  const left = kViewerBarLeft + kViewerTrackInset, width = kViewerBarWidth - 2 * kViewerTrackInset;
  return [r[0] + (left + along * (width - 1)) * r[2], r[1] + (kViewerTrackTop + 2) * r[2]];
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

module.exports = {
  build,
  out,
  fixtures,
  bench,
  kScreenWidth,
  kScreenHeight,
  kPanelSize,
  kWellLeft,
  kWellWidth,
  kViewerBarLeft,
  kViewerBarWidth,
  kViewerTrackInset,
  kViewerTrackTop,
  fail,
  check,
  sleep,
  launchOptions,
  serve,
  watchFrames,
  open,
  firstFrame,
  look,
  grab,
  differing,
  parse,
  traceAfter,
  last,
  press,
  until,
  replayEnds,
  viewerTrackAt,
  panelAt,
  centre,
  drag,
  tap,
  quietPair,
  touchTargets,
  kTypes,
  staticHost,
  nextBuild,
  copies,
  theNextBuild,
};
