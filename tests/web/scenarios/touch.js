// The game by finger: on a phone held upright (390 x 844 at three device
// pixels a CSS pixel), a drag swaps, a three-column drag swaps three times, a
// tap moves the cursor, the pad's buttons raise and pause, a swipe moves the
// page nowhere, a tap answers the question, and the game so played is
// downloaded for the Linux program to replay. The page fits a tablet too,
// installs, and starts again with the network off.
'use strict';
const fs = require('fs');
const path = require('path');
const { out, kScreenHeight, kPanelSize, kWellLeft, kWellWidth, check, sleep, open, firstFrame, grab,
  differing, parse, traceAfter, last, press, until, panelAt, centre, drag, tap, quietPair, touchTargets, fixtures,
  viewerTrackAt } = require('../lib');

// Whether the stack rose a whole row in the trace since line `from`: its
// rise offset starts again from the bottom.
function roseSince(log, from) {
  const states = log.trace.slice(Math.max(from, 0)).map(parse).filter((t) => t);
  return states.some((t, i) => i > 0 && t.rise < states[i - 1].rise);
}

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

  // A drag of one column swaps the two panels, in the picture too. Again when
  // a row came up or a line cleared after the board was read: on a busy
  // machine the finger then met other panels than the ones read.
  const well = await grab(page, kWellLeft, 0, kWellWidth, kScreenHeight);
  let at, c, was, row, from, swapped = null;
  const tried = [];
  for (let tries = 0; !swapped && tries < 5; ++tries) {
    ({ s: at, c, was, row } = await quietPair(log, tries));
    const seenFrom = log.trace.length - 1;
    n = log.trace.length;
    await drag(page, await panelAt(page, at, c, row), await panelAt(page, at, c + 1, row));
    let moved = false;
    for (const end = Date.now() + 2000; !swapped && !moved && Date.now() < end; await sleep(50)) {
      const after = log.trace.slice(n).map(parse).filter((t) => t);
      swapped = after.find((t) => t.rows[row - 1][c] === was[c + 1] && t.rows[row - 1][c + 1] === was[c]);
      moved = roseSince(log, seenFrom) || after.some((t) => /\*/.test(t.rows.join('')));
    }
    tried.push(`row ${row}: ${was}, column ${c}, then ${last(log).rows.slice(0, 5).join('/')}`);
  }
  check(swapped, `a drag never swapped the panels (${tried.join('; ')})`);
  await sleep(100);
  check(differing(well, await grab(page, kWellLeft, 0, kWellWidth, kScreenHeight)) > 200, 'the drag changed no pixels in the well');

  // Three columns: the panel goes three places along, the others one back.
  let three = null;
  for (let tries = 0; !three && tries < 5; ++tries) {
    ({ s: at, c, was, row } = await quietPair(log, 0));
    const seenFrom = log.trace.length - 1;
    const start = Math.min(c, 2);
    const want = was.slice(0, start) + was.slice(start + 1, start + 4) + was[start] + was.slice(start + 4);
    if (want === was) continue;
    n = log.trace.length;
    await drag(page, await panelAt(page, at, start, row), await panelAt(page, at, start + 3, row), 9);
    for (const end = Date.now() + 2000; !three && Date.now() < end && !roseSince(log, seenFrom); await sleep(50))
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
      const seenFrom = log.trace.length - 1;  // the frame `at` was read from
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
      // The frames the drag makes: on a busy machine they may come late, so a
      // panel carried is waited for (a while); one that stays, a moment.
      const carried = () => log.trace.slice(n).map(parse).some((t) => t && t.rows[row - 1] === want);
      await sleep(200);
      for (const end = Date.now() + 3000; places > 0 && !carried() && !roseSince(log, seenFrom) && Date.now() < end;)
        await sleep(50);
      const after = log.trace.slice(n).map(parse).filter((t) => t);
      if (places > 0 && after.some((t) => t.rows[row - 1] === want)) seen = `${places} places`;
      // A new row came up since the board was read (on a slow machine, between
      // the reading and the press): the finger was on another row: again.
      else if (roseSince(log, seenFrom)) continue;
      else if (places === 0) seen = after.some((t) => t.rows[row - 1] === moved) ? 'swapped' : 'stayed';
      else if (after.some((t) => /\*/.test(t.rows.join('')))) continue;  // a line cleared meanwhile: again
      // The press puts the cursor on the finger's row (the cursor's row r
      // frames board row r + 1): elsewhere, the stack had risen under the
      // finger since the board was read: again.
      else if (after.length > 0 && after[after.length - 1].row !== row - 1) continue;
      else seen = `not as wanted (the row became ${after.length > 0 ? after[after.length - 1].rows[row - 1] : 'nothing new'}` +
        `, the cursor at ${after.length > 0 ? after[after.length - 1].column + ',' + after[after.length - 1].row : '?'})`;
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

  // A replay on the phone: a tap at the far end of the viewer's bar seeks
  // to the end of a four-minute game at once, where the viewer waits; End
  // replay ends it.
  const heldAtEnd = () => page.evaluate(() => document.documentElement.classList.contains('replay-end'));
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }),
    (await page.$('#open')).uploadFile(path.join(fixtures, '..', 'replays', 'long.replay'))]);
  await firstFrame(page);
  await sleep(500);
  check(!(await heldAtEnd()), 'the replay is at its end before the tap');
  // What it says fits beside the game: a finger's line, not the keys'.
  const said = await page.$eval('#status', (e) => e.textContent);
  check(said === 'Replay: the pad pauses, speeds and skips chains; a tap on the bar seeks.', `a replay on the phone says "${said}"`);
  const replayPanel = (await panelAt(page, last(log), 1, 1))[0] - (await panelAt(page, last(log), 0, 1))[0];
  check(replayPanel >= 28, `panels ${replayPanel.toFixed(1)} CSS pixels wide in a replay on the phone (28 wanted)`);
  // The viewer's pad in place of Raise and Pause, uncovered, a fingertip each.
  check(await page.evaluate(() => ['vpause', 'vslower', 'vfaster', 'vprev', 'vnext'].every((id) => {
    const b = document.getElementById(id).getBoundingClientRect();
    const at = document.elementFromPoint(b.x + b.width / 2, b.y + b.height / 2);
    return b.width >= 44 && b.height >= 44 && at !== null && at.closest('#' + id) !== null;
  }) && document.getElementById('raise').getBoundingClientRect().height === 0),
  'the viewer\'s pad is not there in place of Raise and Pause, a fingertip each and uncovered, in a replay on the phone');
  await touchTargets(page, 'a replay on the phone');
  // Its pause holds the replay, and plays it on.
  await tap(page, await centre(page, '#vpause'));
  await sleep(300);
  const heldAt = log.trace.length;
  await sleep(1000);
  check(log.trace.length === heldAt, 'the viewer\'s pause button did not hold the replay');
  await tap(page, await centre(page, '#vpause'));
  await until('the replay plays on after the pause button', () => log.trace.length > heldAt, 5000);
  await tap(page, await viewerTrackAt(page, 1));
  await until('a tap on the end of the bar seeks to the end', heldAtEnd, 10000);
  await page.screenshot({ path: path.join(out, 'web-phone-replay-end.png') });
  await tap(page, await centre(page, '#endreplay'));
  await until('End replay ends the replay on the phone', () => page.$eval('#ended', (e) => !e.hidden));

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

module.exports = playByTouch;
