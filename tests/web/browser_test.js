'use strict';
// The page calls the browser tests are written with act alike in every engine
// (browser.js, and webdriver_page.js where WebDriver stands in for puppeteer):
// what they return, how they fail, and the page's events.
//   node tests/web/browser_test.js PAGE_FOLDER
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { openBrowser, openPage, untilWaiting, shownFrame } = require('./browser');

const [pageFolder] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: browser_test.js PAGE_FOLDER');
  process.exit(2);
}

let session;
before(async () => { session = await openBrowser(pageFolder); });
after(async () => { await session.close(); });

// Width and height from a PNG's header.
function pngSize(png) {
  assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

test('evaluating, waiting, finding elements and taking pictures', async () => {
  const page = await openPage(session, { width: 800, height: 600 });
  assert.equal(await page.evaluate((a, b) => a + b, 2, 3), 5);
  assert.deepEqual(await page.evaluate((list) => list.map((n) => n * 2), [1, 2]), [2, 4]);
  assert.equal(await page.evaluate(() => undefined), undefined);
  assert.equal(await page.evaluate(async () => 'later'), 'later');
  await assert.rejects(page.evaluate(() => { throw new Error('thrown in the page'); }), /thrown in the page/);

  const waited = await page.waitForFunction((wanted) => window.tasvenko.waiting() && wanted, {}, 'yes');
  assert.equal(await waited.jsonValue(), 'yes');
  await assert.rejects(page.waitForFunction(() => false, { timeout: 300 }), /300/);

  assert.equal(await page.$('#no-such-element'), null);
  assert.equal(await page.$eval('#keyboard', (element, suffix) => element.tagName + suffix, '!'), 'TEXTAREA!');
  const grid = await page.$('#grid');
  const box = await grid.boundingBox();
  const rect = await page.evaluate(() => {
    const { x, y, width, height } = document.getElementById('grid').getBoundingClientRect();
    return { x, y, width, height };
  });
  for (const side of ['x', 'y', 'width', 'height']) assert.ok(Math.abs(box[side] - rect[side]) < 1, side);
  assert.equal(await (await page.$('#touch-keys')).boundingBox(), null, 'a hidden element has no box');

  assert.deepEqual(pngSize(await page.screenshot()), { width: 800, height: 600 });
  await page.close();
});

test('keys typed, text put in, buttons clicked, and a reload', async () => {
  const page = await openPage(session);
  const entry = async () => (await shownFrame(page)).codes[19].slice(86, 94);
  await page.keyboard.press('Enter');
  await page.keyboard.type('12');
  await page.keyboard.sendCharacter('34');
  await untilWaiting(page);
  assert.equal(await entry(), '31323334');
  // Ctrl-T's button shows the key labels on the bottom row.
  const bottomRow = async () => (await shownFrame(page)).codes[24];
  const before = await bottomRow();
  await page.click('button[data-ctrl][data-key="t"]');
  await untilWaiting(page);
  assert.notEqual(await bottomRow(), before);
  await page.reload();
  await untilWaiting(page);
  assert.equal((await shownFrame(page)).codes[19].slice(86, 94), '20202020', 'the title screen again');
  await page.close();
});

test('the page\'s errors and console lines are told', async () => {
  const page = await openPage(session);
  const told = [];
  page.on('console', (message) => told.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => told.push(`error: ${error.message}`));
  await page.evaluate(() => {
    console.warn('a warning', 1);
    setTimeout(() => { throw new Error('thrown later'); }, 0);
  });
  // Events arrive on their own time; WebDriver's with the next call.
  for (let i = 0; i < 500 && told.length < 2; i++) await page.evaluate(() => new Promise((r) => setTimeout(r, 20)));
  // Each engine words an uncaught error's message in its own way.
  assert.equal(told.length, 2, told.join('; '));
  assert.match(told.find((line) => line.startsWith('error:')) || '', /^error: .*thrown later$/);
  assert.ok(told.includes('warn: a warning 1'), told.join('; '));
  await page.close();
});
