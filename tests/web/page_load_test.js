'use strict';
// How the page comes to a visitor over the web: a first visit fetches each
// file once, the worker's copy included, and a new build on the server is the
// one shown at the next visit, however short the visits, never mixed with the
// old one, online or offline; a file that does not come is told whole even in
// a small window.
//   node tests/web/page_load_test.js PAGE_FOLDER WEB_EXPECTATIONS_PROGRAM
// Each case serves a copy of the page from a server (an origin, with its own
// worker and caches) of its own.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { openBrowser, openPage, can } = require('./browser');
const { serve } = require('./static_server');
const { keptFiles, copyOfPage, makeServiceWorker } = require('./page_folder');

const [pageFolder] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: page_load_test.js PAGE_FOLDER WEB_EXPECTATIONS_PROGRAM');
  process.exit(2);
}

let session;
before(async () => { session = await openBrowser(pageFolder); });
after(async () => { await session.close(); });

const folders = [];
after(() => { for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true }); });

// A server that a failed case leaves running would keep the file from ending.
const stops = [];
after(() => { for (const stop of stops) stop(); });

async function servedCopy(rules = {}) {
  const folder = copyOfPage(pageFolder);
  folders.push(folder);
  const { server, url } = await serve(folder, 0, rules);
  const stop = () => {
    if (!server.listening) return;
    server.close();
    server.closeAllConnections();
  };
  stops.push(stop);
  return { folder, url, stop };
}

// Until the page is in the hands of a worker whose one cache holds all `count`
// files; the cache's name.
async function untilKept(page, count) {
  const handle = await page.waitForFunction(async (files) => {
    const names = await caches.keys();
    if (!navigator.serviceWorker.controller || names.length !== 1) return false;
    const cache = await caches.open(names[0]);
    return (await cache.keys()).length === files && names[0];
  }, { timeout: 20000, polling: 100 }, count);
  return handle.jsonValue();
}

test('a first visit fetches each file once: the worker keeps what the page has fetched', async () => {
  const log = [];
  const served = await servedCopy({ log });
  const kept = keptFiles(served.folder);
  const page = await openPage(session, undefined, { url: served.url });
  await untilKept(page, kept.length);
  await page.close();
  served.stop();
  const bodies = {};
  for (const { name, status } of log) {
    assert.ok(status === 200 || status === 304, `${name}: ${status}`);
    if (status === 200) bodies[name] = (bodies[name] || 0) + 1;
  }
  assert.deepEqual(Object.keys(bodies).sort(), [...kept, 'service-worker.js'].sort(), 'every file came');
  if (can('an HTTP cache')) {
    assert.deepEqual(Object.entries(bodies).filter(([, count]) => count > 1), [], 'no file came twice');
  }
});

// The copy in `folder` made a new build: the page and the program both
// marked, the program under its new version, and the worker made for it.
function makeNextBuild(folder) {
  const program = path.join(folder, 'tasvenko.js');
  fs.appendFileSync(program, "\nwindow.tasvenkoBuild = 'next';\n");
  const version = crypto.createHash('sha256').update(fs.readFileSync(program)).digest('hex').slice(0, 16);
  const index = path.join(folder, 'index.html');
  const page = fs.readFileSync(index, 'utf8');
  const next = page.replace('<main>', '<main data-build="next">')
    .replace(/src="tasvenko\.js\?v=[0-9a-f]+"/, `src="tasvenko.js?v=${version}"`);
  assert.notEqual(next, page);
  fs.writeFileSync(index, next);
  makeServiceWorker(folder);
}

// Which build the page shows, its own part and the program's.
const buildShown = (page) => page.evaluate(() => [document.querySelector('main').dataset.build || 'first',
  window.tasvenkoBuild || 'first']);

test('a new build is shown at the next visit, however short, and offline after it, never mixed', async () => {
  const served = await servedCopy();
  const kept = keptFiles(served.folder).length;
  const first = await openPage(session, undefined, { url: served.url });
  const oldCache = await untilKept(first, kept);
  assert.deepEqual(await buildShown(first), ['first', 'first']);
  await first.close();

  makeNextBuild(served.folder);
  // Visits that end as soon as the program waits for its first key, before
  // the new worker can have filled its cache.
  const visits = [];
  for (let i = 0; i < 3; i++) {
    const start = Date.now();
    const page = await openPage(session, undefined, { url: served.url });
    visits.push(await buildShown(page));
    await page.close();
    console.log(`# visit ${i + 1} lasted ${Date.now() - start} ms`);
  }
  assert.deepEqual(visits, Array(3).fill(['next', 'next']), 'the new build at every visit');

  const page = await openPage(session, undefined, { url: served.url });
  await page.waitForFunction(async (old) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] !== old;
  }, { timeout: 20000, polling: 100 }, oldCache);
  await untilKept(page, kept);
  await page.close();
  served.stop();
  const offline = await openPage(session, undefined, { url: served.url });
  assert.deepEqual(await buildShown(offline), ['next', 'next'], 'offline, the new build whole');
  await offline.close();
});

// A failure in the smallest grids: every line of the message inside the
// grid's box, none cut off or left to scroll to.
test('a failure\'s message fits the grid\'s box in a small window', async () => {
  const served = await servedCopy({ missing: ['tasvenko.js'] });
  for (const [width, height] of [[320, 480], [390, 844], [450, 844]]) {
    let page;
    try {
      page = await openPage(session, { width, height }, { url: served.url, waitForProgram: false });
    } catch (error) {
      // WebKitGTK's window has a least width of its own.
      if (!/viewport stays/.test(error.message)) throw error;
      console.log(`# SKIP in webkit: ${width}x${height}: ${error.message}`);
      continue;
    }
    await page.waitForFunction(() => document.querySelectorAll('#notice p.detail').length === 1, { timeout: 30000 });
    const fit = await page.evaluate(() => {
      const notice = document.getElementById('notice');
      const box = notice.getBoundingClientRect();
      const lines = [...notice.querySelectorAll('p')].map((line) => line.getBoundingClientRect());
      return { scrolls: notice.scrollHeight > notice.clientHeight + 1,
        outside: lines.filter((line) => line.top < box.top - 0.5 || line.bottom > box.bottom + 0.5).length };
    });
    assert.deepEqual(fit, { scrolls: false, outside: 0 }, `at ${width}x${height}`);
    await page.close();
  }
  served.stop();
});
