'use strict';
// How long the browser page takes to type a paste, in the engine
// TASVENKO_BROWSER names (browser.js):
//   node bench/web_paste_figures.js PAGE_FOLDER
// A paste of 100 KB, 1 MB and 10 MB, each on a fresh page at the title
// screen: calculations one after the other, each back to the main menu
// (Enter; then 1, 2.5, 3 and Enter for screen 1, and so on through the nine
// screens), the text put on a paste event's clipboard as the browser hands
// it over. The time is from the event to the moment the program has taken
// the last key and waits for another, measured in the page (a timer looks
// every few milliseconds); beside it the longest time between two of
// the page's animation frames meanwhile, which tells whether the page kept
// painting and taking input.
// Lines "=|figure|measured|target|met" are the figures for tools/run-bench.
const { openBrowser, openPage } = require('../tests/web/browser');

const pageFolder = process.argv[2];
if (!pageFolder) {
  console.error('usage: web_paste_figures.js PAGE_FOLDER');
  process.exit(2);
}

const figure = (name, measured, target, met) =>
  console.log(`=|${name}|${measured}|${target}|${met === undefined ? '-' : met ? 'yes' : 'NO'}`);

// One calculation of each of the nine screens, in turn.
const session = Array.from({ length: 9 }, (_, screen) => `${screen + 1}\r\n2.5\r\n3\r\n\r\n`).join('');
const sizes = [{ name: '100 KB', bytes: 100 * 1000 }, { name: '1 MB', bytes: 1000 * 1000 },
  { name: '10 MB', bytes: 10 * 1000 * 1000 }];
// The time a paste of 1 MB may take.
const megabyteTargetMs = 2000;

function typePaste(page, block, bytes) {
  return page.evaluate((text, length) => new Promise((resolve) => {
    const pasted = '\r\n' + text.repeat(Math.round((length - 2) / text.length));
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    const event = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
    Object.defineProperty(event, 'clipboardData', { value: data });
    let lastFrame = performance.now();
    let longestFrame = 0;
    let frames = 0;
    let done = false;
    const frame = (now) => {
      longestFrame = Math.max(longestFrame, now - lastFrame);
      lastFrame = now;
      frames++;
      if (!done) requestAnimationFrame(frame);
    };
    const start = performance.now();
    const watch = () => {
      if (!window.tasvenko.waiting()) {
        setTimeout(watch, 1);
        return;
      }
      done = true;
      resolve({ ms: performance.now() - start, longestFrame, frames, length: pasted.length });
    };
    document.getElementById('keyboard').dispatchEvent(event);
    requestAnimationFrame(frame);
    watch();
  }), block, bytes);
}

(async () => {
  const browser = await openBrowser(pageFolder);
  const engineName = { chromium: 'Chromium', firefox: 'Firefox', webkit: 'WebKit' }[browser.engine];
  try {
    for (const { name, bytes } of sizes) {
      const page = await openPage(browser);
      const { ms, longestFrame, frames, length } = await typePaste(page, session, bytes);
      const atMenu = await page.evaluate(() => window.tasvenko.cells()
        .some((row) => String.fromCharCode(...row.map((cell) => cell.code)).includes('MAIN MENU')));
      await page.close();
      const perMegabyte = ms / (length / 1e6);
      console.log(`${browser.engine}: ${length} characters pasted, typed in ${ms.toFixed(0)} ms ` +
        `(${perMegabyte.toFixed(0)} ms per MB), ${frames} frames, the longest ${longestFrame.toFixed(1)} ms` +
        `${atMenu ? '' : '; NOT back at the main menu'}`);
      const target = name === '1 MB' ? `<= ${megabyteTargetMs / 1000} s` : '-';
      figure(`web, ${engineName}: paste of ${name} typed (longest frame)`,
        `${(ms / 1000).toFixed(2)} s (${longestFrame.toFixed(0)} ms)`, target,
        name === '1 MB' ? atMenu && ms <= megabyteTargetMs : undefined);
    }
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
