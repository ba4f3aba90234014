// The page under what browsers and players do to it: damaged settings,
// several tabs changing settings at once, a full store, replays that are not
// what they claim, a full session store, a burst of 10,000 keys, a tab hidden
// at the question. Each case: the game plays or the page says why, and
// nothing stored is torn.
'use strict';
const fs = require('fs');
const path = require('path');
const { out, fixtures, check, sleep, open, firstFrame, traceAfter, last, press, until, replayEnds } = require('../lib');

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
      /^# kururira settings\nvolume=90\nmuted=0\nscale=0\nfullscreen=0\nhelp_seen=keys\nkeep_replays=1\n$/.test(await storedText(first.page) || ''));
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
  check(whole === '# kururira settings\nvolume=80\nmuted=1\nscale=0\nfullscreen=0\nhelp_seen=keys,pad,touch\nkeep_replays=1\n',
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
    await replayEnds(first.page, `a ${name} replay ends the game`, 20000);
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

  // Two tabs loaded in the same second each keep their game: the one that
  // ends second takes the next free name, and the list shows both, the
  // later first. (A second ahead of every game kept so far.)
  const second = Math.floor(Date.now() / 1000 + 366 * 86400) * 1000;
  const twins = [await open(browser, url, undefined, { atTime: second }), await open(browser, url, undefined, { atTime: second })];
  for (const t of twins) {
    await t.page.bringToFront();
    await firstFrame(t.page);
    await press(t.page, 'Backspace');
    await until('Backspace ends a twin tab\'s game', () => t.page.$eval('#ended', (e) => !e.hidden));
  }
  await twins[0].page.reload({ waitUntil: 'load' });
  await until('the twin tabs\' games are listed', () =>
    twins[0].page.$eval('#kept', (s) => !s.hidden && s.options.length > 2), 10000);
  const listed = await twins[0].page.$eval('#kept', (s) => [s.options[1].textContent, s.options[2].textContent]);
  const [, when] = /^(\S+ \S+) \(2\) · /.exec(listed[0]) || [];
  check(when !== undefined && listed[1].startsWith(when + ' · '), `two tabs in one second kept: ${JSON.stringify(listed)}`);
  for (const t of twins) {
    check(t.log.errors.length === 0, `console errors in a twin tab: ${t.log.errors.join(' | ')}`);
    await t.page.close();
  }

  check(first.log.errors.length === 0, `console errors in the storage cases: ${first.log.errors.join(' | ')}`);
  await first.page.close();
}

module.exports = storageFaults;
