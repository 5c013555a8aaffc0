'use strict';
// The browser page's figures, in headless Chromium on this machine, and the
// key-to-cell time alone in the engine TASVENKO_BROWSER names (browser.js):
//   node bench/web_page_figures.js PAGE_FOLDER
// - what a visitor downloads, each file gzipped (level 9) as a server sends it;
// - the time from navigation to the first complete frame (the title screen
//   drawn into the canvas), median of 20 loads, each in a fresh browser
//   context with nothing cached, and beside it the first paint of a blank
//   page (black, as the page is) loaded the same way in between;
// - the page's cumulative layout shift from navigation to the first key
//   wait, and from there through a run to its end (Chromium's layout-shift
//   entries);
// - the time from a key event to the changed cell (the keydown's time stamp
//   to the moment the page's cells have changed), median of 1,000 keys: a
//   digit and Backspace in turn in the main menu's entry box;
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

// The time of a mark on a page loaded in a fresh context, once it is there.
async function markInFreshContext(session, url, wait, mark) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  await wait(page);
  const time = await page.evaluate((name) => performance.getEntriesByName(name)[0].startTime, mark);
  await context.close();
  return time;
}

async function firstFrame(session, blankUrl) {
  const times = [];
  const blankTimes = [];
  const firstPaint = (page) => page.waitForFunction(
    () => performance.getEntriesByName('first-paint').length > 0, { timeout: 10000 });
  for (let i = 0; i < 20; i++) {
    blankTimes.push(await markInFreshContext(session, blankUrl, firstPaint, 'first-paint'));
    times.push(await markInFreshContext(session, session.url, untilWaiting, 'tasvenko:first-frame'));
  }
  console.log(`navigation to first frame, ms: ${times.map((t) => t.toFixed(1)).join(' ')}`);
  console.log(`a blank page's first paint, ms: ${blankTimes.map((t) => t.toFixed(1)).join(' ')}`);
  const ms = median(times);
  figure('web: navigation to first frame, median of 20', `${ms.toFixed(1)} ms`, '<= 100 ms', ms <= 100);
  const ratio = ms / median(blankTimes);
  figure('web: first frame / a blank page\'s first paint, medians of 20',
    `${ratio.toFixed(2)} (${ms.toFixed(1)} / ${median(blankTimes).toFixed(1)} ms)`, '<= 1.5', ratio <= 1.5);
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
  const blankFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'tasvenko-blank-'));
  fs.writeFileSync(path.join(blankFolder, 'index.html'),
    '<!doctype html><html lang="en"><title>blank</title><body style="background:#000"></body></html>\n');
  const blank = await serve(blankFolder);
  try {
    if (session.engine !== 'chromium') {
      // The other engines take the one figure their automation allows.
      await (await keyToCell(session)).close();
      return;
    }
    await downloadSize(session);
    await firstFrame(session, blank.url);
    await layoutShifts(session);
    const page = await keyToCell(session);
    await memory(page);
    await idleWork(session);
  } finally {
    await session.close();
    blank.server.close();
    fs.rmSync(blankFolder, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
