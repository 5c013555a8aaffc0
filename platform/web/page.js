'use strict';
// The page around the program: it hands the cells the program draws to the
// grid (grid.js), turns keyboard events, buttons, pastes and an input
// method's text (composition.js) into the program's keys, queued for it
// (key_queue.js; those that come while the program loads wait for it),
// sounds or shows the bell, says why the program cannot start or that it has
// ended, keeps the screen's words readable for screen readers, copies the
// screen or the selected cells (selection.js) as text, makes the grid fill
// the screen, keeps itself for offline use, and offers window.tasvenko to
// tests and tools.
// What a key means, the keys of a text, the code page's glyphs and the
// palette come from the program's side (Module._keyOfPageEvent,
// _keysOfPageText, _glyphOfCode, _rgbOfColour).

(function () {
  const modifierBits = { ctrl: 1, alt: 2, shift: 4, meta: 8, altGraph: 16 };
  const enterKey = 'Enter';
  // Long enough to see, short enough for a bell rung several times in a row.
  const bellFlashMs = 150;
  const bellToneSeconds = 0.2;
  // Keys that alone are no key of the program's.
  const modifierOnly = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock',
    'ScrollLock', 'Fn', 'OS', 'Hyper', 'Super']);

  const grid = window.createGrid(document.getElementById('grid'), document.getElementById('cursor'));
  const { rows, columns } = grid;
  const screen = document.getElementById('screen');
  const keyboard = document.getElementById('keyboard');
  const view = window.createView(grid, { stage: document.getElementById('stage'), screen,
    touchKeys: document.getElementById('touch-keys'), wholeButton: document.getElementById('whole-screen') });
  const statusLine = document.getElementById('status');
  const announcer = document.getElementById('announcer');
  const touchKeys = document.getElementById('touch-keys');
  const stage = document.getElementById('stage');
  const notice = document.getElementById('notice');
  const soundSwitch = document.getElementById('sound');
  const flashSwitch = document.getElementById('flash');
  const fullscreenButton = document.getElementById('fullscreen');
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  const rowTexts = [];

  const characterOfCode = [];
  let programReady = false;
  let exitStatus = null;
  let bellCount = 0;
  let ctrlArmed = false;
  let altArmed = false;
  let audio = null;
  let framesDrawn = 0;
  let flashTimer = 0;
  let failed = false;
  let copiedText = null;
  const encoder = new TextEncoder();

  const keys = window.createKeyQueue(keysOfText);

  // Input that comes before the program is there, kept in order for it.
  const earlyInput = [];

  function whenReady(action) {
    if (programReady) action();
    else earlyInput.push(action);
  }

  // The program's reads, of keys into its memory at `address`: each key it
  // takes is told to what screen readers hear, and so is each wait.
  function takeKeys(address, capacity) {
    const taken = new Int32Array(Module.HEAPU8.buffer, address, capacity);
    const count = keys.take(taken, capacity);
    for (let i = 0; i < count; i++) keyTaken(taken[i]);
    return count;
  }

  function nextKey() {
    programWaits();
    return keys.wait().then((key) => {
      keyTaken(key);
      return key;
    });
  }

  // Text into the program's memory for the length of one call; when the
  // program has no room for it, `otherwise`.
  function withUtf8(text, use, otherwise) {
    const bytes = encoder.encode(text);
    const address = Module._malloc(bytes.length + 1);
    if (!address) return otherwise;
    try {
      Module.HEAPU8.set(bytes, address);
      return use(address, bytes.length);
    } finally {
      Module._free(address);
    }
  }

  function keyOf(key, code, modifiers) {
    return withUtf8(key, (keyAddress, keyLength) => withUtf8(code, (codeAddress, codeLength) =>
      Module._keyOfPageEvent(keyAddress, keyLength, codeAddress, codeLength, modifiers), -1), -1);
  }

  // The keys of a piece of text (the key queue hands over a long one in
  // pieces), as the program's side decodes them: the text and, after it,
  // room for a key for each of its bytes.
  function keysOfText(text) {
    const bytes = encoder.encode(text);
    const keysAt = (bytes.length + 3) & ~3;
    const address = Module._malloc(keysAt + 4 * bytes.length);
    if (!address) return [];
    try {
      Module.HEAPU8.set(bytes, address);
      const count = Module._keysOfPageText(address, bytes.length, address + keysAt);
      return new Int32Array(Module.HEAPU8.buffer, address + keysAt, count).slice();
    } finally {
      Module._free(address);
    }
  }

  function typeText(text) {
    if (programReady) keys.addText(text);
  }

  // Drawing.

  // The style sheet sizes the grid's room from the window alone; the grid
  // fills it, or on a small touch screen shows the part being worked on.
  function layout() {
    view.layout();
  }

  function showCursor(row, column, shape) {
    grid.showCursor(row, column, shape);
    view.follow();
  }

  // What a screen reader is given of a row: its words, without the box lines
  // and blocks around them (a reader names each one).
  function spokenText(text) {
    return text.replace(/[\u2500-\u259F]+/gu, ' ').replace(/\s+/gu, ' ').trim();
  }

  function rowText(row) {
    return cellsText(row + 1, 1, columns).replace(/\s+$/, '');
  }

  // The characters of a row's cells from column `first` to `last` (from 1).
  function cellsText(row, first, last) {
    const shown = characters();
    let text = '';
    for (let c = first; c <= last; c++) text += shown[grid.codes[(row - 1) * columns + c - 1]];
    return text;
  }

  // The character of each code, asked of the program when first needed.
  function characters() {
    if (characterOfCode.length === 0) {
      for (let code = 0; code < 256; code++) {
        characterOfCode.push(String.fromCodePoint(Module._glyphOfCode(code)));
      }
    }
    return characterOfCode;
  }

  // Changes in the program's memory, as PageDisplay hands them over.
  function drawCells(address, count) {
    const changedRows = grid.setCells(Module.HEAPU8, address, count);
    grid.paintChanged();
    view.follow();
    selection.repaint();
    // For the page's figures: when the first complete frame stood.
    if (framesDrawn++ === 0) performance.mark('tasvenko:first-frame');
    const announced = [];
    for (const row of changedRows) {
      const text = spokenText(rowText(row));
      rowTexts[row].textContent = text;
      if (text) announced.push(text);
    }
    const echo = changedRows.length === 1 && changedRows[0] === grid.cursor().row - 1 && typedEcho();
    announcer.textContent = echo || announced.join('\n');
    sinceWait.framed = true;
  }

  // What the program took since its last wait for a key: the characters
  // typed, and whether any other key or a bell came, or a frame. A frame
  // that changes only the cursor's row after typed characters alone is their
  // echo in an entry, and a screen reader hears the characters, not the row
  // again; so it does where the echo changed no cell (a blank typed).
  let sinceWait = { typed: '', otherKey: false, bell: false, framed: false };

  function keyTaken(key) {
    // Character keys are their code; the code page's printable ones from 32.
    if (key < 32 || key >= 256) sinceWait.otherKey = true;
    else if (sinceWait.typed.length <= columns) sinceWait.typed += characters()[key];
  }

  function programWaits() {
    const echo = !sinceWait.framed && !sinceWait.bell && typedEcho();
    if (echo) announcer.textContent = echo;
    sinceWait = { typed: '', otherKey: false, bell: false, framed: false };
  }

  function typedEcho() {
    const { typed, otherKey } = sinceWait;
    if (otherKey || !typed || typed.length > columns) return '';
    return typed === ' ' ? 'space' : typed;
  }

  // The bell: a short tone, once the page has been touched (before that,
  // browsers keep pages silent), and a flash of the grid when asked for or
  // when the tone cannot sound.
  function ringBell() {
    bellCount++;
    sinceWait.bell = true;
    const sounded = soundSwitch.checked && soundTone();
    if (flashSwitch.checked || (soundSwitch.checked && !sounded)) flashGrid();
  }

  // A bell rung while the tone still sounds is heard in it: a paste of
  // refused characters rings thousands, and one tone at a time stays cheap.
  let toneEnds = 0;
  function soundTone() {
    if (!audio || audio.state !== 'running') return false;
    if (audio.currentTime < toneEnds) return true;
    toneEnds = audio.currentTime + bellToneSeconds;
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(toneEnds);
    return true;
  }

  function flashGrid() {
    screen.classList.add('flash');
    clearTimeout(flashTimer);
    flashTimer = setTimeout(() => screen.classList.remove('flash'), bellFlashMs);
  }

  function wakeAudio() {
    if (!audio && AudioContextClass && soundSwitch.checked) audio = new AudioContextClass();
    if (audio && audio.state === 'suspended') audio.resume();
  }

  function programStarted() {
    exitStatus = null;
    bellCount = 0;
    statusLine.textContent = '';
  }

  function programEnded(status) {
    exitStatus = status;
    statusLine.textContent =
      `The program has ended with exit status ${status}. Press Enter to start it again.`;
  }

  // Keys.

  function modifiersOf(event) {
    let bits = 0;
    if (event.ctrlKey) bits |= modifierBits.ctrl;
    if (event.altKey) bits |= modifierBits.alt;
    if (event.shiftKey) bits |= modifierBits.shift;
    if (event.metaKey) bits |= modifierBits.meta;
    if (event.getModifierState && event.getModifierState('AltGraph')) bits |= modifierBits.altGraph;
    return bits;
  }

  // The touch row's Ctrl and Alt hold for the next key the program takes.
  function armCtrl(armed) {
    ctrlArmed = armed;
    document.getElementById('touch-ctrl').setAttribute('aria-pressed', String(armed));
  }

  function armAlt(armed) {
    altArmed = armed;
    document.getElementById('touch-alt').setAttribute('aria-pressed', String(armed));
  }

  function queueWithArmedCtrl(key, code, modifiers) {
    const armed = (ctrlArmed ? modifierBits.ctrl : 0) | (altArmed ? modifierBits.alt : 0);
    const encoded = keyOf(key, code, modifiers | armed);
    if (encoded < 0) return false;
    armCtrl(false);
    armAlt(false);
    keys.addKey(encoded);
    return true;
  }

  // Every key the program gives a meaning or a beep is the program's alone:
  // the browser never acts on it as well. F6 stays the browser's: with Tab
  // taken by the program, it is the keyboard's way out of the grid.
  function onKeyDown(event) {
    wakeAudio();
    // An input method's keys (229: the key goes to it) come as its text.
    if (event.isComposing || event.keyCode === 229 || event.key === 'F6') return;
    if (event.target instanceof Element && event.target.closest('button, input, a')) return;
    if (!modifierOnly.has(event.key) && pageShortcut(event)) return;
    if (programReady) {
      if (queueWithArmedCtrl(event.key, event.code, modifiersOf(event))) event.preventDefault();
    } else if (waitsForProgram(event)) {
      event.preventDefault();
      const { key, code } = event;
      const modifiers = modifiersOf(event);
      earlyInput.push(() => queueWithArmedCtrl(key, code, modifiers));
    }
  }

  // Before the program is there, what it makes of a key cannot be asked:
  // characters and plain named keys wait for it, while combinations with
  // Ctrl, Alt or Meta stay the browser's meanwhile (a reload, going back). A
  // soft keyboard's keys without a name come as input, and wait as such.
  function waitsForProgram(event) {
    if (event.metaKey || modifierOnly.has(event.key)) return false;
    if (event.key === 'Unidentified' && !event.code) return false;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return altGraph || !(event.ctrlKey || event.altKey);
  }

  // The page's own keys, kept from the program: the selection's copy and the
  // terminal's paste keys (Ctrl-V stays the program's character 22). A key
  // clears the selection.
  function pageShortcut(event) {
    // The letter of the layout, or of the physical key where the layout's is
    // not Latin.
    const physical = (event.code || '').startsWith('Key') ? event.code.slice(3) : '';
    const letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase() : physical;
    const ctrlShift = event.ctrlKey && event.shiftKey && !event.altKey && !event.metaKey;
    if (ctrlShift && letter === 'C') {
      event.preventDefault();
      if (selection.active()) copySelection();
      return true;
    }
    selection.clear();
    const shiftOnly = event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey;
    if (!(ctrlShift && letter === 'V') && !(shiftOnly && event.key === 'Insert')) return false;
    pasteFromClipboard(event);
    return true;
  }

  // Through the clipboard where the page may read it; otherwise the
  // browser's own paste, into the input field, whose paste event types it.
  // Where the browser has no paste for the key (WebKitGTK's Shift-Insert), no
  // paste event follows the key, and the page asks for the clipboard after
  // all (the browser may ask the user first).
  function pasteFromClipboard(event) {
    const readable = navigator.clipboard && navigator.clipboard.readText;
    if (clipboardReadable && readable) {
      event.preventDefault();
      readClipboard();
      return;
    }
    if (document.activeElement !== keyboard) keyboard.focus({ preventScroll: true });
    awaitingPaste = true;
    setTimeout(() => {
      if (awaitingPaste && readable) readClipboard();
      awaitingPaste = false;
    }, 0);
  }

  let awaitingPaste = false;
  function readClipboard() {
    navigator.clipboard.readText().then((text) => whenReady(() => typeText(text)), () => {});
  }

  let clipboardReadable = false;
  function watchClipboardPermission() {
    if (!navigator.permissions || !navigator.permissions.query) return;
    // Engines that do not know the permission refuse the question.
    navigator.permissions.query({ name: 'clipboard-read' }).then((status) => {
      clipboardReadable = status.state === 'granted';
      status.addEventListener('change', () => { clipboardReadable = status.state === 'granted'; });
    }, () => {});
  }

  // What a soft keyboard puts into the input field is typed, then the field
  // is emptied again. An input method's text is left alone while it is
  // composed (emptying the field would end its composition) and comes once,
  // as committed.
  function onInput(event) {
    if (composition.open() || event.isComposing || compositionInput.has(event.inputType)) return;
    const text = keyboard.value;
    keyboard.value = '';
    typeEntered(text);
  }

  // The input types of a composition's text, which its end hands over.
  const compositionInput = new Set(['insertCompositionText', 'insertFromComposition']);

  function typeEntered(text) {
    if (!text) return;
    whenReady(() => {
      if (!((ctrlArmed || altArmed) && [...text].length === 1 && queueWithArmedCtrl(text, '', 0))) typeText(text);
    });
  }

  function onBeforeInput(event) {
    if (composition.open() || event.isComposing) return;
    const named = { deleteContentBackward: 'Backspace', insertLineBreak: enterKey,
      insertParagraph: enterKey }[event.inputType];
    if (!named) return;
    event.preventDefault();
    whenReady(() => queueWithArmedCtrl(named, '', 0));
  }

  function onPaste(event) {
    awaitingPaste = false;
    event.preventDefault();
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    whenReady(() => typeText(text));
  }

  // A button sends its key as a keydown would: data-key is the event's key,
  // data-ctrl adds Ctrl, data-shift Shift.
  function onButton(event) {
    const button = event.target instanceof Element && event.target.closest('button[data-key]');
    if (!button) return;
    wakeAudio();
    selection.clear();
    const modifiers = (button.hasAttribute('data-ctrl') ? modifierBits.ctrl : 0) |
      (button.hasAttribute('data-shift') ? modifierBits.shift : 0);
    whenReady(() => queueWithArmedCtrl(button.dataset.key, '', modifiers));
    keyboard.focus({ preventScroll: true });
  }

  function onCtrlButton() {
    armCtrl(!ctrlArmed);
    keyboard.focus({ preventScroll: true });
  }

  function onPointerDown(event) {
    wakeAudio();
    if (event.pointerType === 'touch' && touchKeys.hidden) {
      touchKeys.hidden = false;
      layout();
    }
  }

  // The page's own controls.

  // The 25 rows as a person sees them, for the clipboard.
  function screenText() {
    return Array.from({ length: rows }, (_, row) => rowText(row)).join('\n') + '\n';
  }

  function copyScreen() {
    return copyText(screenText(), 'The screen\'s text is on the clipboard.');
  }

  function copySelection() {
    return copyText(selection.text(), 'The selected text is on the clipboard.');
  }

  async function copyText(text, told) {
    copiedText = text;
    try {
      await navigator.clipboard.writeText(copiedText);
    } catch {
      // No asynchronous clipboard here (a page opened from disk, an older
      // browser): the text selected and copied the old way.
      const holder = document.body.appendChild(document.createElement('textarea'));
      holder.value = copiedText;
      holder.select();
      document.execCommand('copy');
      holder.remove();
    }
    announcer.textContent = told;
    keyboard.focus({ preventScroll: true });
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
    keyboard.focus({ preventScroll: true });
  }

  function onFullscreenChange() {
    fullscreenButton.setAttribute('aria-pressed', String(document.fullscreenElement === stage));
    layout();
  }

  // Set up before the program loads. Where a control cannot work it is
  // hidden in its place, so the others stay where they are.
  function setUpControls() {
    if (!document.fullscreenEnabled || !stage.requestFullscreen) {
      fullscreenButton.classList.add('unsupported');
      fullscreenButton.disabled = true;
    }
    fullscreenButton.setAttribute('aria-pressed', 'false');
    // Without Web Audio the bell can only be seen.
    soundSwitch.checked = Boolean(AudioContextClass);
    soundSwitch.disabled = !AudioContextClass;
    flashSwitch.checked = !AudioContextClass;
    if (window.matchMedia('(pointer: coarse)').matches) touchKeys.hidden = false;
  }

  // Why the program cannot start, in words, and what to do; the first reason
  // found is the one shown. What the visitor can do comes first; `detail`,
  // in smaller type under it, is for whoever looks after the site.
  function showFailure(what, todo, detail) {
    if (failed) return;
    failed = true;
    const lines = [what, todo, detail].filter(Boolean).map((text, index) => {
      const line = document.createElement('p');
      line.textContent = text;
      if (index === 2) line.className = 'detail';
      return line;
    });
    notice.replaceChildren(...lines);
    notice.hidden = false;
  }

  // The program's script runs after this one and starts the program at once
  // (index.html's settings compile its WebAssembly for it). Without
  // WebAssembly it cannot start; by the page's load, a program that has not
  // started says why: a file missing, or what the browser would not take.
  function checkProgram() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.Module !== 'function') {
      showFailure('This browser cannot run the calculator: it has no WebAssembly, or WebAssembly is off.',
        'Open the page in a current Firefox, Chromium, Edge or Safari, with WebAssembly allowed.');
      return;
    }
    window.addEventListener('load', () => {
      if (programReady) return;
      const failure = Module.failure;
      if (!Module.programScriptRan) showMissing('tasvenko.js');
      else if (failure && failure.missing) showMissing(failure.missing);
      else if (failure) onAbort(String((failure.error && failure.error.message) || failure.error));
    });
  }

  // A file that did not come: over the web most often a moment's network
  // trouble, which a reload mends, else a copy on the server without it; from
  // disk, a folder that lost it.
  function showMissing(name) {
    if (location.protocol === 'file:') {
      showFailure('The calculator could not start: one of its files is missing.',
        'Unpack the whole download again and open index.html from the unpacked folder.',
        `${name} is not in the folder of index.html.`);
    } else {
      showFailure('The calculator could not start: a part of it did not arrive.',
        'Reload the page. If this comes back, the site\'s copy of the calculator is incomplete.',
        `For the site: ${name} did not load; put it on the server beside index.html.`);
    }
  }

  function onAbort(what) {
    const said = `The browser said: ${what}.`;
    if (programReady) {
      showFailure('The calculator has stopped.', 'Reload the page to start it again.', said);
    } else {
      showFailure('The calculator could not start.', 'Reload the page. If it fails again, ' +
        'this browser, one of its settings or an add-on blocks WebAssembly on this page.', said);
    }
  }

  // Served over the web, the page can be installed as an app and, after the
  // first visit, opens offline. A page opened from disk can have neither
  // (its manifest could not even be read), so it is not offered there.
  // Both once the page has loaded: neither is needed for its first screen.
  function offerAsApp() {
    if (!/^https?:$/.test(location.protocol)) return;
    window.addEventListener('load', () => {
      const manifest = document.head.appendChild(document.createElement('link'));
      manifest.rel = 'manifest';
      manifest.href = 'manifest.webmanifest';
      // Where the browser refuses (a private window), the page works online only.
      if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('service-worker.js').then(handOverToNewBuilds, () => {});
      }
    });
  }

  // This page has loaded whole, so a new build's worker can take over from
  // the one that served it: one that is waiting now, or one that is still
  // filling its cache once it has.
  function handOverToNewBuilds(registration) {
    const handOver = (worker) => worker.postMessage('take over');
    if (registration.waiting) handOver(registration.waiting);
    const whenInstalled = (worker) => {
      if (!worker) return;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') handOver(worker);
      });
    };
    whenInstalled(registration.installing);
    registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
  }

  function start() {
    grid.start(Array.from({ length: 16 }, (_, colour) => Module._rgbOfColour(colour)));
    const text = document.getElementById('screen-text');
    for (let r = 0; r < rows; r++) rowTexts.push(text.appendChild(document.createElement('div')));
    notice.hidden = true;
    programReady = true;
    for (const action of earlyInput.splice(0)) action();
    // With the frame that shows the program's first screen: a focus brings the
    // page's layout up to date, which that frame does anyway.
    requestAnimationFrame(() => keyboard.focus({ preventScroll: true }));
  }

  const composition = window.watchComposition(keyboard, typeEntered);
  const selection = window.createSelection({ screen, canvas: document.getElementById('grid'), field: keyboard,
    textOfCells: cellsText, copy: copySelection });

  setUpControls();
  watchClipboardPermission();
  // The grid takes its place while the program loads; it paints once the
  // program hands it the colours.
  layout();
  offerAsApp();
  document.getElementById('copy-screen').addEventListener('click', copyScreen);
  fullscreenButton.addEventListener('click', toggleFullscreen);
  document.addEventListener('fullscreenchange', onFullscreenChange);
  for (const toggle of [soundSwitch, flashSwitch]) {
    toggle.addEventListener('change', () => keyboard.focus({ preventScroll: true }));
  }
  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('paste', onPaste);
  document.addEventListener('click', onButton);
  document.addEventListener('pointerdown', onPointerDown, true);
  keyboard.addEventListener('input', onInput);
  keyboard.addEventListener('beforeinput', onBeforeInput);
  document.getElementById('touch-ctrl').addEventListener('click', onCtrlButton);
  document.getElementById('touch-alt').addEventListener('click', () => {
    armAlt(!altArmed);
    keyboard.focus({ preventScroll: true });
  });
  window.setUpTouchLayers(keyboard);
  screen.addEventListener('pointerdown', () => keyboard.focus({ preventScroll: true }));
  window.addEventListener('resize', layout);
  window.addEventListener('focus', () => {
    if (document.activeElement === document.body) keyboard.focus({ preventScroll: true });
  });

  Object.assign(window.Module, {
    page: { drawCells, showCursor, ringBell, takeKeys, nextKey, programStarted, programEnded,
      discardKeys: keys.discard },
    // The program's exports are there now; main() starts right after this.
    onRuntimeInitialized: start,
    onAbort,
  });
  checkProgram();

  // For tests and tools: what the page shows and where the program stands.
  window.tasvenko = {
    cells: () => Array.from({ length: rows }, (_, r) => Array.from({ length: columns }, (_, c) => {
      const attribute = grid.attributes[r * columns + c];
      return { code: grid.codes[r * columns + c], fg: attribute & 15, bg: (attribute >> 4) & 7,
        blink: (attribute & 0x80) !== 0 };
    })),
    cursor: grid.cursor,
    painted: grid.painted,
    blinking: grid.blinking,
    waiting: keys.programWaits,
    status: () => exitStatus,
    bells: () => bellCount,
    // The text the page last put on the clipboard, and what is selected.
    copiedText: () => copiedText,
    selection: () => ({ text: selection.text(), spans: selection.spans() }),
  };
})();
