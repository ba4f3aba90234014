// The day's game in the page: ?daily=DAY is dealt the generator's draws for
// that day's midnight (UTC), as the desktop deals them; the button asks for
// today's; playing again after it deals a game as any.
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

  // The button: today's game.
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#daily')]);
  check(new URL(page.url()).search === '?daily', `the button went to ${page.url()}`);
  await firstFrame(page);
  const today = Math.floor(Date.now() / 86400000) * 86400;
  const now = await dealt(page);
  check(now.seed === today || now.seed === today - 86400, `today's game was seeded ${now.seed}, not ${today}`);

  // Ended, Enter plays again: a game as any, the address without ?daily.
  await press(page, 'Backspace');
  await until('Backspace ends the day\'s game', () => page.$eval('#ended', (e) => !e.hidden));
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), press(page, 'Enter')]);
  check(new URL(page.url()).search === '', `playing again went to ${page.url()}`);
  await firstFrame(page);
  const again = await dealt(page);
  check(again.seed !== today && again.seed > today, `the game played again was seeded ${again.seed}`);
  // The day's game is kept and listed as the day's, and its day's best.
  const day = new Date(today * 1000).toISOString().slice(0, 10);
  await until(`the day's game is listed as of ${day}`, () => page.$eval('#kept', (s, d) =>
    [...s.options].some((o) => o.textContent.endsWith(` · the day's game ${d}, the day's best`)), day), 10000);

  // A day to come: the program's own line, on the page.
  await page.goto(`${url}?daily=2999-01-01`, { waitUntil: 'load' });
  await until('a day to come ends the game', () => page.$eval('#ended', (e) => !e.hidden), 20000);
  const told = await page.$eval('#status', (e) => e.textContent);
  check(/2999-01-01 is still to come/.test(told), `a day to come is told as "${told}"`);
  check(log.errors.length === 0, `console errors in the day's game: ${log.errors.join(' | ')}`);
  await page.close();
}

module.exports = dayGame;
