'use strict';
// What reaches the program from the page besides plain keys, in the engine
// TASVENKO_BROWSER names (browser.js): an input method's compositions, dead
// keys, pastes large and small and the paste keys, the selection of cells and
// its copy, what a screen reader hears while typing, and events a script
// dispatches on its own.
//   node tests/web/page_input_test.js PAGE_FOLDER WEB_EXPECTATIONS_PROGRAM
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const { engine, beyond, can, openBrowser, openPage, untilWaiting, pressKey, pressKeys, shownFrame,
  pasteText } = require('./browser');

const [pageFolder, expectationsProgram] = process.argv.slice(2);
if (!pageFolder || !expectationsProgram) {
  console.error('usage: page_input_test.js PAGE_FOLDER WEB_EXPECTATIONS_PROGRAM');
  process.exit(2);
}
const expectations = JSON.parse(execFileSync(expectationsProgram, { maxBuffer: 64 << 20 }));
const pictureOf = (codes) => codes.match(/../g).map((h) => expectations.pictureChars[parseInt(h, 16)]).join('');

let session;
before(async () => { session = await openBrowser(pageFolder); });
after(async () => { await session.close(); });

// The main menu's entry: row 20 from column 44, as typed so far; é is its
// code page's 0x82.
const entry = async (page) => (await shownFrame(page)).codes[19].slice(86).match(/../g)
  .map((hex) => (hex === '82' ? '\u00e9' : expectations.pictureChars[parseInt(hex, 16)])).join('').trimEnd();
const bells = (page) => page.evaluate(() => window.tasvenko.bells());

async function atMainMenu() {
  const page = await openPage(session);
  await pressKeys(page, [{ key: 'Enter' }]);
  return page;
}

// Events dispatched on the input field as a browser sends them for an input
// method: the field's text changes as the browser would change it.
function dispatchInField(page, steps) {
  return page.evaluate((list) => {
    const field = document.getElementById('keyboard');
    const kinds = { keydown: KeyboardEvent, composition: CompositionEvent, input: InputEvent };
    for (const { type, value, ...init } of list) {
      if (value !== undefined) field.value = value;
      const kind = type.startsWith('composition') ? 'composition' : type === 'keydown' ? 'keydown' : 'input';
      field.dispatchEvent(new kinds[kind](type, { bubbles: true, cancelable: true, ...init }));
    }
  }, steps);
}

// A composition as Firefox sends it: the field holds each step, then the end
// and an input event after it; `order` 'webkit' puts an input of the
// committed text before the end, as WebKit does.
function composition(steps, committed, order = 'firefox') {
  const events = [{ type: 'compositionstart', data: '' }];
  for (const step of steps) {
    events.push({ type: 'compositionupdate', data: step },
      { type: 'beforeinput', inputType: 'insertCompositionText', data: step, isComposing: true },
      { type: 'input', inputType: 'insertCompositionText', data: step, isComposing: true, value: step });
  }
  const end = { type: 'compositionend', data: committed };
  if (order === 'webkit') {
    events.push({ type: 'input', inputType: 'insertFromComposition', data: committed, value: committed }, end);
  } else {
    events.push(end, { type: 'input', inputType: 'insertCompositionText', data: committed });
  }
  return events;
}

test('an input method\'s text comes once, as committed; a cancelled composition types nothing', async () => {
  const page = await atMainMenu();
  if (engine === 'chromium') {
    // The browser's own composition, as an input method drives it.
    const client = await page.createCDPSession();
    const compose = async (steps, commit) => {
      for (const text of steps) {
        await client.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
      }
      if (commit) await client.send('Input.insertText', { text: commit });
      else await client.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
    };
    await compose(['m', 'me', 'men', 'menu'], 'menu');
    await compose(['1', '12', '120'], '120');
    await untilWaiting(page);
    assert.equal(await entry(page), 'menu120');
    await compose(['1', '12']);
    await client.send('Input.insertText', { text: '7' });
    await untilWaiting(page);
    assert.equal(await entry(page), 'menu1207', 'the cancelled one typed nothing, the plain text after it');
    await client.detach();
    await pressKeys(page, [{ key: 'Escape' }]);
  }
  // The events of other engines and of phones, dispatched.
  const cases = [
    ['Firefox\'s order', composition(['m', 'me', 'men', 'menu'], 'menu'), 'menu'],
    ['WebKit\'s order', composition(['1', '12', '120'], '120', 'webkit'), 'menu120'],
    ['cancelled', composition(['4', '45'], ''), 'menu120'],
    // Android's keyboards: keydown 229 "Unidentified", then the text.
    ['a soft keyboard\'s plain text', [{ type: 'keydown', key: 'Unidentified', keyCode: 229 },
      { type: 'beforeinput', inputType: 'insertText', data: '5' },
      { type: 'input', inputType: 'insertText', data: '5', value: '5' }], 'menu1205'],
    ['a soft keyboard\'s predictive word', [{ type: 'keydown', key: 'Unidentified', keyCode: 229 },
      ...composition(['x', 'xy'], 'xy')], 'menu1205xy'],
    // A desk keyboard's dead key and the letter after it.
    ['a dead key', [{ type: 'keydown', key: 'Dead', code: 'BracketLeft' }, ...composition(['\u00b4'], '\u00e9')
      .map((event) => (event.type === 'compositionend'
        ? [{ type: 'keydown', key: '\u00e9', code: 'KeyE', isComposing: true }, event] : [event])).flat()],
    'menu1205xy\u00e9'],
  ];
  for (const [what, steps, shown] of cases) {
    await dispatchInField(page, steps);
    await untilWaiting(page);
    assert.equal(await entry(page), shown, what);
    assert.equal(await page.$eval('#keyboard', (field) => field.value), '', `${what}: the field is empty again`);
  }
  if (engine === 'chromium') {
    // A dead key as the keyboard sends it, then the letter it makes.
    const client = await page.createCDPSession();
    await client.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Dead', code: 'BracketLeft' });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Dead', code: 'BracketLeft' });
    await pressKey(page, { key: '\u00e9' });
    await untilWaiting(page);
    assert.equal(await entry(page), 'menu1205xy\u00e9\u00e9');
    await client.detach();
  }
  assert.equal(await bells(page), 0);
  await page.close();
});

test('a megabyte pasted is typed in slices: the page paints and takes keys meanwhile', async () => {
  const page = await openPage(session);
  // Calculations one after the other, each back to the main menu: 1 MB.
  const block = '1\r\n2\r\n3\r\n\r\n';
  await page.evaluate(() => {
    window.pasteProgress = { frames: 0, painted: [] };
    const painted = window.tasvenko.painted;
    const count = () => {
      window.pasteProgress.frames++;
      window.pasteProgress.painted.push(painted());
      if (!window.tasvenko.waiting()) requestAnimationFrame(count);
    };
    window.countFrames = () => requestAnimationFrame(count);
  });
  await pasteText(page, block, Math.ceil((1 << 20) / block.length), '\r\n');
  await page.evaluate(() => window.countFrames());
  // A key pressed while the paste is typed comes after it.
  await page.keyboard.press('4');
  await untilWaiting(page);
  assert.equal(await entry(page), '4', 'at the main menu with the key typed after the paste');
  const { frames, painted } = await page.evaluate(() => window.pasteProgress);
  assert.ok(frames > 3, `frames while the paste was typed: ${frames}`);
  assert.ok(new Set(painted).size > 2, `the screen shown as the paste went on: ${painted.length} frames`);
  assert.equal(await bells(page), 0);
  await page.close();
});

test('a CR LF where a long paste is cut into pieces is one Enter', async () => {
  const page = await atMainMenu();
  // The text goes over in pieces of 4096 characters: this CR LF straddles the
  // first cut. One Enter shows the notice for a wrong selection; a second
  // would leave it again.
  await pasteText(page, '\r\n', 1, '1'.repeat(4095));
  await untilWaiting(page);
  const screen = (await shownFrame(page)).codes.map(pictureOf).join('\n');
  assert.match(screen, /You must select 1-10 from the MAIN MENU\./);
  await page.close();
});

test('Ctrl-V is the program\'s 22; Ctrl-Shift-V and Shift-Insert paste', async () => {
  const page = await atMainMenu();
  await pressKeys(page, [{ key: 'v', ctrl: true }]);
  assert.equal((await shownFrame(page)).codes[19].slice(86, 88), '16', 'Ctrl-V typed 22');
  await page.evaluate(() => {
    window.pasteKeys = [];
    window.addEventListener('keydown', (event) => window.pasteKeys.push(event.defaultPrevented));
  });
  if (engine === 'chromium') {
    // Where the page may read the clipboard, the keys paste from it.
    await page.browserContext().overridePermissions(session.url,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.reload();
    await untilWaiting(page);
    await pressKeys(page, [{ key: 'Enter' }]);
    await page.evaluate(() => navigator.clipboard.writeText('12'));
    await page.waitForFunction(async () => (await navigator.permissions.query({ name: 'clipboard-read' }))
      .state === 'granted');
    await pressKey(page, { key: 'V', ctrl: true, shift: true });
    await page.waitForFunction(() => window.tasvenko.cells()[19][44].code === 0x32);
    await pressKey(page, { key: 'Insert', shift: true });
    await page.waitForFunction(() => window.tasvenko.cells()[19][46].code === 0x32);
    await untilWaiting(page);
    assert.equal(await entry(page), '1212');
  } else {
    // Otherwise the browser's own paste into the input field: the key stays
    // the browser's, and the clipboard's text (put there by a copy in a
    // click) is typed, in place of the 22 Esc erases.
    await pressKeys(page, [{ key: 'Escape' }]);
    await page.evaluate(() => {
      const copier = document.body.appendChild(document.createElement('button'));
      copier.id = 'copier';
      copier.style.cssText = 'position: fixed; left: 0; top: 0; z-index: 9';
      copier.textContent = 'copy 12';
      copier.addEventListener('click', () => {
        const holder = document.body.appendChild(document.createElement('textarea'));
        holder.value = '12';
        holder.select();
        document.execCommand('copy');
        holder.remove();
        copier.remove();
      });
    });
    await page.click('#copier');
    const keys = [{ key: 'V', ctrl: true, shift: true }];
    if (can('Shift-Insert')) keys.push({ key: 'Insert', shift: true });
    for (const [i, event] of keys.entries()) {
      await page.evaluate(() => { window.pasteKeys = []; });
      await pressKey(page, event);
      await page.waitForFunction((last) => window.tasvenko.cells()[19][last].code === 0x32, {}, 44 + 2 * i);
      await untilWaiting(page);
      assert.deepEqual(await page.evaluate(() => window.pasteKeys.at(-1)), false, JSON.stringify(event));
    }
    assert.equal(await entry(page), '12'.repeat(keys.length));
  }
  assert.equal(await bells(page), 0);
  await page.close();
});

// The middle of a cell in the window's coordinates.
async function cellPoint(page, row, column) {
  const box = await (await page.$('#grid')).boundingBox();
  return { x: box.x + (column - 0.5) * box.width / 80, y: box.y + (row - 0.5) * box.height / 25 };
}

async function drag(page, from, to, { alt = false } = {}) {
  const [start, end] = [await cellPoint(page, ...from), await cellPoint(page, ...to)];
  if (alt) await page.keyboard.down('Alt');
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move((start.x + end.x) / 2, (start.y + end.y) / 2);
  await page.mouse.move(end.x, end.y);
  await page.mouse.up();
  if (alt) await page.keyboard.up('Alt');
}

const selection = (page) => page.evaluate(() => window.tasvenko.selection());

// The colour a cell shows in a picture of the page, and the canvas's colour
// there: a point inside it, off its glyph's usual strokes.
async function shownAndPainted(page, row, column) {
  const point = await cellPoint(page, row, column);
  const picture = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (base64, x, y) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = image.width;
    scratch.height = image.height;
    const context = scratch.getContext('2d');
    context.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    const shown = context.getImageData(Math.floor(x * scale), Math.floor(y * scale), 1, 1).data;
    const grid = document.getElementById('grid');
    const rect = grid.getBoundingClientRect();
    const painted = grid.getContext('2d').getImageData(Math.floor((x - rect.left) * grid.width / rect.width),
      Math.floor((y - rect.top) * grid.height / rect.height), 1, 1).data;
    return { shown: [...shown.slice(0, 3)], painted: [...painted.slice(0, 3)] };
  }, picture, point.x, point.y);
}

test('a drag selects lines, with Alt a block, shown inverted; copied as text; a click or a key clears it',
  async () => {
    const page = await atMainMenu();
    // The screen's text as Copy screen gives it.
    await page.click('#copy-screen');
    const screenText = (await page.evaluate(() => window.tasvenko.copiedText())).split('\n');
    const textOf = (row, first, last) => [...screenText[row - 1].padEnd(80)].slice(first - 1, last).join('')
      .trimEnd();
    // Rows 5 to 7 of the menu, from column 20 of the first to 30 of the last.
    await drag(page, [5, 20], [7, 30]);
    let selected = await selection(page);
    assert.equal(selected.text, [textOf(5, 20, 80), textOf(6, 1, 80), textOf(7, 1, 30)].join('\n'));
    assert.equal(selected.spans.length, 3);
    // Inverted where selected, as painted elsewhere.
    for (const [row, column, inverted] of [[6, 5, true], [6, 15, true], [5, 5, false], [4, 40, false]]) {
      const { shown, painted } = await shownAndPainted(page, row, column);
      const wanted = inverted ? painted.map((value) => 255 - value) : painted;
      assert.deepEqual(shown, wanted, `cell ${row},${column} ${inverted ? '' : 'not '}inverted`);
    }
    // Ctrl-Shift-C copies it, and the program sees no Ctrl-C.
    const before = await shownFrame(page);
    await pressKey(page, { key: 'C', ctrl: true, shift: true });
    await page.waitForFunction((text) => window.tasvenko.copiedText() === text, {}, selected.text);
    assert.deepEqual(await shownFrame(page), before, 'no break');
    assert.equal((await selection(page)).text, selected.text, 'the copy keeps the selection');

    // Upwards with Alt: the block between the two cells.
    await drag(page, [9, 30], [6, 12], { alt: true });
    selected = await selection(page);
    assert.equal(selected.text, [6, 7, 8, 9].map((row) => textOf(row, 12, 30)).join('\n'));
    // The browser's menu offers it in the field, whose copy copies it.
    const point = await cellPoint(page, 7, 20);
    if (can('the context menu')) {
      await page.mouse.click(point.x, point.y, { button: 'right' });
    } else {
      await page.$eval('#keyboard', (field, x, y) => field.dispatchEvent(new MouseEvent('contextmenu',
        { bubbles: true, cancelable: true, button: 2, clientX: x, clientY: y })), point.x, point.y);
    }
    const copied = await page.evaluate(() => {
      const data = new DataTransfer();
      const event = new ClipboardEvent('copy', { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'clipboardData', { value: data });
      document.getElementById('keyboard').dispatchEvent(event);
      return data.getData('text/plain');
    });
    assert.equal(copied, selected.text, 'the menu\'s copy');
    await page.click('#copy-selection');
    await page.waitForFunction((text) => window.tasvenko.copiedText() === text, {}, selected.text);

    // A click clears it; so does a key, which the program gets.
    const click = await cellPoint(page, 12, 40);
    await page.mouse.click(click.x, click.y);
    assert.equal((await selection(page)).text, '');
    assert.equal(await page.$eval('#keyboard', (field) => field.value), '', 'the field holds nothing of it');
    await drag(page, [6, 1], [6, 80]);
    assert.match((await selection(page)).text, /MAIN MENU/);
    await pressKeys(page, [{ key: '1' }]);
    assert.equal((await selection(page)).text, '');
    assert.equal(await entry(page), '1');
    await page.close();
  });

// The touch selection's cases: a tablet's whole grid, and a phone's view of
// a part of it at a larger scale, scrolled to the cursor (columns 18 to 60
// of the main menu in sight), whose cells the handle must reach.
const touchCases = [
  { name: 'the whole grid', viewport: { width: 800, height: 600, hasTouch: true, isMobile: true }, handleTo: [6, 10],
    zoomed: false },
  { name: 'a phone\'s view', viewport: { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
    handleTo: [6, 25], zoomed: true },
];

for (const { name, viewport, handleTo, zoomed } of touchCases) {
  test(`by touch, ${name}: a long press selects, the handles extend it, a tap clears it`,
    { skip: beyond('a touch screen') }, async () => {
      const page = await openPage(session, viewport);
      // The first touch brings up the row of keys, where the engine does not
      // take its pointer for a coarse one.
      await page.tap('#grid');
      await pressKeys(page, [{ key: 'Enter' }]);
      assert.equal(await page.$eval('#stage', (stage) => stage.classList.contains('zoomed')), zoomed, 'the view');
      const scroll = () => page.$eval('#screen', (screen) => [screen.scrollLeft, screen.scrollTop]);
      const scrolled = await scroll();
      const start = await cellPoint(page, 5, 30);
      await page.touchscreen.touchStart(start.x, start.y);
      // Held until the page takes it as a long press.
      await page.waitForFunction(() => window.tasvenko.selection().spans.length > 0);
      const moved = await cellPoint(page, 5, 40);
      await page.touchscreen.touchMove(moved.x, moved.y);
      await page.touchscreen.touchEnd();
      let spans = (await selection(page)).spans;
      assert.deepEqual(spans, [{ top: 5, bottom: 5, left: 30, right: 40 }]);
      // The end's handle drawn on to the next row.
      const handle = await (await page.$('.selection-handle.end')).boundingBox();
      const target = await cellPoint(page, ...handleTo);
      await page.touchscreen.touchStart(handle.x + handle.width, handle.y + handle.height);
      await page.touchscreen.touchMove(target.x, target.y);
      await page.touchscreen.touchEnd();
      spans = (await selection(page)).spans;
      assert.deepEqual(spans, [{ top: 5, bottom: 5, left: 30, right: 80 },
        { top: handleTo[0], bottom: handleTo[0], left: 1, right: handleTo[1] }]);
      assert.deepEqual(await scroll(), scrolled, 'the finger that selects pans nothing');
      await page.tap('#copy-selection');
      await page.waitForFunction(() => window.tasvenko.copiedText() === window.tasvenko.selection().text);
      const away = await cellPoint(page, 15, 40);
      await page.touchscreen.tap(away.x, away.y);
      assert.equal((await selection(page)).text, '');
      await page.close();
    });
}

test('typing in an entry is heard as the typed character; a new screen or a stop as its rows', async () => {
  const page = await atMainMenu();
  const heard = () => page.$eval('#announcer', (announcer) => announcer.textContent);
  await pressKeys(page, [{ key: '1' }]);
  assert.equal(await heard(), '1');
  await pressKeys(page, [{ key: ' ' }]);
  assert.equal(await heard(), 'space');
  await pressKeys(page, [{ key: 'Backspace' }, { key: 'Enter' }]);
  assert.match(await heard(), /POWER/, 'the new screen');
  await pressKeys(page, [{ key: '1' }, { key: '2' }]);
  assert.equal(await heard(), '2');
  await pressKeys(page, [{ key: 'c', ctrl: true }]);
  assert.match(await heard(), /\*Break\*/, 'the stop');
  await page.close();
});

test('events a script dispatches on its own never throw', async () => {
  const page = await openPage(session);
  const thrown = await page.evaluate(() => {
    const errors = [];
    window.addEventListener('error', (event) => errors.push(event.message));
    const field = document.getElementById('keyboard');
    const screen = document.getElementById('screen');
    const events = () => [new KeyboardEvent('keydown'), new KeyboardEvent('keydown', { key: 'a' }),
      new KeyboardEvent('keydown', { key: 'V', ctrlKey: true, shiftKey: true }), new KeyboardEvent('keyup'),
      new InputEvent('input'), new InputEvent('beforeinput'), new InputEvent('beforeinput', { inputType: 'insertText' }),
      new Event('paste'), new ClipboardEvent('paste'), new Event('copy'), new ClipboardEvent('copy'),
      new CompositionEvent('compositionstart'), new CompositionEvent('compositionend'), new Event('compositionend'),
      new PointerEvent('pointerdown'), new PointerEvent('pointerdown', { pointerType: 'touch', isPrimary: true }),
      new PointerEvent('pointermove'), new PointerEvent('pointerup'), new PointerEvent('pointercancel'),
      new MouseEvent('contextmenu'), new MouseEvent('click'), new Event('focus'), new Event('resize')];
    for (const target of [document, window, document.body, field, screen]) {
      for (const event of events()) {
        try {
          target.dispatchEvent(event);
        } catch (error) {
          errors.push(`${event.type} on ${target}: ${error.message}`);
        }
      }
    }
    return errors;
  });
  assert.deepEqual(thrown, []);
  // And the page still works.
  await pressKeys(page, [{ key: 'Escape' }, { key: 'Enter' }]);
  assert.match((await shownFrame(page)).codes.map(pictureOf).join('\n'), /MAIN MENU/);
  await page.close();
});
