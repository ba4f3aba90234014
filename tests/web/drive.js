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
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { build, out, bench, check, launchOptions, serve } = require('./lib');

// The scenarios, a file each, in the order they run.
const shippedPage = require('./scenarios/shipped');
const playByKeys = require('./scenarios/keys');
const howToPlay = require('./scenarios/help');
const playByTouch = require('./scenarios/touch');
const offlineCopy = require('./scenarios/offline');
const startFailures = require('./scenarios/start');
const storageFaults = require('./scenarios/storage');
const dayGame = require('./scenarios/day');
const dayTable = require('./scenarios/table');

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const downloads = path.join(out, 'downloads');
  fs.rmSync(downloads, { recursive: true, force: true });
  fs.mkdirSync(downloads, { recursive: true });
  // Everything a first visit fetches (the service worker keeps all of it),
  // gzipped as servers send it: at most 1.0 MB.
  // The build lists them; a packaged page is nothing else.
  const listed = path.join(build, 'page-files.txt');
  const firstVisit = fs.existsSync(listed) ? fs.readFileSync(listed, 'utf8').split('\n').filter((f) => f)
    : fs.readdirSync(build, { withFileTypes: true }).filter((e) => e.isFile()).map((e) => e.name);
  const gzipped = firstVisit.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(build, f)), { level: 9 }).length, 0);
  console.log(`a first visit fetches ${(gzipped / 1e6).toFixed(2)} MB gzipped`);
  check(gzipped <= 1.0e6, `a first visit fetches ${gzipped} bytes gzipped (1.0 MB allowed)`);
  const browser = await puppeteer.launch(launchOptions);
  const servers = [];
  try {
    // The page as shipped: first frame, the screen, a quiet console.
    const plain = await serve({ name: 'kururira' });
    servers.push(plain);
    const plainUrl = `http://127.0.0.1:${plain.address().port}/`;
    const shipped = await shippedPage(browser, plainUrl);
    if (bench) return;

    // The traced program, played with keys.
    // On the port the day's table answers for (page.sh), when there is one.
    const traced = await serve({ name: 'kururira_traced', port: +(process.env.KURURIRA_PAGE_PORT || 0) });
    servers.push(traced);
    const url = `http://127.0.0.1:${traced.address().port}/`;
    const log = await playByKeys(browser, url, downloads);
    await howToPlay(browser, url);
    await playByTouch(browser, url, plainUrl);
    await offlineCopy(browser, firstVisit.filter((f) => f !== 'sw.js'));
    await startFailures(browser, firstVisit.filter((f) => f !== 'sw.js'));
    await storageFaults(browser, url);
    await dayGame(browser, url);
    if (process.env.KURURIRA_TABLE_URL) await dayTable(browser, url, process.env.KURURIRA_TABLE_URL);
    else console.log('web page: no day\'s table to send to (KURURIRA_TABLE_URL): not tried');
    const said = log.warnings.concat(shipped.log.warnings);
    if (said.length > 0) console.log(`the program said: ${[...new Set(said)].join(' | ')}`);
    console.log('web page: all checks passed');
  } finally {
    await browser.close();
    servers.forEach((s) => s.close());
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error(`web page: ${e.stack || e}`);
  process.exitCode = 1;
});
