'use strict';
// Pictures of the browser page for the README: the grid alone at the PC's own
// 720 by 400 pixels, and a phone's whole page (390 by 844 CSS pixels at ratio
// 3, a touch screen) in an entry, the cursor standing still (reduced motion),
// written as PNG files.
//   node tools/web-screenshots.js PAGE_FOLDER OUTPUT_FOLDER
const fs = require('fs');
const path = require('path');
const { openBrowser, openPage, pressKeys } = require('../tests/web/browser');

const [pageFolder, outputFolder] = process.argv.slice(2);
if (!pageFolder || !outputFolder) {
  console.error('usage: web-screenshots.js PAGE_FOLDER OUTPUT_FOLDER');
  process.exit(2);
}

const typed = (text) => [...text].map((c) => ({ key: c === '\r' ? 'Enter' : c }));
const pictures = [
  { file: 'title.png', keys: [] },
  { file: 'main-menu.png', keys: typed('\r') },
  { file: 'result.png', keys: typed('\r1\r2\r3\r') },
  { file: 'stop.png', keys: typed('\r1\r1E39\r') },
];

async function phonePicture(session, file) {
  const page = await openPage(session, { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true,
    isMobile: true });
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await pressKeys(page, typed('\r1\r2'));
  if (!await page.evaluate(() => document.getElementById('stage').classList.contains('zoomed'))) {
    throw new Error('the phone shows the whole grid, not the view of the cursor\'s part');
  }
  await page.screenshot({ path: file });
  console.log(`wrote ${file}`);
  await page.close();
}

(async () => {
  const session = await openBrowser(pageFolder);
  try {
    fs.mkdirSync(outputFolder, { recursive: true });
    await phonePicture(session, path.join(outputFolder, 'phone.png'));
    for (const picture of pictures) {
      // Room under the grid for the page's controls, which take three lines
      // at this width.
      const page = await openPage(session, { width: 720, height: 560 });
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
      await pressKeys(page, picture.keys);
      await page.waitForFunction(() => window.tasvenko.cursor().visible ===
        !document.getElementById('cursor').hidden);
      const grid = await page.$('#screen');
      const box = await grid.boundingBox();
      if (Math.round(box.width) !== 720 || Math.round(box.height) !== 400) {
        throw new Error(`the grid is ${box.width} by ${box.height}, not 720 by 400`);
      }
      const file = path.join(outputFolder, picture.file);
      await grid.screenshot({ path: file });
      console.log(`wrote ${file}`);
      await page.close();
    }
  } finally {
    await session.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
