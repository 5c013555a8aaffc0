'use strict';
// The page's layout at the sizes people open it at: the cursor's mark on its
// cell at every size, a shrunk grid that is the full-size grid averaged down,
// the same whole-number scale in every engine, a canvas too large for a
// browser drawn smaller and stretched, a phone's view of the part being
// worked on with the keys a soft keyboard lacks, the noscript text alone, and
// the focus ring round the grid.
//   node tests/web/page_layout_test.js PAGE_FOLDER [WEB_EXPECTATIONS_PROGRAM]
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { engine, beyond, can, openBrowser, openPage, untilWaiting, pressKeys, shownFrame } =
  require('./browser');

const [pageFolder] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: page_layout_test.js PAGE_FOLDER');
  process.exit(2);
}

const vgaPalette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];
const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const phoneSideways = { ...phone, width: 844, height: 390 };

let session;
before(async () => { session = await openBrowser(pageFolder); });
after(async () => { await session.close(); });

// The viewport as this engine's automation can set it: WebKit's has neither
// a device pixel ratio nor touch, and a window at least 450 px wide.
function settable(viewport) {
  if (can('device scale factor') && can('a touch screen')) return viewport;
  const { deviceScaleFactor, hasTouch, isMobile, ...rest } = viewport;
  if (!can('a window narrower than 450 px')) rest.width = Math.max(450, rest.width);
  return rest;
}

// The cursor's mark and the box of its cell (from the canvas's box: 80 by 25
// cells), in CSS pixels, and the device pixel ratio.
function markAndCell(page) {
  return page.evaluate(() => {
    const grid = document.getElementById('grid').getBoundingClientRect();
    const mark = document.getElementById('cursor');
    const { row, column, shape } = window.tasvenko.cursor();
    const box = mark.getBoundingClientRect();
    const width = grid.width / 80;
    const height = grid.height / 25;
    const top = { underline: 14, block: 8 }[shape] / 16;
    return { ratio: window.devicePixelRatio, hidden: mark.hidden,
      mark: { left: box.left, top: box.top, width: box.width, height: box.height },
      cell: { left: grid.left + (column - 1) * width, top: grid.top + (row - 1 + top) * height, width,
        height: (1 - top) * height } };
  });
}

function assertMarkOnCell(shown, what) {
  assert.equal(shown.hidden, false, `${what}: the mark shows`);
  // Within a device pixel of the cell's share of the canvas.
  const off = Object.keys(shown.cell).filter((side) =>
    Math.abs(shown.mark[side] - shown.cell[side]) > 1 / shown.ratio + 0.02);
  assert.deepEqual(off, [], `${what}: mark ${JSON.stringify(shown.mark)}, cell ${JSON.stringify(shown.cell)}`);
}

test('the cursor mark stands on its cell at every size and ratio', async () => {
  const sizes = [{ width: 640, height: 700 }, { width: 390, height: 508, deviceScaleFactor: 2 },
    { width: 450, height: 844 }, { width: 1280, height: 800 }, { width: 1920, height: 1080 }];
  for (const viewport of sizes) {
    if (viewport.deviceScaleFactor && !can('device scale factor')) continue;
    const page = await openPage(session, viewport);
    await pressKeys(page, [{ key: 'Enter' }]);
    assertMarkOnCell(await markAndCell(page), `underline at ${JSON.stringify(viewport)}`);
    await pressKeys(page, [{ key: 'Insert' }, { key: '4' }]);
    assertMarkOnCell(await markAndCell(page), `insert mode at ${JSON.stringify(viewport)}`);
    await page.close();
  }
});

// The grid drawn from its cells and the glyph table at 720 by 400, each
// canvas pixel the mean of the glyph pixels it covers (by the share of each
// inside it), against what the canvas shows: [the canvas's size, the largest
// difference of a colour channel, the pixels more than 2 off].
function shrinkAgainstReference(page) {
  return page.evaluate((palette) => {
    const canvas = document.getElementById('grid');
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const cells = window.tasvenko.cells();
    const glyphs = window.tasvenkoGlyphs;
    const full = new Array(720 * 400);
    for (let y = 0; y < 400; y++) {
      for (let x = 0; x < 720; x++) {
        const cell = cells[(y / 16) | 0][(x / 9) | 0];
        const on = (glyphs[cell.code * 16 + (y % 16)] >> (8 - (x % 9))) & 1;
        full[y * 720 + x] = palette[on ? cell.fg : cell.bg];
      }
    }
    const stepX = 720 / canvas.width;
    const stepY = 400 / canvas.height;
    const overlap = (a0, a1, b) => Math.max(0, Math.min(a1, b + 1) - Math.max(a0, b));
    let worst = 0;
    let wrong = 0;
    for (let ty = 0; ty < canvas.height; ty++) {
      for (let tx = 0; tx < canvas.width; tx++) {
        const sum = [0, 0, 0];
        const [x0, x1, y0, y1] = [tx * stepX, (tx + 1) * stepX, ty * stepY, (ty + 1) * stepY];
        for (let y = Math.floor(y0); y < Math.min(400, Math.ceil(y1)); y++) {
          for (let x = Math.floor(x0); x < Math.min(720, Math.ceil(x1)); x++) {
            const weight = overlap(x0, x1, x) * overlap(y0, y1, y) / (stepX * stepY);
            const rgb = full[y * 720 + x];
            sum[0] += weight * (rgb >> 16);
            sum[1] += weight * ((rgb >> 8) & 255);
            sum[2] += weight * (rgb & 255);
          }
        }
        let off = 0;
        for (let k = 0; k < 3; k++) off = Math.max(off, Math.abs(shown[4 * (ty * canvas.width + tx) + k] - sum[k]));
        worst = Math.max(worst, off);
        if (off > 2) wrong++;
      }
    }
    return { size: `${canvas.width}x${canvas.height}`, worst: Math.round(worst), wrong };
  }, vgaPalette);
}

test('below 720 by 400 device pixels the canvas is the full-size grid averaged down', async () => {
  const sizes = [{ width: 450, height: 844 }, { width: 640, height: 700 }];
  if (can('a window narrower than 450 px')) sizes.push({ width: 300, height: 500 });
  for (const viewport of sizes) {
    const page = await openPage(session, viewport);
    for (const keys of [[], [{ key: 'Enter' }]]) {
      await pressKeys(page, keys);
      const compared = await shrinkAgainstReference(page);
      const [width] = compared.size.split('x').map(Number);
      assert.ok(width < 720 && width >= viewport.width - 1, `a canvas pixel per device pixel: ${compared.size}`);
      // The rounding of each channel alone.
      assert.ok(compared.worst <= 1 && compared.wrong === 0, `at ${JSON.stringify(viewport)}: ${JSON.stringify(compared)}`);
    }
    await page.close();
  }
});

test('at or above 720 by 400 device pixels: a whole scale where it fills 85%, the same in every engine',
  async () => {
    const page = await openPage(session);
    // The canvas's width for each viewport: 1x, 2x and 3x where that fills
    // at least 85% of the limiting side, the space itself where it does not.
    const cases = [
      { viewport: { width: 800, height: 600 }, canvas: 720 },
      { viewport: { width: 760, height: 560 }, canvas: 720 },
      { viewport: { width: 1600, height: 1000 }, canvas: 1440 },
      { viewport: { width: 1500, height: 900 }, canvas: 1440 },
      { viewport: { width: 2200, height: 1400 }, canvas: 2160 },
      { viewport: { width: 800, height: 600, deviceScaleFactor: 2 }, canvas: 1440 },
      { viewport: { width: 1280, height: 800 }, canvas: 1280 },
    ];
    for (const each of cases) {
      if (each.viewport.deviceScaleFactor && !can('device scale factor')) continue;
      if (each.viewport.width > 1900 && engine === 'webkit') continue;
      await page.setViewport(each.viewport);
      await page.waitForFunction((width, height) => window.innerWidth === width && window.innerHeight === height,
        { timeout: 30000, polling: 'raf' }, each.viewport.width, each.viewport.height);
      await page.waitForFunction((wanted) => document.getElementById('grid').width === wanted,
        { timeout: 30000, polling: 'raf' }, each.canvas).catch(() => {});
      const width = await page.$eval('#grid', (grid) => grid.width);
      assert.equal(width, each.canvas, JSON.stringify(each.viewport));
    }
    await page.close();
  });

test('a canvas larger than a browser draws is drawn at the largest whole scale within it, stretched',
  { skip: beyond('device scale factor') }, async () => {
    const page = await openPage(session, { width: 8000, height: 5000, deviceScaleFactor: 3 });
    await pressKeys(page, [{ key: 'Enter' }]);
    const shown = await page.evaluate(() => {
      const grid = document.getElementById('grid');
      const rect = grid.getBoundingClientRect();
      const pixel = grid.getContext('2d').getImageData(grid.width / 2, grid.height / 2, 1, 1).data;
      return { canvas: [grid.width, grid.height], css: [rect.width, rect.height], pixel: [...pixel] };
    });
    // 33 device pixels per glyph pixel would fill it; 7 is the largest whose
    // canvas stays within 4096 by 4096 pixels' worth.
    assert.deepEqual(shown.canvas, [5040, 2800]);
    assert.ok(shown.css[0] >= 7900, `stretched to the space: ${shown.css}`);
    assert.notDeepEqual(shown.pixel, [0, 0, 0, 0], 'painted');
    assertMarkOnCell(await markAndCell(page), 'the mark on the stretched grid');
    await page.close();
  });

test('with scripts off only the noscript text shows', async () => {
  const page = await openPage(session, { width: 800, height: 600 }, { waitForProgram: false });
  // A sandboxed frame runs no script, so its noscript is read as elements.
  const shown = await page.evaluate(() => new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.sandbox = 'allow-same-origin';
    frame.style.cssText = 'position: fixed; inset: 0; width: 800px; height: 600px';
    frame.onload = () => {
      const inside = frame.contentDocument;
      const visible = (element) => Boolean(element) && element.getClientRects().length > 0 &&
        inside.defaultView.getComputedStyle(element).visibility !== 'hidden';
      resolve({ loading: visible(inside.getElementById('notice')),
        noscript: visible(inside.querySelector('noscript .notice')),
        text: inside.querySelector('noscript .notice') && inside.querySelector('noscript .notice').textContent });
    };
    frame.src = 'index.html';
    document.body.appendChild(frame);
  }));
  assert.deepEqual({ loading: shown.loading, noscript: shown.noscript }, { loading: false, noscript: true });
  assert.match(shown.text, /JavaScript is off/);
  await page.close();
});

// The relative luminance's contrast of two colours "rgb(r, g, b)".
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

test('the focus ring is drawn round the grid, at least 3:1 against the page', async () => {
  const page = await openPage(session, { width: 1000, height: 640 });
  const ring = () => page.evaluate(() => {
    const style = (id) => getComputedStyle(document.getElementById(id));
    const grid = document.getElementById('grid').getBoundingClientRect();
    const cells = document.getElementById('cells').getBoundingClientRect();
    return { focused: document.activeElement.id, cells: { style: style('cells').outlineStyle,
      width: parseFloat(style('cells').outlineWidth), colour: style('cells').outlineColor,
      offset: parseFloat(style('cells').outlineOffset) },
    screen: style('screen').outlineStyle, page: getComputedStyle(document.body).backgroundColor,
    sameBox: ['left', 'top', 'width', 'height'].every((side) => Math.abs(grid[side] - cells[side]) < 0.5) };
  });
  await page.evaluate(() => document.getElementById('keyboard').focus());
  const focused = await ring();
  assert.equal(focused.focused, 'keyboard');
  assert.equal(focused.screen, 'none', 'no line round the reserved box');
  if (can('the window\'s focus')) {
    assert.ok(focused.cells.style === 'solid' && focused.cells.width >= 2 && focused.cells.offset >= 0,
      JSON.stringify(focused));
    assert.ok(focused.sameBox, 'the ring\'s box is the grid\'s');
    assert.ok(contrast(focused.cells.colour, focused.page) >= 3, `contrast of ${focused.cells.colour}`);
  }
  await page.evaluate(() => document.getElementById('keyboard').blur());
  assert.equal((await ring()).cells.style, 'none', 'no ring without the focus');
  await page.close();
});

// On a phone: a tap where the engine has touch, a click where it has not;
// the page told of a touch screen by a touch either way.
async function openPhone(viewport) {
  const page = await openPage(session, settable(viewport));
  if (!can('a touch screen')) {
    await page.evaluate(() => document.dispatchEvent(new PointerEvent('pointerdown',
      { pointerType: 'touch', bubbles: true })));
  } else {
    const box = await (await page.$('#screen')).boundingBox();
    await page.touchscreen.tap(box.x + 20, box.y + 20);
  }
  await page.waitForFunction(() => document.getElementById('stage').classList.contains('zoomed'),
    { timeout: 30000, polling: 'raf' });
  return page;
}

// Two frames drawn: the one whose rendering tells the page of a resize, and
// the next.
function frames(page) {
  return page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => resolve()))));
}

async function tap(page, selector) {
  if (can('a touch screen')) await page.tap(selector);
  else await page.click(selector);
}

// What the phone's view shows: the cell size in CSS pixels, device pixels
// per glyph pixel, and the columns and rows in sight above the touch keys
// and within the visual viewport.
function phoneView(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    const canvas = document.getElementById('grid');
    const grid = canvas.getBoundingClientRect();
    const keys = document.getElementById('touch-keys').getBoundingClientRect();
    const visual = window.visualViewport;
    const bottom = Math.min(screen.bottom, keys.top, visual.offsetTop + visual.height);
    const width = grid.width / 80;
    const height = grid.height / 25;
    return { cell: { width, height }, scale: canvas.width / 720, canvasPerCss: canvas.width / grid.width,
      ratio: window.devicePixelRatio, keysBottom: keys.bottom, visualBottom: visual.offsetTop + visual.height,
      columns: [(Math.max(screen.left, 0) - grid.left) / width, (Math.min(screen.right, window.innerWidth) - grid.left) / width],
      rows: [(Math.max(screen.top, 0) - grid.top) / height, (bottom - grid.top) / height] };
  });
}

// The cursor's cell and the words of its row about it, all in sight.
async function assertCursorInView(page, words, what) {
  const view = await phoneView(page);
  const { row, column } = await page.evaluate(() => window.tasvenko.cursor());
  const picture = (await shownFrame(page)).codes[row - 1];
  const text = picture.match(/../g).map((h) => String.fromCharCode(parseInt(h, 16))).join('');
  const at = text.indexOf(words);
  assert.ok(at >= 0, `${what}: "${words}" on row ${row}: |${text}|`);
  // To within half a CSS pixel: the view's box is laid out in fractions of
  // one, its scroll in whole ones.
  const within = (first, last, range) => first >= range[0] - 0.03 && last <= range[1] + 0.03;
  assert.ok(view.cell.width >= 8 && view.cell.height >= 14, `${what}: cells ${JSON.stringify(view.cell)}`);
  assert.ok(Number.isInteger(view.scale) && Math.abs(view.canvasPerCss - view.ratio) < 1e-6,
    `${what}: whole device pixels per glyph pixel, ${JSON.stringify(view)}`);
  assert.ok(within(row - 1, row, view.rows), `${what}: row ${row} in ${view.rows}`);
  assert.ok(within(Math.min(at, column - 1), Math.max(at + words.length, column), view.columns),
    `${what}: columns ${at + 1} to ${column} in ${view.columns}`);
  assert.ok(view.keysBottom <= view.visualBottom + 0.5, `${what}: the keys above the keyboard`);
}

test('a phone upright and sideways: the 240 W session by taps and the soft keyboard alone', async () => {
  for (const viewport of [phone, phoneSideways]) {
    const where = `${viewport.width}x${viewport.height}`;
    const page = await openPhone(viewport);
    const type = async (text) => {
      await page.keyboard.sendCharacter(text);
      await untilWaiting(page);
    };
    const enter = async () => {
      await tap(page, '#touch-keys button[data-key="Enter"]');
      await untilWaiting(page);
    };
    await enter();
    await assertCursorInView(page, 'Selection is', `${where} main menu`);
    await type('1');
    await enter();
    await assertCursorInView(page, 'Current (in amps)=', `${where} current`);
    await type('2');
    await enter();
    await assertCursorInView(page, 'Voltage (in volts )=', `${where} voltage`);
    await type('120');
    await enter();
    const rows = (await shownFrame(page)).codes.map((codes) =>
      codes.match(/../g).map((h) => String.fromCharCode(parseInt(h, 16))).join(''));
    assert.ok(rows.some((row) => /Power=\s+240 Watts/.test(row)), `${where}: 240 W\n${rows.join('\n')}`);
    await assertCursorInView(page, 'MAIN MENU.', `${where} the result's key prompt`);
    await enter();
    await assertCursorInView(page, 'Selection is', `${where} back at the menu`);

    // The whole screen at a tap, and the view back at another.
    await tap(page, '#whole-screen');
    const whole = await page.evaluate(() => ({ zoomed: document.getElementById('stage').classList.contains('zoomed'),
      width: document.getElementById('grid').getBoundingClientRect().width, room: window.innerWidth }));
    assert.ok(!whole.zoomed && whole.width <= whole.room, `${where}: the whole screen ${JSON.stringify(whole)}`);
    await tap(page, '#whole-screen');
    await assertCursorInView(page, 'Selection is', `${where} following again`);
    await page.close();
  }
});

// Every key of the key table that a soft keyboard lacks, in at most two taps:
// the keys the program is asked about (key, modifiers) for each.
test('every key of the key table is at most two taps away', async () => {
  const page = await openPhone(phone);
  await tap(page, '#touch-keys button[data-key="Enter"]');
  await untilWaiting(page);
  await page.evaluate(() => {
    window.keysAsked = [];
    const original = Module._keyOfPageEvent;
    const text = (address, length) => new TextDecoder().decode(Module.HEAPU8.slice(address, address + length));
    Module._keyOfPageEvent = (key, keyLength, code, codeLength, modifiers) => {
      window.keysAsked.push(`${modifiers & 1 ? 'Ctrl-' : ''}${modifiers & 2 ? 'Alt-' : ''}` +
        `${modifiers & 4 ? 'Shift-' : ''}${text(key, keyLength)}`);
      return original(key, keyLength, code, codeLength, modifiers);
    };
  });
  const key = (name) => `#touch-keys button[data-key="${name}"]`;
  const more = '#touch-more';
  const ctrl = '#touch-ctrl';
  const cases = [
    ...['Enter', 'Backspace', 'Escape', 'Tab', 'Insert', 'Delete', 'Home', 'End', 'ArrowLeft', 'ArrowRight',
      'ArrowUp', 'ArrowDown'].map((name) => ({ taps: [key(name)], asked: name })),
    ...Array.from({ length: 12 }, (_, n) => ({ taps: [more, key(`F${n + 1}`)], asked: `F${n + 1}` })),
    { taps: [more, key('PageUp')], asked: 'PageUp' },
    { taps: [more, key('PageDown')], asked: 'PageDown' },
    { taps: [more, '#touch-function button[data-shift]'], asked: 'Shift-Tab' },
    ...['Home', 'End', 'ArrowLeft', 'ArrowRight', 'Backspace', 'Enter'].map((name) =>
      ({ taps: [ctrl, key(name)], asked: `Ctrl-${name}` })),
    { taps: ['#browser-keys button[data-key="PageDown"]'], asked: 'Ctrl-PageDown' },
    { taps: [ctrl, 'char:g'], asked: 'Ctrl-g' },
    { taps: ['#touch-alt', 'char:d'], asked: 'Alt-d' },
    { taps: [key('Pause')], asked: 'Pause' },
  ];
  for (const each of cases) {
    assert.ok(each.taps.length <= 2);
    await page.evaluate(() => { window.keysAsked.length = 0; });
    for (const step of each.taps) {
      if (step.startsWith('char:')) await page.keyboard.sendCharacter(step.slice(5));
      else await tap(page, step);
    }
    await page.waitForFunction(() => window.keysAsked.length > 0, { timeout: 30000, polling: 'raf' });
    assert.deepEqual(await page.evaluate(() => window.keysAsked), [each.asked], each.taps.join(' then '));
  }
  await page.close();
});

test('the view and the touch keys stay above a soft keyboard that resizes the page or overlays it',
  async () => {
    const page = await openPhone(phone);
    await tap(page, '#touch-keys button[data-key="Enter"]');
    await untilWaiting(page);
    await page.evaluate(() => {
      window.shifts = [];
      if (PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
        new PerformanceObserver((list) => window.shifts.push(...list.getEntries().map((e) => e.value)))
          .observe({ type: 'layout-shift' });
      }
    });
    // A keyboard that makes the page shorter.
    await page.setViewport(settable({ ...phone, height: 480 }));
    await page.waitForFunction(() => window.innerHeight === 480, { timeout: 30000, polling: 'raf' });
    await frames(page);
    await assertCursorInView(page, 'Selection is', 'keyboard resizing the page');
    await page.setViewport(settable(phone));
    await page.waitForFunction(() => window.innerHeight === 844, { timeout: 30000, polling: 'raf' });
    await frames(page);
    // One that overlays it: the visual viewport shorter than the page.
    await page.evaluate(() => {
      Object.defineProperty(window.visualViewport, 'height', { configurable: true, get: () => 420 });
      window.visualViewport.dispatchEvent(new Event('resize'));
    });
    await assertCursorInView(page, 'Selection is', 'keyboard over the page');
    await page.keyboard.sendCharacter('4');
    await untilWaiting(page);
    await assertCursorInView(page, 'Selection is', 'typing with the keyboard over the page');
    // And down again.
    await page.evaluate(() => {
      delete window.visualViewport.height;
      window.visualViewport.dispatchEvent(new Event('resize'));
    });
    const keys = await page.$eval('#touch-keys', (row) => row.style.transform);
    assert.equal(keys, '', 'the keys back in their place');
    await assertCursorInView(page, 'Selection is', 'keyboard down');
    if (can('layout shift entries')) {
      assert.deepEqual(await page.evaluate(() => window.shifts), [], 'no layout shift');
    }
    await page.close();
  });
