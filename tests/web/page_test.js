'use strict';
// The built page in the browser engine TASVENKO_BROWSER names (browser.js):
// real keyboard events, then the page's cells compared with the hand-written
// screens and the headless console's frames that web_expectations prints.
//   node tests/web/page_test.js PAGE_FOLDER WEB_EXPECTATIONS_PROGRAM
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const { beyond, can, openBrowser, openPage, untilWaiting, pressKey, pressKeys, shownFrame,
  blinkStatesOfACell, pasteText } = require('./browser');

const [pageFolder, expectationsProgram] = process.argv.slice(2);
if (!pageFolder || !expectationsProgram) {
  console.error('usage: page_test.js PAGE_FOLDER WEB_EXPECTATIONS_PROGRAM');
  process.exit(2);
}
const expectations = JSON.parse(execFileSync(expectationsProgram, { maxBuffer: 64 << 20 }));
const scenario = (name) => expectations.scenarios.find((s) => s.name === name);
const pictureOf = (codes) => codes.match(/../g).map((h) => expectations.pictureChars[parseInt(h, 16)]).join('');

// The VGA text palette, as the page must draw it.
const vgaPalette = ['000000', '0000AA', '00AA00', '00AAAA', 'AA0000', 'AA00AA', 'AA5500', 'AAAAAA',
  '555555', '5555FF', '55FF55', '55FFFF', 'FF5555', 'FF55FF', 'FFFF55', 'FFFFFF'];

let session;
before(async () => { session = await openBrowser(pageFolder); });
after(async () => { await session.close(); });

// The differences between two frames, row by row, as readable lines.
function frameDifferences(shown, wanted) {
  const lines = [];
  for (let row = 0; row < 25; row++) {
    if (shown.codes[row] !== wanted.codes[row]) {
      lines.push(`row ${row + 1} page:     |${pictureOf(shown.codes[row])}|`,
        `row ${row + 1} expected: |${pictureOf(wanted.codes[row])}|`);
    }
    if (shown.attributes[row] !== wanted.attributes[row]) {
      lines.push(`row ${row + 1} colours page ${shown.attributes[row]}`,
        `row ${row + 1} colours expected ${wanted.attributes[row]}`);
    }
  }
  const cursor = (c) => `${c.row},${c.column} ${c.visible ? c.shape : 'hidden'}`;
  if (cursor(shown.cursor) !== cursor(wanted.cursor)) {
    lines.push(`cursor page ${cursor(shown.cursor)}, expected ${cursor(wanted.cursor)}`);
  }
  return lines;
}

function assertShows(shown, wanted, what) {
  const differences = frameDifferences(shown, wanted);
  assert.equal(differences.length, 0, `${what}:\n${differences.join('\n')}`);
}

// A hand-written screen: its picture, the colours of every cell, and the cursor.
function assertShowsPicture(shown, expected, what) {
  const lines = [];
  for (let row = 0; row < 25; row++) {
    const picture = pictureOf(shown.codes[row]);
    if (picture !== expected.picture[row]) {
      lines.push(`row ${row + 1} page:     |${picture}|`, `row ${row + 1} expected: |${expected.picture[row]}|`);
    }
    if (shown.attributes[row] !== expected.attributes[row]) lines.push(`row ${row + 1}: colours differ`);
  }
  const { row, column } = expected.cursor;
  if (!shown.cursor.visible || shown.cursor.row !== row || shown.cursor.column !== column) {
    lines.push(`cursor at ${shown.cursor.row},${shown.cursor.column}, expected ${row},${column}`);
  }
  assert.equal(lines.length, 0, `${what}:\n${lines.join('\n')}`);
}

const status = (page) => page.evaluate(() => window.tasvenko.status());
const bells = (page) => page.evaluate(() => window.tasvenko.bells());
const statusLine = (page) => page.$eval('#status', (element) => element.textContent);
const inputPastEnd = 'Input past end of file';

// Each scenario as the program leaves it: waiting in an entry, at the key
// prompt of a stop (then one key ends it), or ended by the exit entry.
for (const each of expectations.scenarios) {
  test(`scenario: ${each.name}`, async () => {
    const page = await openPage(session);
    await pressKeys(page, each.keys);
    const shown = await shownFrame(page);
    if (each.expected) assertShowsPicture(shown, each.expected, 'the hand-written screen');
    assertShows(shown, each.waiting || each.final, 'the headless frame');
    assert.equal(await bells(page), each.bells, 'bells');
    if (each.stop === inputPastEnd) {
      assert.equal(await status(page), null);
    } else {
      if (each.waiting) {
        assert.equal(await status(page), null, 'the key prompt waits');
        await pressKeys(page, [{ key: 'x' }]);
        assertShows(await shownFrame(page), each.final, 'after the key prompt');
      }
      assert.equal(await status(page), each.status);
      assert.match(await statusLine(page), new RegExp(`exit status ${each.status}\\b.*Enter`));
    }
    await page.close();
  });
}

test('the long session of the terminal tests, at every checkpoint', async () => {
  const page = await openPage(session);
  const { keys, checkpoints } = expectations.session;
  let typed = 0;
  for (const checkpoint of checkpoints) {
    for (; typed < checkpoint.keyCount; typed++) await pressKey(page, keys[typed]);
    await untilWaiting(page);
    assertShows(await shownFrame(page), checkpoint.frame, checkpoint.name);
    assert.equal(await status(page), checkpoint.stop === '' ? 0 : null, checkpoint.name);
  }
  await page.close();
});

test('after the end, Enter starts a fresh program, and only Enter', async () => {
  const page = await openPage(session);
  await pressKeys(page, scenario('wrong-selection notice').keys);
  assert.equal(await bells(page), 1);
  await pressKeys(page, [{ key: 'Enter' }, ...scenario('exit').keys.slice(1)]);
  assert.equal(await status(page), 0);
  await pressKeys(page, [{ key: 'x' }, { key: 'Escape' }, { key: 'F1' }]);
  assert.equal(await status(page), 0, 'other keys leave the ended program');
  assertShows(await shownFrame(page), scenario('exit').final, 'the last screen stays');
  await pressKeys(page, [{ key: 'Enter' }]);
  assert.equal(await status(page), null);
  assert.equal(await bells(page), 0, 'bells count from the new start');
  assert.equal(await statusLine(page), '');
  assertShowsPicture(await shownFrame(page), scenario('title screen').expected, 'the title again');
  await pressKeys(page, scenario('screen 1: power from current and voltage').keys);
  assertShowsPicture(await shownFrame(page), scenario('screen 1: power from current and voltage').expected,
    'a calculation in the second run');
  await page.close();
});

test('the page takes every key it gives a meaning or a beep, and no other', async () => {
  const page = await openPage(session);
  await pressKeys(page, [{ key: 'Enter' }]);
  await page.evaluate(() => {
    window.keyLog = [];
    // Runs after the page's own listener on the document.
    window.addEventListener('keydown', (e) => window.keyLog.push(e.defaultPrevented));
  });
  const taken = ['a', '1', ' ', 'Enter', 'Backspace', 'Tab', 'ArrowLeft', 'ArrowRight', 'ArrowUp',
    'ArrowDown', 'Home', 'End', 'Insert', 'Delete', 'PageUp', 'PageDown', 'F1', 'F5', 'F11', 'F12',
    'Escape'].map((key) => ({ key }));
  taken.push({ key: 'ArrowLeft', alt: true }, { key: 'ArrowLeft', ctrl: true }, { key: 'Home', ctrl: true },
    { key: 'End', ctrl: true }, { key: 'Backspace', ctrl: true }, { key: 'Tab', shift: true },
    { key: 'f', ctrl: true }, { key: 'l', ctrl: true }, { key: 'r', ctrl: true }, { key: 'u', ctrl: true },
    { key: 'd', alt: true }, { key: 'Enter', ctrl: true }, { key: 'F4', shift: true });
  const kept = [{ key: 'Shift' }, { key: 'Control' }, { key: 'Alt' },
    { key: '=', ctrl: true }, { key: '-', ctrl: true }, { key: '0', ctrl: true }];
  if (can('CapsLock')) kept.push({ key: 'CapsLock' });
  for (const [events, prevented] of [[taken, true], [kept, false]]) {
    for (const event of events) {
      await page.evaluate(() => { window.keyLog.length = 0; });
      await pressKey(page, event);
      const log = await page.evaluate(() => window.keyLog);
      assert.equal(log.at(-1), prevented, `${JSON.stringify(event)} taken: ${log}`);
    }
  }
  await page.close();
});

test('a paste is typed keys, its line ends Enter', async () => {
  const page = await openPage(session);
  const paste = (text) => pasteText(page, text);
  await paste('\r\n1\r\n2\n3\n');
  await untilWaiting(page);
  const result = scenario('screen 1: power from current and voltage');
  assertShowsPicture(await shownFrame(page), result.expected, 'the pasted calculation');
  // Far more than a line holds, in one paste: the line stays full, the rest is
  // refused with beeps, and the Enter at its end still ends the entry.
  await paste('\r\n11\r\n' + 'x'.repeat(20000) + '\r\n');
  await untilWaiting(page);
  assertShowsPicture(await shownFrame(page), scenario('main menu').expected, 'back at the menu');
  assert.ok(await bells(page) > 1, 'the refused characters beeped');
  await page.close();
});

test('held keys, focus lost and regained, resizing and zooming keep the screen working', async () => {
  const page = await openPage(session);
  await pressKeys(page, [{ key: 'Enter' }]);
  // A key held down: its keydown again and again, then one keyup.
  const repeats = can('auto-repeat') ? 4 : 1;
  for (let i = 0; i < repeats; i++) await page.keyboard.down('7');
  await page.keyboard.up('7');
  // Where a held key cannot be sent, typed ones give the rest the same line.
  for (let i = repeats; i < 4; i++) await page.keyboard.press('7');
  await untilWaiting(page);
  const row20 = async () => pictureOf((await shownFrame(page)).codes[19]).slice(43, 47);
  assert.equal(await row20(), '7777', 'auto-repeat types');

  await page.evaluate(() => document.getElementById('keyboard').blur());
  await pressKeys(page, [{ key: 'Backspace' }]);
  assert.equal(await row20(), '777 ', 'keys reach the program with the focus elsewhere');
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard', 'focus returns');

  const before = await shownFrame(page);
  const ratio = can('device scale factor') ? { deviceScaleFactor: 2 } : {};
  for (const viewport of [{ width: 500, height: 900 }, { width: 1600, height: 500, ...ratio },
    { width: 1000, height: 640 }]) {
    await page.setViewport(viewport);
    // Laid out again: the grid fills the window's width or its height above
    // the line beneath it, with one canvas pixel for each device pixel,
    await page.waitForFunction((ratio) => {
      const grid = document.getElementById('grid');
      const rect = grid.getBoundingClientRect();
      const below = document.getElementById('below').offsetHeight;
      const fits = rect.right <= window.innerWidth + 0.5 && rect.bottom + below <= window.innerHeight + 0.5;
      // or a whole number of device pixels per glyph pixel a little smaller.
      const fills = Math.abs(rect.width - document.documentElement.clientWidth) < 2 ||
        Math.abs(rect.bottom + below - window.innerHeight) < 2 || grid.width % 720 === 0;
      return window.devicePixelRatio === ratio && fits && fills &&
        grid.width === Math.floor(rect.width * ratio + 0.01);
    }, { timeout: 30000, polling: 'raf' }, viewport.deviceScaleFactor || 1);
    assertShows(await shownFrame(page), before, `cells at ${JSON.stringify(viewport)}`);
    const box = await page.$eval('#grid', (grid) => {
      const rect = grid.getBoundingClientRect();
      return { width: rect.width, height: rect.height };
    });
    assert.ok(Math.abs(box.width / box.height - 1.8) < 0.01, `720:400 at ${JSON.stringify(box)}`);
    assert.deepEqual(await paintedCellsAgree(page), [], `painted at ${JSON.stringify(viewport)}`);
  }
  await pressKeys(page, [{ key: 'Backspace' }]);
  assert.equal(await row20(), '77  ');
  await page.close();
});

// Every blank cell is its background colour throughout, every other cell shows
// something of its glyph: the canvas draws what cells() says, in VGA colours.
async function paintedCellsAgree(page) {
  return page.evaluate((palette) => {
    const grid = document.getElementById('grid');
    const pixels = grid.getContext('2d').getImageData(0, 0, grid.width, grid.height).data;
    const cells = window.tasvenko.cells();
    const wrong = [];
    for (let row = 0; row < 25; row++) {
      for (let column = 0; column < 80; column++) {
        const cell = cells[row][column];
        const bg = palette[cell.bg];
        const x0 = Math.round(column * grid.width / 80);
        const x1 = Math.round((column + 1) * grid.width / 80);
        const y0 = Math.round(row * grid.height / 25);
        const y1 = Math.round((row + 1) * grid.height / 25);
        let other = 0;
        // The outermost pixels may carry a neighbour's box line.
        for (let y = y0 + 1; y < y1 - 1; y++) {
          for (let x = x0 + 1; x < x1 - 1; x++) {
            const at = 4 * (y * grid.width + x);
            const hex = [0, 1, 2].map((i) => pixels[at + i].toString(16).padStart(2, '0')).join('');
            if (hex.toUpperCase() !== bg) other++;
          }
        }
        const blank = cell.code === 32 || cell.code === 0 || cell.code === 255;
        if (blank ? other > 0 : other === 0) wrong.push(`${row + 1},${column + 1}`);
      }
    }
    return wrong;
  }, vgaPalette);
}

test('the canvas shows the cells in the VGA palette; the cursor as the PC draws it', async () => {
  const page = await openPage(session);
  assert.deepEqual(await paintedCellsAgree(page), [], 'title screen');
  await pressKeys(page, [{ key: 'Enter' }]);
  assert.deepEqual(await paintedCellsAgree(page), [], 'main menu');
  // Where the cursor mark stands, in cells, once it shows (it blinks).
  const cursorBox = async () => (await page.waitForFunction(() => {
    const grid = document.getElementById('grid').getBoundingClientRect();
    const mark = document.getElementById('cursor');
    if (mark.hidden) return null;
    const rect = mark.getBoundingClientRect();
    const cellWidth = grid.width / 80;
    const cellHeight = grid.height / 25;
    return { column: (rect.left - grid.left) / cellWidth + 1, row: (rect.top - grid.top) / cellHeight + 1,
      width: rect.width / cellWidth, height: rect.height / cellHeight,
      colour: getComputedStyle(mark).backgroundColor };
  }, { timeout: 30000, polling: 'raf' })).jsonValue();
  // The cursor stands on whole device pixels: up to half of one (0.04 of a
  // cell 12.5 pixels wide) from its exact share of the grid.
  const near = (a, b) => Math.abs(a - b) < 0.045;
  let box = await cursorBox();
  assert.ok(near(box.column, 44) && near(box.row, 20 + 14 / 16) && near(box.height, 2 / 16) &&
    near(box.width, 1), `underline ${JSON.stringify(box)}`);
  assert.equal(box.colour, 'rgb(255, 255, 255)', 'the colour of the character under it');
  await pressKeys(page, [{ key: 'Insert' }]);
  assert.equal((await page.evaluate(() => window.tasvenko.cursor())).shape, 'block');
  box = await cursorBox();
  assert.ok(near(box.row, 20.5) && near(box.height, 0.5), `lower half ${JSON.stringify(box)}`);

  if (can('reduced motion')) {
    // Without motion the cursor stands still.
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await cursorBox();
    const shown = await page.evaluate(async () => {
      const samples = [];
      for (let sample = 0; sample < 12; sample++) {
        await new Promise((resolve) => setTimeout(resolve, 60));
        samples.push(!document.getElementById('cursor').hidden);
      }
      return samples;
    });
    assert.deepEqual(shown, Array(12).fill(true), 'the cursor shows throughout');
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  }

  // The program's screens never blink; a cell handed over with the blink bit
  // (an A, bright white on blue) shows its glyph only half the time.
  assert.deepEqual(await blinkStatesOfACell(page), [false, true], 'the blinking glyph comes and goes');
  await page.close();
});

test('screen readers: the screen\'s text and a live region that tells the changed rows',
  { skip: beyond('the accessibility tree') }, async () => {
  const page = await openPage(session);
  await pressKeys(page, [{ key: 'Enter' }]);
  const client = await page.createCDPSession();
  const tree = async () => (await client.send('Accessibility.getFullAXTree')).nodes;
  const liveText = async () => {
    const nodes = await tree();
    const live = nodes.find((node) => (node.properties || []).some((property) =>
      property.name === 'live' && property.value.value === 'polite'));
    assert.ok(live, 'a polite live region');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const text = (node) => [node.name && node.name.value, ...(node.childIds || []).map((id) =>
      byId.has(id) ? text(byId.get(id)) : '')].filter(Boolean).join(' ');
    return text(live);
  };
  const allText = (await tree()).map((node) => node.name && node.name.value).filter(Boolean).join('\n');
  assert.match(allText, /MAIN MENU/, 'the screen text is in the tree');
  assert.match(allText, /\(10\) Exit this program\./);
  assert.match(allText, /Keyboard of the calculator/, 'the input is named');
  // A typed character is heard as itself, not its row again.
  await pressKeys(page, [{ key: '4' }]);
  assert.match(await liveText(), /^4\b/);
  assert.doesNotMatch(await liveText(), /Selection/);
  await pressKeys(page, [{ key: 'Enter' }]);
  assert.match(await liveText(), /FIND CURRENT/);
  await page.close();
});

test('on a touch screen: a tap opens the keyboard, and a row of the keys it lacks',
  { skip: beyond('a touch screen') }, async () => {
  const page = await openPage(session, { width: 800, height: 700, hasTouch: true, isMobile: true });
  const grid = await page.$('#grid');
  const rect = await grid.boundingBox();
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');
  assert.equal(await page.$eval('#touch-keys', (row) => row.hidden), false);
  await pressKeys(page, [{ key: 'Enter' }]);
  // What a soft keyboard types arrives as text in the input field.
  await page.keyboard.sendCharacter('12');
  await untilWaiting(page);
  const entry = async () => pictureOf((await shownFrame(page)).codes[19]).slice(43, 46);
  assert.equal(await entry(), '12 ');
  await page.tap('#touch-keys button[data-key="Escape"]');
  await untilWaiting(page);
  assert.equal(await entry(), '   ', 'the row\'s Esc erased the line');
  await page.keyboard.sendCharacter('1');
  await page.tap('#touch-keys button[data-key="ArrowLeft"]');
  await page.tap('#touch-ctrl');
  await page.keyboard.sendCharacter('c');
  await untilWaiting(page);
  assert.match(pictureOf((await shownFrame(page)).codes[19]), /1\*Break\*/, 'Ctrl from the row, c typed');
  await page.close();
});
