'use strict';
// The page as a product: what it shows while the program loads and when the
// program cannot start, keys typed while it loads, a layout that never moves,
// what screen readers are told, the page's own controls, and the page kept
// for offline use and replaced by a new build.
//   node tests/web/page_product_test.js PAGE_FOLDER WEB_EXPECTATIONS_PROGRAM
// Each case that needs files served in its own way gets a server (and so an
// origin, with its own service worker) of its own.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { openBrowser, openPage, untilWaiting, pressKey, pressKeys, shownFrame, pasteText } = require('./browser');
const { serve } = require('./static_server');
const { copyOfPage, makeServiceWorker } = require('./page_folder');

const [pageFolder, expectationsProgram] = process.argv.slice(2);
if (!pageFolder || !expectationsProgram) {
  console.error('usage: page_product_test.js PAGE_FOLDER WEB_EXPECTATIONS_PROGRAM');
  process.exit(2);
}
const expectations = JSON.parse(execFileSync(expectationsProgram, { maxBuffer: 64 << 20 }));
const scenario = (name) => expectations.scenarios.find((s) => s.name === name);
const pictureOf = (codes) => codes.match(/../g).map((h) => expectations.pictureChars[parseInt(h, 16)]).join('');

let session;
let engine;
before(async () => {
  session = await openBrowser(pageFolder);
  engine = session.engine || 'chromium';
});
after(async () => { await session.close(); });

// A server of its own for one case: `rules` as static_server takes them.
// Those a failed case leaves running stop at the end.
const servers = [];
after(() => { for (const server of servers) server.stop(); });

async function serveWith(rules = {}, folder = pageFolder, port = 0) {
  const { server, url } = await serve(folder, port, rules);
  const served = {
    url,
    port: server.address().port,
    stop() {
      if (!server.listening) return;
      server.close();
      server.closeAllConnections();
    },
  };
  servers.push(served);
  return served;
}

const noticeText = (page) => page.$eval('#notice', (notice) => (notice.hidden ? '' : notice.textContent));

// The grid's box and the notice's: 720:400, the notice over the grid.
async function assertNoticeInGrid(page) {
  const boxes = await page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    return { screen: box('screen'), notice: box('notice') };
  });
  assert.ok(Math.abs(boxes.screen.width / boxes.screen.height - 1.8) < 0.01, JSON.stringify(boxes));
  assert.deepEqual(boxes.notice, boxes.screen, 'the notice stands in the grid\'s place');
}

test('while the program loads, the grid\'s place shows a loading text; keys typed meanwhile reach it in order',
  async (t) => {
    if (engine === 'webkit') {
      t.skip('WebKitGTK\'s WebDriver hands the page over only once it has loaded');
      return;
    }
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const server = await serveWith({ holdUntil: { 'tasvenko.js': held } });
    const page = await openPage(session, undefined, { url: server.url, waitForProgram: false });
    assert.match(await noticeText(page), /Loading/);
    await assertNoticeInGrid(page);
    for (const key of ['Enter', '1', 'Enter']) await page.keyboard.press(key);
    assert.match(await noticeText(page), /Loading/, 'the keys came before the program');
    release();
    await untilWaiting(page);
    assert.equal(await noticeText(page), '');
    const early = await shownFrame(page);
    const later = await openPage(session);
    await pressKeys(later, [{ key: 'Enter' }, { key: '1' }, { key: 'Enter' }]);
    assert.deepEqual(early, await shownFrame(later), 'the same screen as the keys typed after the load');
    assert.match(early.codes.map(pictureOf).join('\n'), /FIND POWER/, 'screen 1 is open');
    await later.close();
    await page.close();
    server.stop();
  });

// Each way the program cannot start: what happened and what the visitor can
// do, then the site owner's detail under it.
const failures = [
  { what: 'the program\'s script missing', rules: { missing: ['tasvenko.js'] },
    says: [/^The calculator could not start: a part of it did not arrive\.$/, /^Reload the page\. .*incomplete/],
    detail: /^For the site: tasvenko\.js did not load; put it on the server beside index\.html\.$/ },
  { what: 'the program\'s WebAssembly missing', rules: { missing: ['tasvenko.wasm.js'] },
    says: [/^The calculator could not start: a part of it did not arrive\.$/, /^Reload the page\./],
    detail: /^For the site: tasvenko\.wasm\.js did not load; put it on the server beside index\.html\.$/ },
  { what: 'a WebAssembly the browser will not take', rules: { rewrite: {
    'tasvenko.wasm.js': () => "Module.wasmBase64 = 'AGFzbQ==';\n" } },
  says: [/^The calculator could not start\.$/, /^Reload the page\. .*blocks WebAssembly/], detail: /^The browser said: ./ },
  { what: 'no WebAssembly', rules: { rewrite: {
    'index.html': (text) => text.replace('<head>', '<head><script>delete window.WebAssembly;</script>') } },
  says: [/cannot run the calculator: it has no WebAssembly/, /current Firefox, Chromium/] },
];
for (const failure of failures) {
  test(`when the program cannot start: ${failure.what}`, async () => {
    const server = await serveWith(failure.rules);
    const page = await openPage(session, undefined, { url: server.url, waitForProgram: false });
    await page.waitForFunction(() => !/Loading/.test(document.getElementById('notice').textContent),
      { timeout: 30000 });
    const lines = await page.evaluate(() => [...document.querySelectorAll('#notice p')]
      .map((line) => [line.className, line.textContent]));
    assert.equal(lines.length, failure.says.length + (failure.detail ? 1 : 0), JSON.stringify(lines));
    failure.says.forEach((pattern, index) => assert.match(lines[index][1], pattern));
    if (failure.detail) assert.deepEqual([lines.at(-1)[0], lines.at(-1)[1].match(failure.detail) !== null],
      ['detail', true], `the site's detail last: ${lines.at(-1)[1]}`);
    await assertNoticeInGrid(page);
    await page.close();
    server.stop();
  });
}

test('opened from disk, the page runs the program, or says which file is missing', async () => {
  const page = await openPage(session, undefined, { url: `file://${path.resolve(pageFolder, 'index.html')}` });
  const title = scenario('title screen').expected.picture;
  assert.deepEqual((await shownFrame(page)).codes.map(pictureOf), title, 'the title screen');
  assert.deepEqual(await page.evaluate(() => [Boolean(navigator.serviceWorker && navigator.serviceWorker.controller),
    document.querySelectorAll('link[rel="manifest"]').length]), [false, 0], 'neither worker nor manifest from disk');
  await page.close();

  const folder = copyOfPage(pageFolder);
  fs.rmSync(path.join(folder, 'tasvenko.js'));
  const broken = await openPage(session, undefined, { url: `file://${folder}/index.html`, waitForProgram: false });
  await broken.waitForFunction(() => /is missing/.test(document.getElementById('notice').textContent),
    { timeout: 30000 });
  assert.match(await noticeText(broken), /Unpack the whole download again.*tasvenko\.js is not in the folder/);
  await broken.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

test('without JavaScript the page says that the browser cannot run it', async () => {
  const page = await openPage(session, undefined, { waitForProgram: false });
  const said = /cannot run the calculator: JavaScript is off/;
  // Portable: what the page holds for a browser without scripts.
  assert.match(await page.$eval('noscript', (element) => element.textContent), said);
  await page.close();
  if (engine !== 'chromium') return;
  const off = await session.browser.newPage();
  await off.setJavaScriptEnabled(false);
  await off.goto(session.url);
  assert.match(await off.evaluate(() => document.body.innerText), said);
  await off.close();
});

// Every box that must stay put, by a name that tells which it is.
function boxesOfLayout() {
  const named = [['grid', document.getElementById('screen')], ...[...document.querySelectorAll(
    '#below button, #below input, #below a, #status, #focus-note')].map((element) => [
    element.id || element.textContent.trim() || element.parentElement.textContent.trim(), element])];
  return Object.fromEntries(named.map(([name, element]) => {
    const r = element.getBoundingClientRect();
    return [name, [r.left, r.top, r.width, r.height].map((v) => Math.round(v * 100) / 100).join(' ')];
  }));
}

test('the layout never moves: from the first paint through the loading, the run and its end', async () => {
  // The program held back until the loading page is measured; WebKit's
  // WebDriver hands the page over only once it has loaded.
  let release = () => {};
  const held = engine === 'webkit' ? undefined : new Promise((resolve) => { release = resolve; });
  const server = await serveWith({ holdUntil: { 'tasvenko.js': held } });
  const page = await openPage(session, undefined, { url: server.url, waitForProgram: false });
  if (engine === 'chromium') {
    await page.evaluate(() => {
      window.layoutShifts = [];
      new PerformanceObserver((list) => window.layoutShifts.push(...list.getEntries().map((entry) => ({
        value: entry.value,
        hadRecentInput: entry.hadRecentInput,
        sources: entry.sources.map((source) => source.node && (source.node.id || source.node.nodeName)),
      })))).observe({ type: 'layout-shift', buffered: true });
    });
  }
  const loading = await page.evaluate(boxesOfLayout);
  release();
  await untilWaiting(page);
  assert.deepEqual(await page.evaluate(boxesOfLayout), loading, 'once the program waits for a key');
  await pressKeys(page, scenario('exit').keys);
  assert.equal(await page.evaluate(() => window.tasvenko.status()), 0);
  assert.deepEqual(await page.evaluate(boxesOfLayout), loading, 'at the end');
  if (engine === 'chromium') {
    // Shifts are reported with the next frame.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    // The cumulative layout shift counts shifts without input just before
    // them; after a key only the cursor's mark may move, as the cursor does.
    const shifts = await page.evaluate(() => window.layoutShifts);
    assert.deepEqual(shifts.filter((shift) => !shift.hadRecentInput), [], 'a cumulative layout shift of 0');
    assert.deepEqual(shifts.filter((shift) => shift.sources.some((source) => source !== 'cursor')), [],
      'nothing but the cursor moves after a key');
  }
  await page.close();
  server.stop();
});

// A slow machine may paint a frame while the page is still being read,
// before the page's own scripts have sized the grid: here a script the
// server holds back stops the reading just before them, until that frame.
test('a frame painted before the page\'s scripts have run shows nothing that moves later', async (t) => {
  if (engine !== 'chromium') {
    t.skip('only Chromium tells layout shifts');
    return;
  }
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const server = await serveWith({
    holdUntil: { 'tasvenko.wasm.js': held },
    rewrite: { 'index.html': (text) => text.replace(/(<body>[\s\S]*?)(<script>)/,
      '$1<script src="tasvenko.wasm.js"></script>$2') },
  });
  const page = await session.browser.newPage();
  await page.setViewport({ width: 1000, height: 640 });
  const loading = page.goto(server.url);
  await page.waitForFunction(() => document.getElementById('cells') !== null &&
    performance.getEntriesByType('paint').length > 0, { timeout: 30000, polling: 50 });
  release();
  await loading;
  await untilWaiting(page);
  // Shifts are reported with the next frame; an observer asked for those
  // already reported holds them at once.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const shifts = await page.evaluate(() => {
    const observer = new PerformanceObserver(() => {});
    observer.observe({ type: 'layout-shift', buffered: true });
    return observer.takeRecords().map((entry) => ({ value: entry.value,
      sources: entry.sources.map((source) => source.node && (source.node.id || source.node.nodeName)) }));
  });
  assert.deepEqual(shifts, [], 'no layout shift');
  await page.close();
  server.stop();
});

const sizes = [[320, 480], [390, 844], [844, 390], [640, 360], [1920, 1080], [3840, 2160]];

// Boxes outside the window, of the grid and of every control shown, and the
// status line's text where it is cut off.
function outOfReach() {
  const wrong = [];
  const shown = [document.getElementById('screen'), ...document.querySelectorAll(
    'button, input, a, #status, #focus-note')].filter((element) =>
    element.getClientRects().length > 0 && getComputedStyle(element).visibility === 'visible');
  for (const element of shown) {
    const r = element.getBoundingClientRect();
    if (r.left < -0.5 || r.top < -0.5 || r.right > window.innerWidth + 0.5 || r.bottom > window.innerHeight + 0.5) {
      wrong.push(`${element.id || element.textContent.trim()} at ${r.left},${r.top} to ${r.right},${r.bottom}`);
    }
  }
  const status = document.getElementById('status');
  if (status.scrollHeight > status.clientHeight + 1 || status.scrollWidth > status.clientWidth + 1) {
    wrong.push('the status line is cut off');
  }
  return wrong;
}

test('at every window size the end\'s status leaves every control in reach', async () => {
  const touch = engine === 'chromium' ? [false, true] : [false];
  for (const [width, height] of sizes) {
    for (const hasTouch of touch) {
      if (hasTouch && width > 1000) continue;
      const viewport = { width, height, hasTouch, isMobile: hasTouch };
      let page;
      try {
        page = await openPage(session, viewport);
      } catch (error) {
        // WebKitGTK's window has a least width of its own.
        if (engine !== 'webkit' || !/viewport stays/.test(error.message)) throw error;
        console.log(`# SKIP in webkit: ${width}x${height}: ${error.message}`);
        continue;
      }
      if (hasTouch) await page.tap('#grid');
      await pressKeys(page, scenario('exit').keys);
      assert.match(await page.$eval('#status', (status) => status.textContent), /exit status 0/);
      assert.deepEqual(await page.evaluate(outOfReach), [], `at ${JSON.stringify(viewport)}`);
      await page.close();
    }
  }
});

const isBoxCharacter = (character) => character >= '\u2500' && character <= '\u259f';

test('screen readers hear the screen\'s words, not its box lines, and the end; F6 is left to the browser',
  async () => {
    const page = await openPage(session, undefined, { waitForProgram: false });
    await page.evaluate(() => {
      window.announced = [];
      const announcer = document.getElementById('announcer');
      new MutationObserver(() => window.announced.push(announcer.textContent))
        .observe(announcer, { childList: true, characterData: true, subtree: true });
    });
    await untilWaiting(page);
    await pressKeys(page, [...scenario('screen 1: power from current and voltage').keys, { key: 'Enter' }]);
    await pressKeys(page, scenario('exit').keys.slice(1));
    const lines = (await page.evaluate(() => window.announced)).flatMap((text) => text.split('\n'));
    const boxy = lines.filter((line) => [...line].filter(isBoxCharacter).length > 2);
    assert.deepEqual(boxy, [], 'no line with more than two box-drawing characters');
    for (const words of [/MAIN MENU/, /\(10\) Exit this program\./, /POWER/]) {
      assert.ok(lines.some((line) => words.test(line)), `${words} announced`);
    }
    const end = await page.$eval('#status', (status) => [status.getAttribute('role'), status.textContent]);
    assert.equal(end[0], 'status', 'the end line is a live region');
    assert.match(end[1], /ended with exit status 0/);

    const note = await page.$eval('#keyboard', (keyboard) =>
      document.getElementById(keyboard.getAttribute('aria-describedby')).textContent);
    assert.match(note, /F6 leaves the grid/);
    await pressKeys(page, [{ key: 'Enter' }]);
    await page.evaluate(() => {
      window.f6 = [];
      window.addEventListener('keydown', (event) => window.f6.push(event.defaultPrevented));
    });
    const before = await shownFrame(page);
    const bells = await page.evaluate(() => window.tasvenko.bells());
    await pressKey(page, { key: 'F6' });
    await untilWaiting(page);
    assert.deepEqual(await page.evaluate(() => window.f6), [false], 'F6 not prevented');
    assert.deepEqual(await shownFrame(page), before, 'the program saw no F6');
    assert.equal(await page.evaluate(() => window.tasvenko.bells()), bells);
    await page.close();
  });

// The text of a screen as the test reads its codes: ASCII and the six box
// characters the program draws, each as Unicode has it.
const boxUnicode = { 0xcd: '\u2550', 0xba: '\u2551', 0xc9: '\u2554', 0xbb: '\u2557', 0xc8: '\u255a', 0xbc: '\u255d' };
function textOfCodes(rows) {
  return rows.map((row) => row.match(/../g).map((hex) => {
    const code = parseInt(hex, 16);
    if (boxUnicode[code]) return boxUnicode[code];
    assert.ok(code >= 32 && code < 127, `code ${code} on the screen`);
    return String.fromCharCode(code);
  }).join('').replace(/ +$/, '')).join('\n') + '\n';
}

test('Copy screen puts the 25 rows on the clipboard as the screen shows them', async () => {
  if (engine === 'chromium') {
    await session.browser.defaultBrowserContext().overridePermissions(new URL(session.url).origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
  const page = await openPage(session);
  await pressKeys(page, scenario('main menu').keys);
  const shown = await shownFrame(page);
  assert.deepEqual(shown.codes.map(pictureOf), scenario('main menu').expected.picture);
  await page.click('#copy-screen');
  await page.waitForFunction(() => window.tasvenko.copiedText() !== null, { timeout: 30000 });
  const wanted = textOfCodes(shown.codes);
  assert.equal(wanted.split('\n').length, 26);
  assert.equal(await page.evaluate(() => window.tasvenko.copiedText()), wanted);
  if (engine === 'chromium') {
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), wanted, 'on the clipboard');
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard', 'the keys go on to the grid');
  await page.close();
});

test('full screen shows the grid alone, at 720:400, where the browser can; elsewhere the control is hidden',
  async () => {
    const page = await openPage(session);
    const able = await page.evaluate(() => document.fullscreenEnabled);
    const hidden = await page.$eval('#fullscreen', (button) => getComputedStyle(button).visibility === 'hidden');
    assert.equal(hidden, !able);
    if (able && engine === 'chromium') {
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement === document.getElementById('stage') &&
        document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true',
      { timeout: 30000, polling: 100 });
      const box = await page.$eval('#screen', (screen) => {
        const r = screen.getBoundingClientRect();
        return { width: r.width, height: r.height, right: r.right, bottom: r.bottom };
      });
      assert.ok(Math.abs(box.width / box.height - 1.8) < 0.01, JSON.stringify(box));
      await pressKeys(page, scenario('main menu').keys);
      assert.deepEqual((await shownFrame(page)).codes.map(pictureOf), scenario('main menu').expected.picture,
        'keys still reach the program');
      // The control is outside the grid's full screen; the browser's Esc leaves it.
      await page.evaluate(() => document.exitFullscreen());
      // The change is told with the next frame.
      await page.waitForFunction(() => document.fullscreenElement === null &&
        document.getElementById('fullscreen').getAttribute('aria-pressed') === 'false',
      { timeout: 30000, polling: 100 });
    }
    await page.close();
  });

test('the favicon, the manifest and its icons, and the notices are the page\'s own files', async () => {
  const page = await openPage(session);
  const found = await page.evaluate(async () => {
    const sizeOf = (href) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
      image.onerror = () => resolve('not an image');
      image.src = href;
    });
    const manifestLink = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(manifestLink.href)).json();
    const notices = document.querySelector('a[href="NOTICES.txt"]');
    return {
      favicon: await sizeOf(document.querySelector('link[rel="icon"]').href),
      manifest: { name: manifest.name, display: manifest.display, start: manifest.start_url },
      icons: await Promise.all(manifest.icons.map(async (icon) =>
        `${icon.sizes} ${await sizeOf(new URL(icon.src, manifestLink.href).href)}`)),
      notices: notices && await (await fetch(notices.href)).text(),
    };
  });
  assert.equal(found.favicon, '32x32');
  assert.deepEqual(found.manifest, { name: 'tasvenko: power relations calculator', display: 'standalone',
    start: './' });
  assert.deepEqual(found.icons, ['192x192 192x192', '512x512 512x512']);
  assert.ok(found.notices.includes(fs.readFileSync(path.join(__dirname, '../../LICENSE'), 'utf8').trim()),
    'the notices hold the program\'s licence');
  await page.close();
});

// Web Audio as the page sees it, counting the tones begun; its clock is the
// page's.
function countedAudio() {
  window.tones = 0;
  window.AudioContext = class {
    constructor() { this.state = 'running'; this.destination = {}; }
    get currentTime() { return performance.now() / 1000; }
    resume() { return Promise.resolve(); }
    createOscillator() {
      window.tones++;
      return { frequency: {}, connect: (node) => node, start() {}, stop() {} };
    }
    createGain() { return { gain: {}, connect: (node) => node }; }
  };
}

test('bells rung in a run sound one tone at a time', async () => {
  const server = await serveWith({ rewrite: { 'index.html': (text) =>
    text.replace('<head>', `<head><script>(${countedAudio})();</script>`) } });
  const page = await openPage(session, undefined, { url: server.url });
  await pressKeys(page, [{ key: 'Enter' }]);
  const started = await page.evaluate(() => performance.now());
  // Far more than the entry holds: refused characters ring the bell.
  await pasteText(page, 'x', 5000);
  await untilWaiting(page);
  const { bells, tones, seconds } = await page.evaluate((since) => ({ bells: window.tasvenko.bells(),
    tones: window.tones, seconds: (performance.now() - since) / 1000 }), started);
  assert.ok(bells > 50, `bells: ${bells}`);
  assert.ok(tones >= 1 && tones <= Math.ceil(seconds / 0.2) + 1, `${tones} tones in ${seconds} s`);
  await page.close();
  server.stop();
});

// The bell: a flash of the grid when asked for or when no tone can sound, the
// switches as they start and as they are set; nothing kept past the visit.
const bellCases = [
  { what: 'flash switched on', set: { flash: true }, flashes: true },
  { what: 'sound and flash off', set: { sound: false, flash: false }, flashes: false },
  { what: 'no Web Audio', rules: { rewrite: { 'index.html': (text) => text.replace('<head>',
    '<head><script>delete window.AudioContext; delete window.webkitAudioContext;</script>') } },
  starts: { sound: false, flash: true }, flashes: true },
];
for (const bell of bellCases) {
  test(`the visual bell: ${bell.what}`, async () => {
    const server = await serveWith(bell.rules || {});
    const page = await openPage(session, undefined, { url: server.url });
    const switches = () => page.evaluate(() => ({ sound: document.getElementById('sound').checked,
      flash: document.getElementById('flash').checked }));
    assert.deepEqual(await switches(), bell.starts || { sound: true, flash: false }, 'as the page starts');
    for (const [name, on] of Object.entries(bell.set || {})) {
      if ((await switches())[name] !== on) await page.click(`#${name}`);
    }
    await page.evaluate(() => {
      window.flashes = [];
      const screen = document.getElementById('screen');
      const box = () => JSON.stringify(screen.getBoundingClientRect());
      const still = box();
      new MutationObserver(() => {
        if (screen.classList.contains('flash')) window.flashes.push(box() === still);
      }).observe(screen, { attributes: true, attributeFilter: ['class'] });
    });
    await pressKeys(page, scenario('wrong-selection notice').keys);
    assert.equal(await page.evaluate(() => window.tasvenko.bells()), 1);
    const flashes = await page.evaluate(() => window.flashes);
    assert.deepEqual(flashes, bell.flashes ? [true] : [], 'flashes, the grid\'s box unchanged');
    await page.waitForFunction(() => !document.getElementById('screen').classList.contains('flash'),
      { timeout: 30000 });
    await page.reload();
    await untilWaiting(page);
    assert.deepEqual(await switches(), bell.starts || { sound: true, flash: false }, 'a new visit starts afresh');
    assert.deepEqual(await page.evaluate(() => [localStorage.length, sessionStorage.length, document.cookie]),
      [0, 0, '']);
    await page.close();
    server.stop();
  });
}

test('after one visit the page opens offline; a new build replaces the old on the next visit', async () => {
  const folder = copyOfPage(pageFolder);
  const built = fs.readFileSync(path.join(folder, 'service-worker.js'));
  makeServiceWorker(folder);
  assert.ok(fs.readFileSync(path.join(folder, 'service-worker.js')).equals(built),
    'the same files give the same worker');

  let server = await serveWith({}, folder);
  const page = await openPage(session, undefined, { url: server.url });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  const caches = () => page.evaluate(() => window.caches.keys());
  const first = await caches();
  assert.equal(first.length, 1);

  server.stop();
  await page.reload();
  await untilWaiting(page);
  const title = scenario('title screen').expected.picture;
  assert.deepEqual((await shownFrame(page)).codes.map(pictureOf), title, 'the title screen, offline');

  // A new build: a changed page, and the worker made for it.
  const index = path.join(folder, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<main>', '<main data-build="next">'));
  makeServiceWorker(folder);
  server = await serveWith({}, folder, server.port);
  await page.reload();
  await untilWaiting(page);
  await page.waitForFunction(async (old) => {
    const names = await window.caches.keys();
    return names.length === 1 && names[0] !== old;
  }, { timeout: 30000, polling: 200 }, first[0]);
  await page.reload();
  await untilWaiting(page);
  assert.equal(await page.$eval('main', (main) => main.dataset.build), 'next', 'the new build is shown');
  assert.deepEqual((await shownFrame(page)).codes.map(pictureOf), title);
  await page.close();
  server.stop();
  fs.rmSync(folder, { recursive: true, force: true });
});
