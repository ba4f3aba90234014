// The day's game in the page: ?daily=DAY is dealt the generator's draws for
// that day's midnight (UTC), as the desktop deals them; the d key begins
// today's in the running page, the game before kept apart; the button asks
// for today's; at its end its result is offered to copy; playing again after
// it deals a game as any.
'use strict';
const { check, open, firstFrame, press, until } = require('../lib');

// The calendar reading and the first draws of the game being recorded.
const dealt = (page) => page.evaluate(() => {
  const text = kururiraPage.bytesToString(FS.readFile(kururiraPage.recordingFile()));
  const seed = / s(\d+)/.exec(text);
  return { seed: seed ? +seed[1] : null, draws: [...text.matchAll(/ r(\d+)/g)].slice(0, 6).map((m) => +m[1]) };
});

async function dayGame(browser, url) {
  const { page, log } = await open(browser, `${url}?daily=2026-01-01`);
  await firstFrame(page);
  const past = await dealt(page);
  check(past.seed === 1767225600 && past.draws.join(' ') === '329349549 924141219 192227664 1692279491 2144511135 1933614337',
    `the day's game of 2026-01-01 was dealt ${JSON.stringify(past)}`);
  const today = Math.floor(Date.now() / 86400000) * 86400;
  const day = new Date(today * 1000).toISOString().slice(0, 10);

  // d: today's game at once, the game before kept as a game of its own.
  await press(page, 'd');
  await until('d begins today\'s game', async () => (await dealt(page)).seed === today, 10000);
  await until('the game before it is kept apart', () => page.$eval('#kept', (s) =>
    [...s.options].some((o) => o.textContent.endsWith(' · the day\'s game 2026-01-01, the day\'s best'))), 10000);

  // The button: today's game.
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#daily')]);
  check(new URL(page.url()).search === '?daily', `the button went to ${page.url()}`);
  await firstFrame(page);
  const now = await dealt(page);
  check(now.seed === today || now.seed === today - 86400, `today's game was seeded ${now.seed}, not ${today}`);

  // Ended, its result offered, and copied at a tap.
  await press(page, 'Backspace');
  await until('Backspace ends the day\'s game', () => page.$eval('#ended', (e) => !e.hidden));
  await until('the day\'s result is offered', () => page.$eval('#result', (e) => !e.hidden));
  const result = await page.$eval('#result-line', (e) => e.textContent);
  check(new RegExp(`^the day's game ${day}: score \\d+, speed \\d+, \\d+:\\d\\d, longest chain \\d+$`).test(result),
    `the day's result reads "${result}"`);
  // What the page hands the clipboard (a headless browser's own cannot be
  // read back without a focused window).
  await page.evaluate(() => {
    window.copied = null;
    navigator.clipboard.writeText = (text) => { window.copied = text; return Promise.resolve(); };
  });
  await page.click('#copy');
  await until('the result is copied', async () => (await page.evaluate(() => window.copied)) === result &&
    (await page.$eval('#status', (e) => e.textContent)) === 'The result is copied.');

  // Enter plays again: a game as any, the address without ?daily.
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), press(page, 'Enter')]);
  check(new URL(page.url()).search === '', `playing again went to ${page.url()}`);
  await firstFrame(page);
  const again = await dealt(page);
  check(again.seed !== today && again.seed > today, `the game played again was seeded ${again.seed}`);
  // The day's game is kept and listed as the day's, and its day's best.
  await until(`the day's game is listed as of ${day}`, () => page.$eval('#kept', (s, d) =>
    [...s.options].some((o) => o.textContent.endsWith(` · the day's game ${d}, the day's best`)), day), 10000);

  // ?speed=50, what the speed choice beside the buttons asks for: a game
  // dealt at level 50 that says so, the choice showing it; From speed 1
  // plays a game as any.
  const gameLine = () => page.evaluate(() =>
    kururiraPage.bytesToString(FS.readFile(kururiraPage.recordingFile())).split('\n')[1]);
  await page.goto(`${url}?speed=50`, { waitUntil: 'load' });
  await firstFrame(page);
  check((await gameLine()) === 'g speed 50', `a game at speed 50 is recorded as "${await gameLine()}"`);
  await until('the game plays at level 50', async () => / level 50 /.test(log.trace[log.trace.length - 1] || ''));
  check((await page.$eval('#speed', (e) => e.value)) === '50', 'the speed choice does not show the game\'s');
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.select('#speed', '1')]);
  check(new URL(page.url()).search === '', `From speed 1 went to ${page.url()}`);
  await firstFrame(page);
  check((await gameLine()) === 'g normal', `a game from speed 1 is recorded as "${await gameLine()}"`);

  // A day to come: the program's own line, on the page.
  await page.goto(`${url}?daily=2999-01-01`, { waitUntil: 'load' });
  await until('a day to come ends the game', () => page.$eval('#ended', (e) => !e.hidden), 20000);
  const told = await page.$eval('#status', (e) => e.textContent);
  check(/2999-01-01 is still to come/.test(told), `a day to come is told as "${told}"`);
  check(log.errors.length === 0, `console errors in the day's game: ${log.errors.join(' | ')}`);
  await page.close();
}

module.exports = dayGame;
