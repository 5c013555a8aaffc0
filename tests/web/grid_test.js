'use strict';
// The page's grid read back from its canvas: box lines that join across cells
// at every device pixel ratio, nothing but the 16 VGA colours, the same
// pixels after a change of ratio as after a fresh load, the cursor's shapes on
// whole device pixels, and an idle page that does no work but its blinks.
//   node tests/web/grid_test.js PAGE_FOLDER
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { openBrowser, openPage, pressKeys, beyond, can, blinkStatesOfACell } = require('./browser');

const [pageFolder] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: grid_test.js PAGE_FOLDER');
  process.exit(2);
}

const vgaPalette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
const doubleVertical = 0xBA;
const doubleHorizontal = 0xCD;

// A new viewport, then a frame drawn: headless browsers tell the page of a
// change of device pixel ratio alone only when they render.
async function resize(page, viewport) {
  await page.setViewport(viewport);
  await page.screenshot();
}

let session;
before(async () => { session = await openBrowser(pageFolder); });
after(async () => { await session.close(); });

// Runs of a box line in the cells: [first, last] cells of each run of at least
// two cells of `code`, down a column or along a row.
function boxLineRuns(cells, code, down) {
  const runs = [];
  const [outer, inner] = down ? [80, 25] : [25, 80];
  for (let a = 0; a < outer; a++) {
    let start = null;
    for (let b = 0; b <= inner; b++) {
      const [row, column] = down ? [b, a] : [a, b];
      const on = b < inner && cells[row][column].code === code;
      if (on && start === null) start = b;
      if (!on && start !== null) {
        if (b - start >= 2) runs.push(down ? { column: a, rows: [start, b - 1] } : { row: a, columns: [start, b - 1] });
        start = null;
      }
    }
  }
  return runs;
}

// Where the strokes of a double line stand in its 9 by 16 glyph: the glyph
// columns of ║, the glyph rows of ═, from the page's glyph table.
async function strokes(page, code, down) {
  return page.evaluate((glyph, vertical) => {
    const rows = window.tasvenkoGlyphs.subarray(glyph * 16, glyph * 16 + 16);
    if (vertical) return [...Array(9).keys()].filter((x) => (rows[0] >> (8 - x)) & 1);
    return [...Array(16).keys()].filter((y) => rows[y] === 0x1ff);
  }, code, down);
}

// Device pixels off a stroke's line: along each run of the line, every device
// pixel at the centre of a stroke must be the line's colour.
async function gapsInLines(page) {
  const cells = await page.evaluate(() => window.tasvenko.cells());
  const vertical = { runs: boxLineRuns(cells, doubleVertical, true), at: await strokes(page, doubleVertical, true) };
  const horizontal = { runs: boxLineRuns(cells, doubleHorizontal, false),
    at: await strokes(page, doubleHorizontal, false) };
  assert.equal(vertical.at.length, 2, 'two vertical strokes');
  assert.equal(horizontal.at.length, 2, 'two horizontal strokes');
  const gaps = await page.evaluate((vertical, horizontal, cellsShown, palette) => {
    const grid = document.getElementById('grid');
    const data = grid.getContext('2d').getImageData(0, 0, grid.width, grid.height).data;
    const rgb = (x, y) => {
      const at = 4 * (y * grid.width + x);
      return (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
    };
    const devicePixel = (glyphPixel, devicePixels, glyphPixels) =>
      Math.floor((glyphPixel + 0.5) * devicePixels / glyphPixels);
    const gaps = [];
    for (const run of vertical.runs) {
      const colour = palette[cellsShown[run.rows[0]][run.column].fg];
      for (const stroke of vertical.at) {
        const x = devicePixel(run.column * 9 + stroke, grid.width, 720);
        const top = Math.round(run.rows[0] * 16 * grid.height / 400);
        const bottom = Math.round((run.rows[1] + 1) * 16 * grid.height / 400);
        for (let y = top; y < bottom; y++) if (rgb(x, y) !== colour) gaps.push(`║ at ${x},${y}`);
      }
    }
    for (const run of horizontal.runs) {
      const colour = palette[cellsShown[run.row][run.columns[0]].fg];
      for (const stroke of horizontal.at) {
        const y = devicePixel(run.row * 16 + stroke, grid.height, 400);
        const left = Math.round(run.columns[0] * 9 * grid.width / 720);
        const right = Math.round((run.columns[1] + 1) * 9 * grid.width / 720);
        for (let x = left; x < right; x++) if (rgb(x, y) !== colour) gaps.push(`═ at ${x},${y}`);
      }
    }
    return gaps.slice(0, 10);
  }, vertical, horizontal, cells, vgaPalette);
  return { vertical: vertical.runs.length, horizontal: horizontal.runs.length, gaps };
}

// The colours of the grid's pixels that are none of the palette's.
async function foreignColours(page) {
  return page.evaluate((palette) => {
    const grid = document.getElementById('grid');
    const data = grid.getContext('2d').getImageData(0, 0, grid.width, grid.height).data;
    const allowed = new Set(palette);
    const foreign = new Set();
    for (let at = 0; at < data.length; at += 4) {
      const rgb = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
      if (!allowed.has(rgb) || data[at + 3] !== 255) foreign.add(rgb.toString(16));
    }
    return [...foreign].slice(0, 10);
  }, vgaPalette);
}

// An engine whose automation cannot set a device pixel ratio draws at 1 only.
const ratios = can('device scale factor') ? [1, 1.25, 2] : [1];
const ratioOf = (viewport) => viewport.deviceScaleFactor || 1;

test('double lines join across cells and every pixel is a VGA colour, at device pixel ratios 1, 1.25 and 2',
  async () => {
    for (const deviceScaleFactor of ratios) {
      for (const viewport of [{ width: 1280, height: 800 }, { width: 1000, height: 640 }]) {
        const where = JSON.stringify({ ...viewport, deviceScaleFactor });
        const page = await openPage(session, { ...viewport, deviceScaleFactor });
        // The title's boxes have both lines across cell edges, the menu's
        // title box horizontal ones.
        const title = await gapsInLines(page);
        assert.ok(title.vertical >= 4 && title.horizontal >= 4, `title's lines ${JSON.stringify(title)}`);
        assert.deepEqual(title.gaps, [], `title screen at ${where}`);
        assert.deepEqual(await foreignColours(page), [], `title screen at ${where}`);
        await pressKeys(page, [{ key: 'Enter' }]);
        const menu = await gapsInLines(page);
        assert.ok(menu.horizontal >= 2, `menu's lines ${JSON.stringify(menu)}`);
        assert.deepEqual(menu.gaps, [], `main menu at ${where}`);
        assert.deepEqual(await foreignColours(page), [], `main menu at ${where}`);
        await page.close();
      }
    }
  });

// Canvas size for a space: a whole number of device pixels per glyph pixel
// when that fills at least 85% of the space's limiting side, else the space.
test('the grid takes a whole scale when it nearly fills the space, else all of it', async () => {
  const page = await openPage(session);
  const cases = [
    { viewport: { width: 1500, height: 900 }, width: 1440, height: 800 },
    { viewport: { width: 1500, height: 900, deviceScaleFactor: 2 }, width: 2880, height: 1600 },
    { viewport: { width: 1000, height: 900 }, width: 1000, height: 555 },
    { viewport: { width: 1000, height: 900, deviceScaleFactor: 1.25 }, width: 1250, height: 694 },
    { viewport: { width: 600, height: 600, deviceScaleFactor: 2 }, width: 1200, height: 666 },
    // Less than 720 by 400 device pixels: still a canvas pixel for each
    // device pixel, the grid shrunk into it.
    { viewport: { width: 500, height: 600 }, width: 500, height: 277 },
  ];
  for (const each of cases.filter((c) => ratios.includes(ratioOf(c.viewport)))) {
    await resize(page, each.viewport);
    const size = await page.$eval('#grid', (grid) => ({ width: grid.width, height: grid.height,
      shown: Math.round(grid.getBoundingClientRect().width * window.devicePixelRatio) }));
    const shown = Math.min(each.width, each.viewport.width * (each.viewport.deviceScaleFactor || 1));
    assert.deepEqual(size, { width: each.width, height: each.height, shown }, JSON.stringify(each.viewport));
  }
  await page.close();
});

// A digest of the canvas.
async function canvasDigest(page) {
  return page.evaluate(() => {
    const grid = document.getElementById('grid');
    const data = grid.getContext('2d').getImageData(0, 0, grid.width, grid.height).data;
    let hash = 2166136261;
    for (let at = 0; at < data.length; at += 4) {
      hash = Math.imul(hash ^ ((data[at] << 16) | (data[at + 1] << 8) | data[at + 2]), 16777619);
    }
    return `${grid.width}x${grid.height} ${(hash >>> 0).toString(16)}`;
  });
}

test('a change of device pixel ratio alone draws what a fresh load at that ratio draws',
  { skip: beyond('device scale factor') }, async () => {
  const viewport = { width: 1000, height: 640 };
  const page = await openPage(session, { ...viewport, deviceScaleFactor: 1 });
  for (const deviceScaleFactor of [2, 1.25]) {
    const before = await page.$eval('#grid', (grid) => grid.width);
    await resize(page, { ...viewport, deviceScaleFactor });
    await page.waitForFunction((width) => document.getElementById('grid').width !== width,
      { timeout: 30000, polling: 'raf' }, before);
    const fresh = await openPage(session, { ...viewport, deviceScaleFactor });
    assert.equal(await canvasDigest(page), await canvasDigest(fresh), `at ${deviceScaleFactor}`);
    assert.deepEqual(await cursorMark(page), await cursorMark(fresh), `the cursor at ${deviceScaleFactor}`);
    await fresh.close();
  }
  await page.close();
});

// The cursor's mark over the grid in device pixels from the grid's corner,
// and its colour.
async function cursorMark(page) {
  return page.evaluate(() => {
    const grid = document.getElementById('grid').getBoundingClientRect();
    const mark = document.getElementById('cursor');
    const rect = mark.getBoundingClientRect();
    const device = (value) => Math.round(value * window.devicePixelRatio * 1000) / 1000;
    return { left: device(rect.left - grid.left), top: device(rect.top - grid.top),
      width: device(rect.width), height: device(rect.height),
      colour: getComputedStyle(mark).backgroundColor };
  });
}

test('the cursor as the PC draws it: two scan lines, the lower half in insert mode, in the character\'s colour',
  async () => {
    // Two device pixels for each glyph pixel: the cell at row 20, column 44
    // spans device columns 774 to 792 and rows 608 to 640.
    const page = await openPage(session, { width: 1500, height: 900 });
    await pressKeys(page, [{ key: 'Enter' }]);
    assert.deepEqual(await page.$eval('#grid', (grid) => [grid.width, grid.height]), [1440, 800]);
    assert.deepEqual((await page.evaluate(() => window.tasvenko.cursor())),
      { row: 20, column: 44, visible: true, shape: 'underline' });
    assert.deepEqual(await cursorMark(page),
      { left: 774, top: 608 + 28, width: 18, height: 4, colour: 'rgb(255, 255, 255)' }, 'underline');
    await pressKeys(page, [{ key: 'Insert' }]);
    assert.equal((await page.evaluate(() => window.tasvenko.cursor())).shape, 'block');
    assert.deepEqual(await cursorMark(page),
      { left: 774, top: 608 + 16, width: 18, height: 16, colour: 'rgb(255, 255, 255)' }, 'lower half');
    // At a ratio of 1.25 the mark still stands on whole device pixels (to
    // within the 1/64 CSS pixel browsers lay out in).
    if (ratios.includes(1.25)) {
      await resize(page, { width: 1500, height: 900, deviceScaleFactor: 1.25 });
      const mark = await cursorMark(page);
      assert.ok(Object.values(mark).slice(0, 4).every((v) => Math.abs(v - Math.round(v)) < 0.03),
        JSON.stringify(mark));
    }
    await page.close();
  });

test('a cell with the blink bit shows its glyph half the time', async () => {
  const page = await openPage(session);
  assert.deepEqual(await blinkStatesOfACell(page), [false, true], 'the blinking glyph comes and goes');
  await page.close();
});

// A second of the page left alone: the cells painted, the changes to the
// document, whether the blink of blinking cells runs and the cursor's blink.
async function idleSecond(page) {
  return page.evaluate(async () => {
    let mutations = 0;
    const observer = new MutationObserver((records) => { mutations += records.length; });
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    const started = performance.now();
    const paintedBefore = window.tasvenko.painted();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    observer.disconnect();
    const cursorBlinks = document.getElementById('cursor').getAnimations()
      .some((animation) => animation.playState === 'running');
    return { painted: window.tasvenko.painted() - paintedBefore, mutations,
      cellBlinks: Math.round((performance.now() - started) / 229), blinking: window.tasvenko.blinking(),
      cursorBlinks };
  });
}

test('idle, the cursor blinks without the page\'s work; blinking cells repaint alone, and only while seen',
  async () => {
    const page = await openPage(session);
    await pressKeys(page, [{ key: 'Enter' }]);
    let shown = await idleSecond(page);
    assert.deepEqual({ ...shown, cellBlinks: 0 },
      { painted: 0, mutations: 0, cellBlinks: 0, blinking: false, cursorBlinks: true }, 'at a prompt');

    // A blinking cell: it alone is painted, at most once for each blink (a
    // busy machine runs a late interval once, not once for each missed tick).
    const setFirstCell = (attribute) => page.evaluate((attribute) => {
      const change = Module._malloc(4);
      Module.HEAPU8.set([0, 0, 65, attribute], change);
      Module.page.drawCells(change, 1);
      Module._free(change);
    }, attribute);
    await setFirstCell(0x9F);
    shown = await idleSecond(page);
    assert.ok(shown.blinking && shown.mutations === 0 && shown.painted >= 1 &&
      shown.painted <= shown.cellBlinks + 1, `a blinking cell: ${JSON.stringify(shown)}`);

    // In a hidden tab nothing runs until the tab is seen again.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    shown = await idleSecond(page);
    assert.deepEqual({ painted: shown.painted, blinking: shown.blinking }, { painted: 0, blinking: false },
      'tab hidden');
    await page.evaluate(() => {
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.ok(await page.evaluate(() => window.tasvenko.blinking()), 'blinking again once seen');

    // Nothing left to blink, the cursor hidden: no blink at all.
    await setFirstCell(0x1F);
    await page.evaluate(() => Module.page.showCursor(1, 1, 0));
    shown = await idleSecond(page);
    assert.deepEqual({ ...shown, cellBlinks: 0 },
      { painted: 0, mutations: 0, cellBlinks: 0, blinking: false, cursorBlinks: false }, 'nothing blinks');
    await page.close();
  });
