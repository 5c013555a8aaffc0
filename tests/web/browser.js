'use strict';
// The browsers of the page's tests, figures and pictures, one engine per run
// as TASVENKO_BROWSER names it: chromium (the default) and firefox driven by
// puppeteer-core (over its DevTools protocol and over WebDriver BiDi), webkit
// by WebKitGTK's WebDriver server (webdriver_page.js). The built page is
// served on 127.0.0.1, keys go in as real keyboard events.
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./static_server');
const { launchWebKit, timedOutWait } = require('./webdriver_page');

const engines = ['chromium', 'firefox', 'webkit'];
const engine = process.env.TASVENKO_BROWSER || 'chromium';
if (!engines.includes(engine)) {
  throw new Error(`TASVENKO_BROWSER is "${engine}", not one of ${engines.join(', ')}`);
}

// What an engine's automation cannot send or read, each with the reason. A
// test or a case of one that needs it is skipped in that engine, by this
// name, and runs in the others.
const beyondAutomation = {
  firefox: {
    'CapsLock': 'WebDriver has no key value for it',
    'reduced motion': 'emulating a media feature needs Chromium\'s DevTools protocol',
    'the accessibility tree': 'reading it needs Chromium\'s DevTools protocol',
    'layout shift entries': 'Firefox has no Layout Instability API',
  },
  webkit: {
    'CapsLock': 'WebDriver has no key value for it',
    'auto-repeat': 'WebKitGTK\'s WebDriver sends one keydown for a key held down',
    'device scale factor': 'WebKitGTK\'s WebDriver cannot set one',
    'reduced motion': 'WebDriver cannot emulate a media feature',
    'the accessibility tree': 'WebDriver cannot read it',
    'a touch screen': 'WebKitGTK\'s WebDriver has no touch input',
    'layout shift entries': 'WebKit has no Layout Instability API',
    'a window narrower than 450 px': 'MiniBrowser\'s window is at least 447 CSS px wide',
    'the window\'s focus': 'the windows WebKitGTK\'s WebDriver opens under Xvfb never have the system\'s focus, ' +
      'so no element matches :focus',
    'an HTTP cache': 'WebKitGTK\'s WebDriver session keeps none: every fetch goes to the server',
    'the context menu': 'MiniBrowser opens its menu at a right click, and the click after it only closes it',
    'Shift-Insert': 'WebKitGTK has no paste for it, and the page\'s reading of the clipboard waits on a ' +
      'question WebDriver cannot answer',
  },
};

const automationCases = new Set(Object.values(beyondAutomation).flatMap(Object.keys));

// The reason this engine cannot do it, or undefined: for node:test's skip.
// A name of no engine's table is a slip of the pen, not a case that runs.
function beyond(what) {
  if (!automationCases.has(what)) throw new Error(`"${what}" is no case of beyondAutomation`);
  return (beyondAutomation[engine] || {})[what];
}

// For a case within a test: whether this engine can; the case's name and the
// reason printed where it cannot.
function can(what) {
  const reason = beyond(what);
  if (reason) console.log(`# SKIP in ${engine}: ${what}: ${reason}`);
  return !reason;
}

function commandPath(setting, names, install) {
  if (process.env[setting]) return process.env[setting];
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error(`no ${names.join(' or ')} found: install ${install} or set ${setting}`);
}

// The machine's network is closed and the profile is thrown away: nothing
// Chromium would fetch or keep for itself is wanted. The sandbox needs an
// unprivileged user, so it goes only when running as root.
function chromiumArguments(profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// { browser, close }: puppeteer's Browser or the WebDriver one, and what
// closes it and throws away what it kept.
async function launch() {
  if (engine === 'webkit') {
    const browser = await launchWebKit();
    return { browser, close: () => browser.close() };
  }
  if (engine === 'firefox') {
    const browser = await puppeteer.launch({ browser: 'firefox', headless: true,
      executablePath: commandPath('FIREFOX', ['firefox-esr', 'firefox'], 'Debian\'s firefox-esr package'),
      // The page's clock to the microsecond for the page's figures, not
      // rounded to the millisecond as for a visitor.
      extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false } });
    return { browser, close: () => browser.close() };
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tasvenko-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: commandPath('CHROMIUM', ['chromium', 'chromium-browser'], 'Debian\'s chromium package'),
    headless: true,
    args: chromiumArguments(profile),
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// { engine, browser, url, close } with the page folder served and the
// versions printed.
async function openBrowser(pageFolder) {
  const { server, url } = await serve(pageFolder);
  const { browser, close } = await launch();
  const puppeteerVersion = require('puppeteer-core/package.json').version;
  console.log(`# ${engine}: ${await browser.version()}, puppeteer-core ${puppeteerVersion}`);
  return {
    engine,
    browser,
    url,
    async close() {
      await close();
      server.close();
    },
  };
}

// puppeteer sends a screen orientation with every viewport, a command Firefox
// ESR 140 (Debian 12's point release) does not know yet; the viewport itself
// is set by the command beside it. What a touch screen needs on top (a
// reload) is done here, as puppeteer would after both commands.
function tolerateMissingOrientation(page) {
  const setViewport = page.setViewport.bind(page);
  let touch = false;
  page.setViewport = async (viewport) => {
    try {
      await setViewport(viewport);
    } catch (error) {
      if (!/unknown command emulation\.setScreenOrientationOverride/.test(error.message)) throw error;
      const wanted = Boolean(viewport && viewport.hasTouch);
      if (wanted !== touch && page.url() !== 'about:blank') await page.reload();
    }
    touch = Boolean(viewport && viewport.hasTouch);
  };
}

// A fresh page with the program waiting at its title screen; with
// waitForProgram false, once its document is read (the program may still
// load). `url` opens another address than the session's. The page's errors
// are kept, to be told when a wait fails.
const pageErrors = new WeakMap();

// Puppeteer's waits that time out say only how long they waited: here they
// also say what for and the value the condition has right after.
function explainTimedOutWaits(page) {
  const waitForFunction = page.waitForFunction.bind(page);
  page.waitForFunction = async (fn, options = {}, ...args) => {
    try {
      return await waitForFunction(fn, options, ...args);
    } catch (error) {
      if (error.name !== 'TimeoutError') throw error;
      const last = await page.evaluate(fn, ...args).catch((failure) => `(not read: ${failure.message})`);
      throw new Error(timedOutWait(options.timeout ?? 30000, fn, last));
    }
  };
}

async function openPage(session, viewport = { width: 1000, height: 640 },
  { url = session.url, waitForProgram = true } = {}) {
  const page = await session.browser.newPage();
  if (session.engine !== 'webkit') explainTimedOutWaits(page);
  const errors = [];
  pageErrors.set(page, errors);
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  if (session.engine === 'firefox') {
    // Firefox's takes one character at a time; a soft keyboard puts in a
    // word it completes at once, as Chromium's takes it.
    page.keyboard.sendCharacter = (text) =>
      page.evaluate((inserted) => { document.execCommand('insertText', false, inserted); }, text);
    tolerateMissingOrientation(page);
  }
  await page.setViewport(viewport);
  if (!waitForProgram) {
    // Until the page's own script has run: it takes keys from then on, while
    // the program's script, which the document's load waits for, may still
    // be on its way. WebDriver's navigation returns only once the page has
    // loaded, and a script sent before would run in the page before it.
    const loading = page.goto(url);
    if (session.engine === 'webkit') {
      await loading;
      return page;
    }
    loading.catch(() => {});
    await page.waitForFunction(() => window.tasvenko !== undefined, { timeout: 30000 });
    return page;
  }
  await page.goto(url);
  await untilWaiting(page);
  return page;
}

// The program is blocked in a key wait with nothing queued.
async function untilWaiting(page) {
  try {
    await page.waitForFunction(() => window.tasvenko && window.tasvenko.waiting(),
      { timeout: 30000, polling: 'raf' });
  } catch (error) {
    const errors = pageErrors.get(page) || [];
    // What the window holds instead: another document, or ours still loading.
    const shown = await page.evaluate(() => JSON.stringify({ url: location.href, state: document.readyState,
      notice: (document.getElementById('notice') || {}).textContent,
      text: (document.body ? document.body.innerText : '').slice(0, 200) })).catch((reason) => reason.message);
    throw new Error(`the program does not wait for a key: ${error.message}; the window shows ${shown}` +
      (errors.length ? `; the page said: ${errors.join('; ')}` : ''));
  }
}

const modifierKeys = { ctrl: 'Control', shift: 'Shift', alt: 'Alt' };

// One key as a keyboard sends it; a key the browser keeps for itself
// through the page's button for it.
async function pressKey(page, event) {
  if (event.ctrl) {
    const button = await page.$(`button[data-ctrl][data-key="${cssEscape(event.key)}"]`);
    if (button) {
      await button.click();
      return;
    }
  }
  const held = Object.keys(modifierKeys).filter((name) => event[name]).map((name) => modifierKeys[name]);
  for (const key of held) await page.keyboard.down(key);
  if (engine === 'chromium' && [...event.key].length === 1 && !/^[\x20-\x7e]$/.test(event.key)) {
    // A character no US layout has, which puppeteer's keyboard refuses in
    // Chromium: the event as a keyboard of its layout sends it. WebDriver
    // sends any character as a key.
    const client = await page.createCDPSession();
    for (const type of ['keyDown', 'keyUp']) {
      await client.send('Input.dispatchKeyEvent', { type, key: event.key, text: event.key });
    }
    await client.detach();
  } else {
    await page.keyboard.press(event.key);
  }
  for (const key of held.reverse()) await page.keyboard.up(key);
}

function cssEscape(text) {
  return text.replace(/["\\]/g, '\\$&');
}

async function pressKeys(page, events) {
  for (const event of events) await pressKey(page, event);
  await untilWaiting(page);
}

// Hands the grid's top-left cell an A, bright white on blue, with the blink
// bit, and looks at its pixels each frame until the glyph was seen both shown
// and hidden (or 30 s passed); the states seen, sorted.
async function blinkStatesOfACell(page) {
  await page.evaluate(() => {
    const change = Module._malloc(4);
    Module.HEAPU8.set([0, 0, 65, 0x9F], change);
    Module.page.drawCells(change, 1);
    Module._free(change);
    window.blinkStatesSeen = new Set();
  });
  await page.waitForFunction(() => {
    const grid = document.getElementById('grid');
    const pixels = grid.getContext('2d').getImageData(0, 0, grid.width / 80, grid.height / 25).data;
    let white = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i] > 200 && pixels[i + 2] > 200) white++;
    window.blinkStatesSeen.add(white > 0);
    return window.blinkStatesSeen.size === 2;
  }, { timeout: 30000, polling: 'raf' }).catch(() => {});
  return page.evaluate(() => [...window.blinkStatesSeen].sort());
}

// What the page shows, in the expectations' form: rows of hexadecimal codes
// and attributes, and the cursor.
async function shownFrame(page) {
  return page.evaluate(() => {
    const hex = (n) => n.toString(16).toUpperCase().padStart(2, '0');
    const cells = window.tasvenko.cells();
    return {
      codes: cells.map((row) => row.map((cell) => hex(cell.code)).join('')),
      attributes: cells.map((row) => row.map((cell) =>
        hex((cell.blink ? 0x80 : 0) | (cell.bg << 4) | cell.fg)).join('')),
      cursor: window.tasvenko.cursor(),
    };
  });
}

// A paste event on the grid's input field with the text as its clipboard's:
// `prefix`, then `block` repeated `times`, made in the page.
function pasteText(page, block, times = 1, prefix = '') {
  return page.evaluate((text, count, start) => {
    const data = new DataTransfer();
    data.setData('text/plain', start + text.repeat(count));
    // Firefox gives a page's own paste event an empty clipboard of its own.
    const event = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
    Object.defineProperty(event, 'clipboardData', { value: data });
    document.getElementById('keyboard').dispatchEvent(event);
  }, block, times, prefix);
}

module.exports = { engine, beyond, can, openBrowser, openPage, untilWaiting, pressKey, pressKeys, shownFrame,
  blinkStatesOfACell, pasteText };
