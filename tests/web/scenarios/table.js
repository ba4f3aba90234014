// The day's table from the page, against the score service (page.sh starts
// one with a PostgreSQL of its own, answering this page's origin): the
// table set in a small form, the day's game sent from its end with its rank
// said and the name's token kept, today's table listed, a game on it
// watched in the viewer.
'use strict';
const { check, open, firstFrame, press, until } = require('../lib');

async function dayTable(browser, url, table) {
  const { page, log } = await open(browser, `${url}?daily`);
  await firstFrame(page);
  const status = () => page.$eval('#status', (e) => e.textContent);

  // Ended: its result, and the table's button beside it.
  await press(page, 'Backspace');
  await until('the day\'s game ends with its result', () => page.$eval('#result', (e) => !e.hidden));
  check(await page.$eval('#send', (e) => e.hidden), 'Send offered with no table set');
  await page.click('#result-table');
  await until('the table\'s form', () => page.$eval('#table-panel', (e) => !e.hidden));
  await page.type('#table-server', table);
  await page.type('#table-name', 'páge<1>');
  await page.click('#table-save');
  await until('the table is set', async () => /can be sent to .* as páge<1>\./.test(await status()));
  await until('Send is offered', () => page.$eval('#send', (e) => !e.hidden));
  await page.click('#send');
  const counted = /^The table counted the day's game \d{4}-\d\d-\d\d: score \d+, rank \d+\.$/;
  await until('the table counts the game', async () => counted.test(await status()), 20000)
    .catch(async (e) => { throw new Error(`${e.message}: the page says "${await status()}"`); });
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('kururira/table')));
  check(/^[0-9a-f]{48}$/.test(kept.token), `the name's token is not kept: ${JSON.stringify(kept)}`);
  await page.click('#send');
  await until('sent again, the same game is the same answer', async () => /rank \d+\.$/.test(await status()), 20000);

  // Today's table lists it (once more for the game just counted); Watch
  // plays it in the viewer.
  await page.click('#table-save');
  await until('today\'s table lists the game', () => page.$eval('#table-list', (l) =>
    [...l.querySelectorAll('li')].some((li) => li.textContent.includes('páge<1>'))), 10000);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#table-list li button')]);
  await until('the table\'s game plays in the viewer', () =>
    page.evaluate(() => document.documentElement.classList.contains('replaying')), 20000);
  check(log.errors.length === 0, `console errors with the table: ${log.errors.join(' | ')}`);
  await page.close();
}

module.exports = dayTable;
