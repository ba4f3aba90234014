// A page that cannot start says so: its data file missing, or cut short.
'use strict';
const fs = require('fs');
const path = require('path');
const { build, out, check, open, until, staticHost } = require('../lib');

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

module.exports = startFailures;
