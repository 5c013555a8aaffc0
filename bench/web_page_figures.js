'use strict';
// The browser page's figures in the engine TASVENKO_BROWSER names
// (browser.js; Chromium by default):
//   node bench/web_page_figures.js PAGE_FOLDER
// In every engine:
// - a first visit's download: the bodies the server sent until the worker's
//   cache held the page, each gzipped (level 9), against the page's files;
// - the paint that shows the title screen against a blank page's first
//   paint, both taken the same way in the same run (stepsOfLoad), median of
//   20 loads of each in turn, each a first visit, and where the time goes;
// - the time from a key event to the changed cell (the keydown's time stamp
//   to the moment the page's cells have changed), median of 1,000 keys: a
//   digit and Backspace in turn in the main menu's entry box.
// In Chromium alone, as they need its DevTools protocol:
// - what the page itself downloads as it loads, each file gzipped;
// - the page's cumulative layout shift from navigation to the first key
//   wait, and from there through a run to its end (Chromium's layout-shift
//   entries);
// - the page's memory after a session: the JavaScript heap in use and the
//   program's own memory;
// - the page's work while it waits at a prompt with the cursor blinking: the
//   main thread's task time and the layouts over 10 s.
// Lines "=|figure|measured|target|met" are the figures for tools/run-bench.
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { openBrowser, untilWaiting } = require('../tests/web/browser');
const { serve } = require('../tests/web/static_server');
const { keptFiles } = require('../tests/web/page_folder');

const pageFolder = process.argv[2];
if (!pageFolder) {
  console.error('usage: web_page_figures.js PAGE_FOLDER');
  process.exit(2);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const figure = (name, measured, target, met) =>
  console.log(`=|${name}|${measured}|${target}|${met === undefined ? '-' : met ? 'yes' : 'NO'}`);

async function downloadSize(session) {
  const page = await session.browser.newPage();
  const files = [];
  // Files from the server only.
  page.on('response', (response) => {
    if (response.url().startsWith(session.url)) files.push(new URL(response.url()).pathname);
  });
  await page.goto(session.url);
  await untilWaiting(page);
  await page.close();
  let total = 0;
  for (const file of [...new Set(files)]) {
    const name = file === '/' ? 'index.html' : file.slice(1);
    const bytes = fs.readFileSync(path.join(pageFolder, name));
    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
    total += gzipped;
    console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(7)} B, gzipped ${gzipped} B`);
  }
  const kib = total / 1024;
  console.log(`downloaded, gzipped: ${total} B = ${kib.toFixed(1)} KiB`);
  figure('web: download, gzipped', `${kib.toFixed(1)} KiB`, '<= 150 KiB', kib <= 150);
}

// A visitor's first visit: the bytes that came with a body (each gzipped,
// level 9, as a server sends it; an answer 304 brings none) until the
// worker's cache holds the page, against the page's files (the worker's and
// those it keeps) each once.
async function firstVisitBytes(session) {
  const log = [];
  const { server, url } = await serve(pageFolder, 0, { log });
  const names = [...keptFiles(pageFolder), 'service-worker.js'];
  const page = await session.browser.newPage();
  await page.goto(url);
  await untilWaiting(page);
  await page.waitForFunction(async (count) => {
    const caches = await window.caches.keys();
    return caches.length === 1 && (await (await window.caches.open(caches[0])).keys()).length === count;
  }, { timeout: 20000, polling: 100 }, names.length - 1);
  await page.close();
  server.close();
  const gzipped = (name) => zlib.gzipSync(fs.readFileSync(path.join(pageFolder, name)), { level: 9 }).length;
  const bodies = log.filter((answer) => answer.status === 200);
  const fetched = bodies.reduce((sum, answer) => sum + gzipped(answer.name), 0);
  const files = names.reduce((sum, name) => sum + gzipped(name), 0);
  const ratio = fetched / files;
  console.log(`first visit in ${session.engine}: ${log.length} requests, ${bodies.length} with a body ` +
    `(${bodies.map((answer) => answer.name).join(' ')}), ${log.length - bodies.length} answered 304`);
  figure(`web, ${session.engine}: first visit's download, gzipped`,
    `${(fetched / 1024).toFixed(1)} KiB = ${ratio.toFixed(2)}x the files' ${(files / 1024).toFixed(1)} KiB`,
    '<= 1.1x', ratio <= 1.1);
}

// The paint that first shows what a page is for, on each load of a fresh
// visitor: the end of the first rendering update after it is drawn, the same
// script in both pages (a requestAnimationFrame callback, then a message,
// which runs once that update, its style, layout and paint, is done). The
// page's title screen is drawn when the page marks its first frame; a blank
// page's one word is there when its document is read.
const afterPaint = `function benchAfterPaint() {
  requestAnimationFrame(function () {
    var channel = new MessageChannel();
    channel.port1.onmessage = function () { performance.mark('bench:painted'); };
    channel.port2.postMessage(0);
  });
}`;
const titleProbe = `<script>${afterPaint}
(function () {
  var mark = performance.mark.bind(performance);
  performance.mark = function (name) {
    var entry = mark.apply(null, arguments);
    if (name === 'tasvenko:first-frame') benchAfterPaint();
    return entry;
  };
})();</script>`;
const blankPage = `<!doctype html><html lang="en"><title>blank</title><body style="background:#000;color:#111">.
<script>${afterPaint}
benchAfterPaint();</script></body></html>
`;

// The steps of one load, in ms from the navigation's start: the document's
// last byte, the document read (with the page's own scripts), the page's
// first frame drawn (the title page's), the paint mark, and the browser's own
// first contentful paint where it tells one within a second. Each load in a
// fresh context where the engine's automation has them (a window of its own
// elsewhere: WebKit's session keeps no HTTP cache).
async function stepsOfLoad(session, url) {
  const context = session.engine === 'webkit' ? session.browser : await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  const handle = await page.waitForFunction(() => {
    const time = (name) => (performance.getEntriesByName(name)[0] || {}).startTime;
    const painted = time('bench:painted');
    if (painted === undefined) return false;
    const contentful = time('first-contentful-paint');
    if (contentful === undefined && performance.now() < painted + 1000) return false;
    const [navigation] = performance.getEntriesByType('navigation');
    return { document: navigation.responseEnd, read: navigation.domInteractive,
      frame: time('tasvenko:first-frame') ?? null, painted, contentful: contentful ?? null };
  }, { timeout: 10000, polling: 50 });
  const steps = await handle.jsonValue();
  await (context === session.browser ? page.close() : context.close());
  return steps;
}

const stepNames = { document: 'the document in', read: 'read', frame: 'first frame drawn',
  painted: 'painted', contentful: 'the browser\'s own first contentful paint' };

// Each step's median over the loads that have it.
function stepMedians(loads) {
  const medians = {};
  for (const step of Object.keys(stepNames)) {
    const told = loads.map((load) => load[step]).filter((time) => time !== null);
    if (told.length) medians[step] = median(told);
  }
  return medians;
}

async function firstPaint(session) {
  // No service worker: each load is a first visit, as the blank page's is.
  const title = await serve(pageFolder, 0, { missing: ['service-worker.js'],
    rewrite: { 'index.html': (text) => text.replace('<head>', `<head>${titleProbe}`) } });
  const blankFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'tasvenko-blank-'));
  fs.writeFileSync(path.join(blankFolder, 'index.html'), blankPage);
  const blank = await serve(blankFolder);
  const loads = 20;
  const runs = { title: [], blank: [] };
  try {
    for (let i = 0; i < loads; i++) {
      runs.blank.push(await stepsOfLoad(session, blank.url));
      runs.title.push(await stepsOfLoad(session, title.url));
    }
  } finally {
    title.server.close();
    blank.server.close();
    fs.rmSync(blankFolder, { recursive: true, force: true });
  }
  const medians = { title: stepMedians(runs.title), blank: stepMedians(runs.blank) };
  for (const which of ['title', 'blank']) {
    console.log(`${session.engine}, ${which === 'title' ? 'the title screen painted' : 'a blank page painted'}, ms: ` +
      runs[which].map((load) => load.painted.toFixed(1)).join(' '));
    console.log(`  where the time goes, medians in ms from the navigation: ` +
      Object.entries(medians[which]).map(([step, time]) => `${stepNames[step]} ${time.toFixed(1)}`).join(', '));
  }
  // The browser's own paint timing is a like measure only where its first
  // contentful paint is the one that shows the title screen.
  const contentful = runs.title.filter((load) => load.contentful !== null && load.contentful >= load.frame).length;
  if (contentful === loads && medians.blank.contentful !== undefined) {
    console.log(`  ${session.engine}'s own first contentful paint showed the title screen in every load: ` +
      `${(medians.title.contentful / medians.blank.contentful).toFixed(2)} the blank page's`);
  } else {
    console.log(`  ${session.engine}'s own first contentful paint showed the title screen in ${contentful} of ` +
      `${loads} loads; before it, the page as it loads (its controls, the loading text)`);
  }
  const ms = medians.title.painted;
  const ratio = ms / medians.blank.painted;
  figure(`web, ${session.engine}: navigation to the title screen painted, median of ${loads}`, `${ms.toFixed(1)} ms`,
    '<= 100 ms', ms <= 100);
  figure(`web, ${session.engine}: title screen painted / a blank page painted, medians of ${loads}`,
    `${ratio.toFixed(2)} (${ms.toFixed(1)} / ${medians.blank.painted.toFixed(1)} ms)`, '<= 1.5', ratio <= 1.5);
}

// The sum of the layout shifts the page has seen so far.
const layoutShift = (page) => page.evaluate(() => new Promise((resolve) => {
  // Shifts are reported with the frame after them.
  requestAnimationFrame(() => requestAnimationFrame(() => {
    // As the metric counts: shifts right after input are the input's doing.
    new PerformanceObserver((list) => resolve(list.getEntries().filter((e) => !e.hadRecentInput)
      .reduce((sum, e) => sum + e.value, 0)))
      .observe({ type: 'layout-shift', buffered: true });
    setTimeout(() => resolve(0), 100);
  }));
}));

async function layoutShifts(session) {
  const page = await session.browser.newPage();
  await page.goto(session.url);
  await untilWaiting(page);
  const atLoad = await layoutShift(page);
  for (const key of ['Enter', '1', '0', 'Enter']) await page.keyboard.press(key);
  await page.waitForFunction(() => window.tasvenko.status() === 0, { timeout: 10000 });
  const atEnd = await layoutShift(page);
  await page.close();
  figure('web: cumulative layout shift, at load', atLoad.toFixed(4), '= 0', atLoad === 0);
  figure('web: cumulative layout shift, load to the end of a run', atEnd.toFixed(4), '= 0', atEnd === 0);
}

async function keyToCell(session) {
  const page = await session.browser.newPage();
  await page.goto(session.url);
  await untilWaiting(page);
  await page.keyboard.press('Enter');
  await untilWaiting(page);
  await page.evaluate(() => {
    window.keyTimes = [];
    let pressed = null;
    window.addEventListener('keydown', (event) => { pressed = event.timeStamp; }, true);
    new MutationObserver(() => {
      if (pressed !== null) window.keyTimes.push(performance.now() - pressed);
      pressed = null;
    }).observe(document.getElementById('screen-text'),
      { subtree: true, childList: true, characterData: true });
  });
  // The keys through the browser's input pipeline, as a keyboard sends them.
  for (let i = 0; i < 1000; i++) {
    await page.keyboard.press(i % 2 ? 'Backspace' : '5');
    await untilWaiting(page);
  }
  const times = await page.evaluate(() => window.keyTimes);
  const tick = await page.evaluate(() => {
    const start = performance.now();
    let now = start;
    while (now === start) now = performance.now();
    return now - start;
  });
  const sorted = [...times].sort((a, b) => a - b);
  const mean = times.reduce((sum, t) => sum + t, 0) / times.length;
  console.log(`key to changed cell in ${session.engine} over ${times.length} keys, ms: ` +
    `median ${median(times).toFixed(3)}, mean ${mean.toFixed(3)}, 90% ${sorted[Math.floor(sorted.length * 0.9)].toFixed(3)}, ` +
    `max ${sorted.at(-1).toFixed(3)}; the page's clock ticks by ${tick.toFixed(3)} ms`);
  const ms = median(times);
  const name = { chromium: 'web: key event to changed cell, median of 1000',
    firefox: 'web, Firefox: key event to changed cell, median 1000',
    webkit: 'web, WebKit: key event to changed cell, median 1000' }[session.engine];
  figure(name, `${ms.toFixed(2)} ms`, '<= 4 ms', times.length === 1000 && ms <= 4);
  return page;
}

async function memory(page) {
  // After the thousand keys: a calculation, then back to the main menu.
  for (const key of ['Enter', '1', 'Enter', '2', 'Enter', '3', 'Enter', 'Enter']) {
    await page.keyboard.press(key);
  }
  await untilWaiting(page);
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  await client.send('HeapProfiler.collectGarbage');
  const { metrics } = await client.send('Performance.getMetrics');
  const metric = (name) => metrics.find((m) => m.name === name).value;
  const heap = metric('JSHeapUsedSize') / (1 << 20);
  const programMemory = await page.evaluate(() => Module.HEAPU8.length) / (1 << 20);
  const repaints = await page.evaluate(() => Array.from({ length: 20 }, () => {
    const start = performance.now();
    window.dispatchEvent(new Event('resize'));
    return performance.now() - start;
  }));
  console.log(`the whole grid laid out and painted again (as after a resize), median of 20: ` +
    `${median(repaints).toFixed(1)} ms`);
  console.log(`JavaScript heap in use ${heap.toFixed(2)} MiB of ${(metric('JSHeapTotalSize') / (1 << 20)).toFixed(2)} ` +
    `MiB; the program's memory ${programMemory.toFixed(2)} MiB; ${metric('Nodes')} DOM nodes`);
  figure('web: page memory, JavaScript heap + the program\'s',
    `${(heap + programMemory).toFixed(2)} MiB (${heap.toFixed(2)} + ${programMemory.toFixed(2)})`, '-');
}

async function idleWork(session) {
  const page = await session.browser.newPage();
  await page.goto(session.url);
  await untilWaiting(page);
  await page.keyboard.press('Enter');
  await untilWaiting(page);
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const metrics = async () => Object.fromEntries(
    (await client.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metrics();
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const after = await metrics();
  const work = (after.TaskDuration - before.TaskDuration) * 1000;
  const layouts = after.LayoutCount - before.LayoutCount;
  const styles = after.RecalcStyleCount - before.RecalcStyleCount;
  const script = (after.ScriptDuration - before.ScriptDuration) * 1000;
  console.log(`idle at the main menu's prompt for 10 s: ${work.toFixed(1)} ms of tasks ` +
    `(${script.toFixed(1)} ms script), ${layouts} layouts, ${styles} style recalculations`);
  figure('web: idle work at a prompt with the cursor blinking, per 10 s',
    `${work.toFixed(1)} ms, ${layouts} layouts`, '<= 50 ms, no layout', work <= 50 && layouts === 0);
  await page.close();
}

(async () => {
  const session = await openBrowser(pageFolder);
  try {
    await firstVisitBytes(session);
    await firstPaint(session);
    if (session.engine !== 'chromium') {
      // The other engines take the figures their automation allows.
      await (await keyToCell(session)).close();
      return;
    }
    await downloadSize(session);
    await layoutShifts(session);
    const page = await keyToCell(session);
    await memory(page);
    await idleWork(session);
  } finally {
    await session.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
