'use strict';
// Headless Chromium for the page's tests, figures and pictures: Debian's
// chromium driven by puppeteer-core, the built page served on 127.0.0.1,
// keys sent as real keyboard events.
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./static_server');

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const candidate of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium found: install Debian\'s chromium package or set CHROMIUM');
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

// { browser, url, close } with the page folder served and the versions printed.
async function openBrowser(pageFolder) {
  const { server, url } = await serve(pageFolder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tasvenko-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: chromiumArguments(profile),
  });
  const puppeteerVersion = require('puppeteer-core/package.json').version;
  console.log(`# ${await browser.version()}, puppeteer-core ${puppeteerVersion}`);
  return {
    browser,
    url,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A fresh page with the program waiting at its title screen; with
// waitForProgram false, once its document is read (the program may still
// load). `url` opens another address than the session's. The page's errors
// are kept, to be told when a wait fails.
const pageErrors = new WeakMap();

async function openPage(session, viewport = { width: 1000, height: 640 },
  { url = session.url, waitForProgram = true } = {}) {
  const page = await session.browser.newPage();
  const errors = [];
  pageErrors.set(page, errors);
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.setViewport(viewport);
  if (!waitForProgram) {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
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
      { timeout: 10000, polling: 'raf' });
  } catch (error) {
    const errors = pageErrors.get(page) || [];
    throw new Error(`the program does not wait for a key: ${error.message}` +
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
  if ([...event.key].length === 1 && !/^[\x20-\x7e]$/.test(event.key)) {
    // A character no US layout has: the event as a keyboard of its layout sends it.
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

module.exports = { openBrowser, openPage, untilWaiting, pressKey, pressKeys, shownFrame };
