'use strict';
// WebKit for the page's tests: WebKitGTK's W3C WebDriver server driving its
// MiniBrowser, spoken to over plain HTTP, with the part of puppeteer's Browser
// and Page that the tests use:
//   browser: newPage(), version(), close()
//   page:    goto, reload, close, setViewport, evaluate, waitForFunction, $,
//            $eval, click, screenshot, on('pageerror' | 'console'), keyboard
//            (press, down, up, type, sendCharacter), mouse (move, down, up,
//            click); an element: click,
//            boundingBox, screenshot
// Each page is a window of its own in the one session. WebDriver sends no
// events, so the page's errors and console lines are gathered inside the page
// from the end of each navigation on and handed over with every call: an error
// thrown while the page loads is not seen.
const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');

const elementKey = 'element-6066-11e4-a52e-4f735466cecf';
const driverStartMs = 10000;
// The longest a call may take: the longest wait a test asks for, and more.
const callTimeoutMs = 180000;

// WebDriver's key values for puppeteer's names of the keys that have no
// character; a single character is its own value.
const namedKeyValues = {
  Cancel: '\uE001', Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008',
  Control: '\uE009', Alt: '\uE00A', Pause: '\uE00B', Escape: '\uE00C', PageUp: '\uE00E',
  PageDown: '\uE00F', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
  ArrowRight: '\uE014', ArrowDown: '\uE015', Insert: '\uE016', Delete: '\uE017', Meta: '\uE03D',
};
for (let n = 1; n <= 12; n++) namedKeyValues[`F${n}`] = String.fromCharCode(0xE030 + n);

function keyValue(key) {
  if (key === '\r' || key === '\n') return namedKeyValues.Enter;
  if ([...key].length === 1) return key;
  if (key in namedKeyValues) return namedKeyValues[key];
  throw new Error(`WebDriver has no key value for "${key}"`);
}

function minibrowserPath() {
  if (process.env.WEBKIT_MINIBROWSER) return process.env.WEBKIT_MINIBROWSER;
  for (const lib of fs.readdirSync('/usr/lib')) {
    const folder = path.join('/usr/lib', lib);
    if (!fs.statSync(folder).isDirectory()) continue;
    const webkit = fs.readdirSync(folder).filter((name) => /^webkit2gtk-4\.\d+$/.test(name)).sort().reverse();
    for (const name of webkit) {
      const candidate = path.join(folder, name, 'MiniBrowser');
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no MiniBrowser found under /usr/lib/*/webkit2gtk-4.*/: install Debian\'s ' +
    'webkit2gtk-driver package or set WEBKIT_MINIBROWSER');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

class WebDriverError extends Error {
  constructor(method, where, reply) {
    super(`WebDriver ${method} ${where}: ${reply.error}: ${reply.message}`);
    this.code = reply.error;
  }
}

// The W3C endpoints of one server, each call one HTTP request.
function client(base) {
  return async (method, where, body) => {
    const response = await fetch(base + where, {
      method,
      // A browser that hangs fails the call rather than the whole run.
      signal: AbortSignal.timeout(callTimeoutMs),
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: method === 'POST' ? JSON.stringify(body || {}) : undefined,
    });
    const reply = await response.json();
    if (!response.ok) throw new WebDriverError(method, where, reply.value);
    return reply.value;
  };
}

async function untilServerReady(send, driver) {
  const deadline = Date.now() + driverStartMs;
  for (;;) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${driver.errors.join('')}`);
    try {
      if ((await send('GET', '/status')).ready) return;
    } catch (error) {
      if (Date.now() > deadline) throw new Error(`WebKitWebDriver does not answer: ${error.message}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Inside the page, once per document: its errors and console lines kept for
// the next call to hand over.
function installHooks() {
  if (window.__webdriverEvents) return;
  const events = [];
  window.__webdriverEvents = events;
  window.addEventListener('error', (event) => events.push({ kind: 'pageerror', message: event.message }));
  window.addEventListener('unhandledrejection', (event) => events.push({ kind: 'pageerror',
    message: String(event.reason && event.reason.message ? event.reason.message : event.reason) }));
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type].bind(console);
    console[type] = (...parts) => {
      events.push({ kind: 'console', type, text: parts.map(String).join(' ') });
      original(...parts);
    };
  }
}

// The script of one asynchronous call: the function's source applied to the
// arguments, the outcome and the page's gathered events handed back. With a
// timeout, the function is polled each animation frame (or every `polling` ms)
// until it gives a true value.
function callScript(source, polling) {
  return `const done = arguments[arguments.length - 1];
const [args, timeout] = arguments;
const events = () => (window.__webdriverEvents || []).splice(0);
const finish = (outcome) => done({ ...outcome, events: events() });
const fn = (${source});
const deadline = performance.now() + timeout;
const next = (poll) => ${polling === 'raf' ? 'requestAnimationFrame(poll)' : `setTimeout(poll, ${Number(polling) || 100})`};
const poll = () => {
  let result;
  try { result = fn(...args); } catch (error) { finish({ error: String(error) }); return; }
  Promise.resolve(result).then((value) => {
    if (timeout === null || value) finish(value === undefined ? { undefined: true } : { value });
    else if (performance.now() > deadline) finish({ timedOut: true, last: value });
    else next(poll);
  }, (error) => finish({ error: String(error) }));
};
poll();`;
}

// What a wait that timed out says: the condition it waited for and the value
// it saw last, so that a failure tells what was missing.
function timedOutWait(timeout, fn, last) {
  const shorter = (text, most) => (text.length > most ? `${text.slice(0, most)}...` : text);
  let seen;
  try {
    seen = JSON.stringify(last) ?? String(last);
  } catch {
    seen = String(last);
  }
  return `Waiting failed: ${timeout}ms exceeded waiting for ${shorter(sourceOf(fn), 400)}; ` +
    `last seen: ${shorter(seen, 400)}`;
}

// A function, or an expression as puppeteer takes one.
function sourceOf(fn) {
  return typeof fn === 'function' ? fn.toString() : `() => (${fn})`;
}

class WebDriverElement {
  constructor(page, id) {
    this.page = page;
    this.id = id;
  }

  async click() {
    await this.page.send('POST', `/element/${this.id}/click`);
  }

  // In the viewport's coordinates, as puppeteer gives it (WebDriver's own
  // rectangle is the document's); null for an element without a box.
  async boundingBox() {
    return this.page.send('POST', '/execute/sync', { script: `const element = arguments[0];
if (element.getClientRects().length === 0) return null;
const { x, y, width, height } = element.getBoundingClientRect();
return { x, y, width, height };`, args: [{ [elementKey]: this.id }] });
  }

  async screenshot(options = {}) {
    return this.page.picture(await this.page.send('GET', `/element/${this.id}/screenshot`), options);
  }
}

class WebDriverKeyboard {
  constructor(page) {
    this.page = page;
  }

  // WebDriver keeps a key held from one call to the next, as a keyboard does.
  async actions(...steps) {
    await this.page.send('POST', '/actions',
      { actions: [{ type: 'key', id: 'keyboard', actions: steps }] });
  }

  async down(key) {
    await this.actions({ type: 'keyDown', value: keyValue(key) });
  }

  async up(key) {
    await this.actions({ type: 'keyUp', value: keyValue(key) });
  }

  async press(key) {
    const value = keyValue(key);
    await this.actions({ type: 'keyDown', value }, { type: 'keyUp', value });
  }

  async type(text) {
    for (const character of text) await this.press(character);
  }

  // Text put into the focused field as a soft keyboard or an input method
  // puts it, without key events.
  async sendCharacter(text) {
    await this.page.evaluate((inserted) => document.execCommand('insertText', false, inserted), text);
  }
}

// puppeteer's mouse, as WebDriver's pointer actions: points in the
// viewport, the left button unless another is named. Keys the keyboard holds
// are held for the mouse's events too.
class WebDriverMouse {
  constructor(page) {
    this.page = page;
  }

  async actions(...steps) {
    await this.page.send('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse',
      parameters: { pointerType: 'mouse' }, actions: steps }] });
  }

  async move(x, y) {
    await this.actions({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' });
  }

  async down({ button = 'left' } = {}) {
    await this.actions({ type: 'pointerDown', button: mouseButtons[button] });
  }

  async up({ button = 'left' } = {}) {
    await this.actions({ type: 'pointerUp', button: mouseButtons[button] });
  }

  async click(x, y, { button = 'left' } = {}) {
    await this.move(x, y);
    await this.actions({ type: 'pointerDown', button: mouseButtons[button] },
      { type: 'pointerUp', button: mouseButtons[button] });
  }
}

const mouseButtons = { left: 0, middle: 1, right: 2 };

class WebDriverPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.keyboard = new WebDriverKeyboard(this);
    this.mouse = new WebDriverMouse(this);
    this.listeners = { pageerror: [], console: [] };
  }

  // Commands go to this page's window.
  async send(method, where, body) {
    if (this.browser.currentHandle !== this.handle) {
      await this.browser.send('POST', '/window', { handle: this.handle });
      this.browser.currentHandle = this.handle;
    }
    return this.browser.send(method, where, body);
  }

  on(event, listener) {
    if (!this.listeners[event]) throw new Error(`a WebDriver page tells no '${event}' events`);
    this.listeners[event].push(listener);
    return this;
  }

  emit(events) {
    for (const event of events || []) {
      const payload = event.kind === 'pageerror' ? new Error(event.message)
        : { type: () => event.type, text: () => event.text };
      for (const listener of this.listeners[event.kind]) listener(payload);
    }
  }

  async call(source, args, timeout, polling) {
    const outcome = await this.send('POST', '/execute/async',
      { script: callScript(source, polling), args: [args, timeout] });
    this.emit(outcome.events);
    if (outcome.error) throw new Error(`in the page: ${outcome.error}`);
    return outcome;
  }

  async evaluate(fn, ...args) {
    const outcome = await this.call(sourceOf(fn), args, null);
    return outcome.undefined ? undefined : outcome.value;
  }

  async waitForFunction(fn, options = {}, ...args) {
    const timeout = options.timeout === undefined ? 30000 : options.timeout;
    const outcome = await this.call(sourceOf(fn), args, timeout || 1e9, options.polling || 'raf');
    if (outcome.timedOut) throw new Error(timedOutWait(timeout, fn, outcome.last));
    return { jsonValue: async () => outcome.value };
  }

  async afterNavigation() {
    await this.send('POST', '/execute/sync', { script: `(${installHooks})()`, args: [] });
  }

  async goto(url) {
    await this.send('POST', '/url', { url });
    await this.afterNavigation();
  }

  async reload() {
    await this.send('POST', '/refresh');
    await this.afterNavigation();
  }

  // The window is sized so that its inner viewport is as asked: the frame
  // around it (toolbar, borders) is measured, not assumed.
  async setViewport(viewport) {
    if ((viewport.deviceScaleFactor || 1) !== 1) {
      throw new Error('WebKitGTK\'s WebDriver cannot set a device scale factor');
    }
    if (viewport.hasTouch || viewport.isMobile) throw new Error('WebKitGTK\'s WebDriver has no touch screen');
    const inner = () => this.evaluate(() => ({ width: window.innerWidth, height: window.innerHeight }));
    let size = await inner();
    for (let attempt = 0; attempt < 4; attempt++) {
      if (size.width === viewport.width && size.height === viewport.height) return;
      const outer = await this.send('GET', '/window/rect');
      const asked = { width: outer.width + viewport.width - size.width,
        height: outer.height + viewport.height - size.height };
      const given = await this.send('POST', '/window/rect', asked);
      // A window that stays as it was, or larger than asked (a least size of
      // its own), or cut to the screen, cannot give this viewport: no retry.
      if (given.width !== asked.width || given.height !== asked.height) {
        throw new Error(`the viewport stays ${given.width - outer.width + size.width}x` +
          `${given.height - outer.height + size.height}, not ${viewport.width}x${viewport.height}`);
      }
      // The page learns its new size a moment after the window has it.
      await this.waitForFunction((before) => window.innerWidth !== before.width ||
        window.innerHeight !== before.height, { timeout: 2000 }, size).catch(() => {});
      size = await inner();
    }
    throw new Error(`the viewport stays ${size.width}x${size.height}, not ${viewport.width}x${viewport.height}`);
  }

  async $(selector) {
    try {
      const found = await this.send('POST', '/element', { using: 'css selector', value: selector });
      return new WebDriverElement(this, found[elementKey]);
    } catch (error) {
      if (error.code === 'no such element') return null;
      throw error;
    }
  }

  async $eval(selector, fn, ...args) {
    const source = `(selector, ...args) => {
      const element = document.querySelector(selector);
      if (!element) throw new Error('no element matches ' + selector);
      return (${fn})(element, ...args);
    }`;
    const outcome = await this.call(source, [selector, ...args], null);
    return outcome.undefined ? undefined : outcome.value;
  }

  async click(selector) {
    const element = await this.$(selector);
    if (!element) throw new Error(`no element matches ${selector}`);
    await element.click();
  }

  async screenshot(options = {}) {
    return this.picture(await this.send('GET', '/screenshot'), options);
  }

  picture(base64, { path: file, encoding } = {}) {
    const png = Buffer.from(base64, 'base64');
    if (file) fs.writeFileSync(file, png);
    return encoding === 'base64' ? base64 : png;
  }

  async close() {
    await this.send('DELETE', '/window');
    // New windows are opened from a window that is still there.
    await this.browser.send('POST', '/window', { handle: this.browser.homeHandle });
    this.browser.currentHandle = this.browser.homeHandle;
  }
}

class WebDriverBrowser {
  constructor(driver, send, sessionId, capabilities, homeHandle) {
    this.driver = driver;
    this.homeHandle = homeHandle;
    this.send = (method, where, body) => send(method, `/session/${sessionId}${where}`, body);
    this.endSession = () => send('DELETE', `/session/${sessionId}`);
    this.capabilities = capabilities;
    this.currentHandle = homeHandle;
  }

  // A fresh window for each page; the session's first window stays open, so
  // that closing a page never ends the session.
  async newPage() {
    const { handle } = await this.send('POST', '/window/new', { type: 'window' });
    return new WebDriverPage(this, handle);
  }

  async version() {
    const { browserName, browserVersion } = this.capabilities;
    const userAgent = await this.send('POST', '/execute/sync', { script: 'return navigator.userAgent', args: [] });
    return `WebKitGTK ${browserVersion} (${browserName}, user agent "${userAgent}")`;
  }

  async close() {
    try {
      await this.endSession();
    } finally {
      this.driver.stop();
    }
  }
}

// WebKitWebDriver started on a free port, with one session of MiniBrowser.
// It needs an X display (xvfb-run -a around the tests); MiniBrowser's
// --headless did not work with it.
async function launchWebKit() {
  if (!process.env.DISPLAY) throw new Error('WebKit needs an X display: run the tests under xvfb-run -a');
  const binary = minibrowserPath();
  const port = await freePort();
  // In a process group of its own, so that stopping it stops the MiniBrowser it
  // started too: one left behind would hold the driver's error output open,
  // and with it this process, after the last test.
  const driver = spawn(process.env.WEBKIT_WEBDRIVER || 'WebKitWebDriver', [`--port=${port}`],
    { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  driver.stop = () => {
    if (driver.pid === undefined) return;
    try {
      process.kill(-driver.pid, 'SIGTERM');
    } catch (error) {
      if (error.code !== 'ESRCH') throw error;
    }
    driver.stderr.destroy();
  };
  driver.errors = [];
  driver.stderr.on('data', (data) => driver.errors.push(String(data)));
  // The server would outlive a test run that ends without closing it.
  const stopDriver = () => driver.stop();
  process.on('exit', stopDriver);
  driver.on('exit', () => process.off('exit', stopDriver));
  const spawned = new Promise((resolve, reject) => {
    driver.on('spawn', resolve);
    driver.on('error', (error) => reject(new Error(`WebKitWebDriver: ${error.message}: install Debian's ` +
      'webkit2gtk-driver package or set WEBKIT_WEBDRIVER')));
  });
  try {
    await spawned;
    const send = client(`http://127.0.0.1:${port}`);
    await untilServerReady(send, driver);
    const { sessionId, capabilities } = await send('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary, args: ['--automation'] },
    } } });
    const homeHandle = await send('GET', `/session/${sessionId}/window`);
    const browser = new WebDriverBrowser(driver, send, sessionId, capabilities, homeHandle);
    await browser.send('POST', '/timeouts', { script: callTimeoutMs });
    return browser;
  } catch (error) {
    driver.stop();
    throw error;
  }
}

module.exports = { launchWebKit, timedOutWait };
