// How to play: a first visit shows the card over a held game, of the
// keyboard on a desktop and of touch on a phone; a key or a tap puts it
// away, and the next visit plays at once; F1 and the "?" button show it
// again.
'use strict';
const path = require('path');
const { out, check, sleep, open, firstFrame, press, until, centre, tap } = require('../lib');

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

module.exports = howToPlay;
