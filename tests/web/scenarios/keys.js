// The traced program played with keys: moves, a swap, pause, the settings
// kept across a reload, the recording downloaded and played back, a desktop
// recording played to its end as the Linux program plays it, and replays
// that stop matching told on the page. The game played is left in
// OUT_DIR/downloads (as downloaded) and OUT_DIR/played.trace (as played),
// for the Linux program to replay. Returns the page's log.
'use strict';
const fs = require('fs');
const path = require('path');
const { out, fixtures, kScreenWidth, kScreenHeight, kWellLeft, kWellWidth, check, sleep, open, firstFrame,
  grab, differing, traceAfter, last, press, until, replayEnds } = require('../lib');

async function playByKeys(browser, url, downloads) {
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
  // The newest kept game before this one ends: the one Backspace ended.
  const newestBefore = await page.$eval('#kept', (s) => (s.options.length > 1 ? s.options[1].textContent : ''));
  await page.screenshot({ path: path.join(out, 'web-question.png') });
  const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.x, r.y]; });
  await page.mouse.click(box[0] + 2 * 432, box[1] + 2 * 372);  // the middle of No
  await until('a click on No answers the question', () => log.trace.includes('answer no'));
  await until('No ends the game', () => page.$eval('#ended', (e) => !e.hidden));

  // The game that ended is kept in the browser: after a reload the list of
  // recent games holds it, the newest first, with its score and speed, and
  // chosen it plays again as it was played.
  const whole = log.trace.slice();
  // Kept in the browser's storage a moment after the end (on a busy machine
  // more than a moment): reloaded before, the list would show an older game.
  await until('the game that ended is kept', () => page.$eval('#kept', (s, before) =>
    s.options.length > 1 && s.options[1].textContent !== before, newestBefore), 10000);
  await page.reload({ waitUntil: 'load' });
  await until('the game that ended is in the list of recent games',
    () => page.$eval('#kept', (s) => !s.hidden && s.options.length > 1), 10000);
  const keptLine = await page.$eval('#kept', (s) => s.options[1].textContent);
  const keptLines = await page.$eval('#kept', (s) => [...s.options].slice(1).map((o) => o.value).join(', '));
  check(/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d · \d+:\d\d · score \d+ · speed \d+ · \d+ panels · chain \d+ · group \d+ · \d+ swaps a minute( · the best score from speed 1)?$/.test(keptLine),
    `the recent game is listed as "${keptLine}"`);
  log.trace.length = 0;
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.$eval('#kept', (s) => {
    s.selectedIndex = 1;
    s.dispatchEvent(new Event('change'));
  })]);
  await replayEnds(page, 'the recent game plays to its end', 60000);
  const again = log.trace.slice();
  const differs = again.findIndex((l, i) => l !== whole[i]);
  // Both traces beside the test's files, to be compared after a failure.
  if (differs >= 0)
    fs.writeFileSync(path.join(out, 'kept-replay.trace'), `played:\n${whole.join('\n')}\nreplayed:\n${again.join('\n')}\n`);
  check(again.length > 10 && differs < 0,
    `the recent game replays otherwise than it was played (${again.length} frames of ${whole.length}` +
    (differs >= 0 ? `; frame ${differs}: ${again[differs]}, played ${whole[differs]}` : '') +
    `; kept: ${keptLines}; before the end the newest was ${newestBefore})`);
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
    await replayEnds(page, 'the replay plays to its end', 60000);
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

  // Play on from here: the button takes a replay over part way; the game goes
  // on live (the page a game's again), ends, and is kept, listed as played on.
  log.trace.length = 0;
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }),
    (await page.$('#open')).uploadFile(path.join(fixtures, 'desktop.replay'))]);
  await until('the replay plays', () => log.trace.length > 30, 20000);
  check(await page.$eval('#playon', (b) => b.offsetParent !== null), 'no Play on button while a replay plays');
  await page.click('#playon');
  await until('the replay is taken over', () =>
    page.evaluate(() => !document.documentElement.classList.contains('replaying')), 10000);
  const askedOn = () => log.trace.some((l) => l.startsWith('ask '));
  for (const end = Date.now() + 60000; !askedOn() && Date.now() < end;) await press(page, 'q');
  await until('the game played on tops out', askedOn);
  await sleep(600);
  await press(page, 'n');
  await until('No ends the game played on', () => page.$eval('#ended', (e) => !e.hidden));
  await until('the game played on is kept, and listed as played on', () => page.$eval('#kept', (s) =>
    [...s.options].some((o) => / · played on from dropped\.replay at \d+:\d\d/.test(o.textContent))), 10000);
  // Watch it: the game that ended plays back, from the state it was taken over at.
  log.trace.length = 0;
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#watch')]);
  await until('Watch it plays the game back', () =>
    page.evaluate(() => document.documentElement.classList.contains('replaying')), 10000);
  await replayEnds(page, 'the game played on, watched, plays to its end', 60000);
  check(!(await page.$eval('#status', (e) => /status|differs/.test(e.textContent))),
    `the game played on replays badly: ${await page.$eval('#status', (e) => e.textContent)}`);

  // A file that is not a replay: the reader's message, on the page.
  const broken = path.join(out, 'broken.replay');
  fs.writeFileSync(broken, 'kururira-replay 1 1.0.0\nt16,0 +9\nnot a frame\n');
  log.trace.length = 0;
  const input = await page.$('#open');
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), input.uploadFile(broken)]);
  await until('a broken replay ends the game', () => page.$eval('#ended', (e) => !e.hidden), 20000);
  const told = await page.$eval('#status', (e) => e.textContent);
  check(/^kururira: cannot replay "broken\.replay": line 3/.test(told), `a broken replay is told as "${told}"`);

  // A replay that stops matching part way (a digest changed): the viewer's
  // look-ahead finds it, says so and holds before it; played on, the page
  // says where and why, as for a file refused at once, not that all went well.
  const text = fs.readFileSync(path.join(fixtures, 'desktop.replay'), 'latin1').split('\n');
  const changed = text.findIndex((l, i) => i > 100 && / #[0-9a-f]{16}/.test(l));
  check(changed > 0, 'no digest part way through the desktop recording');
  text[changed] = text[changed].replace(/ #[0-9a-f]{16}/, ' #0123456789abcdef');
  const mismatch = path.join(out, 'mismatch.replay');
  fs.writeFileSync(mismatch, text.join('\n'), 'latin1');
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), (await page.$('#open')).uploadFile(mismatch)]);
  await replayEnds(page, 'a replay that stops matching ends the game', 60000);
  check(log.warnings.some((w) => /this recording stops matching the game at \d+:\d\d \(frame \d+: the game's state differs/.test(w)),
    `the mismatch found ahead was not said: ${log.warnings.slice(-3).join(' | ')}`);
  const stopped = await page.$eval('#status', (e) => e.textContent);
  check(/^kururira: replay "mismatch\.replay": frame \d+: the game's state differs/.test(stopped),
    `a replay that stops matching part way is told as "${stopped}"`);

  // A desktop game of today's format, with its result: a close added half
  // way is refused before it plays, and an end line that claims more than
  // the game reached is refused at the end, in the desktop's words.
  const ended = fs.readFileSync(path.join(fixtures, 'desktop-ended.replay'), 'latin1').split('\n');
  const closedMidway = ended.slice();
  closedMidway[Math.floor(ended.length / 2)] += ' x';
  const falseEnd = ended.map((l) => l.replace(/^e (\d+) (\d+)$/, (m, score, level) => `e ${+score + 100} ${level}`));
  for (const [name, lines, told] of [
    ['closed.replay', closedMidway, /^kururira: cannot replay "closed\.replay": line \d+: a line after the game's end/],
    ['false.replay', falseEnd, /^kururira: replay "false\.replay": frame \d+: the game ended with \d+ at speed \d+, not the \d+ at speed \d+ its end line claims/]]) {
    const file = path.join(out, name);
    fs.writeFileSync(file, lines.join('\n'), 'latin1');
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), (await page.$('#open')).uploadFile(file)]);
    await replayEnds(page, `${name} ends the game`, 60000);
    const said = await page.$eval('#status', (e) => e.textContent);
    check(told.test(said), `${name} is told as "${said}"`);
  }

  // A recording whose first typed "a" is made a "q": the raise draws a row
  // that was never recorded, and the replay stops there, never hangs.
  const golden = fs.readFileSync(path.join(fixtures, '..', 'replays', 'long.replay'), 'latin1');
  const drifted = path.join(out, 'drifted.replay');
  fs.writeFileSync(drifted, golden.replace(' c97', ' c113'), 'latin1');
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), (await page.$('#open')).uploadFile(drifted)]);
  await replayEnds(page, 'a replay that runs out of draws ends the game', 20000);
  const dry = await page.$eval('#status', (e) => e.textContent);
  check(/^kururira: replay "drifted\.replay": frame \d+: the game drew more random numbers than recorded/.test(dry),
    `a replay that runs out of draws is told as "${dry}"`);

  // The game downloaded part way is an unfinished game's recording (no
  // end, a .part- name): it plays as far as it goes, and the page says
  // what it was at its end.
  check(download.includes('.part-'), `the game so far is downloaded as ${download}`);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), (await page.$('#open')).uploadFile(download)]);
  await replayEnds(page, 'an unfinished recording plays to its end', 60000);
  const notice = await page.$eval('#status', (e) => e.textContent);
  check(notice.includes(`"${path.basename(download)}": an unfinished recording, played as far as it goes`),
    `an unfinished recording's end is told as "${notice}"`);

  check(log.errors.length === 0, `console errors: ${log.errors.join(' | ')}`);
  return log;
}

module.exports = playByKeys;
