'use strict';
// The page around the program: it hands the cells the program draws to the
// grid (grid.js), turns keyboard events, buttons and pastes into the program's keys,
// sounds the bell, says when the program has ended, keeps the screen's text
// readable for screen readers, and offers window.tasvenko to tests and tools.
// What a key means, the code page's glyphs and the palette come from the
// program's side (Module._keyOfPageEvent, _glyphOfCode, _rgbOfColour).

(function () {
  const modifierBits = { ctrl: 1, alt: 2, shift: 4, meta: 8, altGraph: 16 };
  const enterKey = 'Enter';

  const grid = window.createGrid(document.getElementById('grid'), document.getElementById('cursor'));
  const { rows, columns } = grid;
  const screen = document.getElementById('screen');
  const keyboard = document.getElementById('keyboard');
  const statusLine = document.getElementById('status');
  const announcer = document.getElementById('announcer');
  const touchKeys = document.getElementById('touch-keys');
  const rowTexts = [];

  const glyphs = [];
  let programReady = false;
  let exitStatus = null;
  let bellCount = 0;
  let ctrlArmed = false;
  let audio = null;
  let framesDrawn = 0;
  const encoder = new TextEncoder();

  // The program's keys, waiting to be read, and the program's wait for one.
  const keyQueue = [];
  let keyWaiter = null;

  function queueKey(encoded) {
    if (encoded < 0) return;
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake(encoded);
    } else {
      keyQueue.push(encoded);
    }
  }

  function nextKey() {
    if (keyQueue.length > 0) return Promise.resolve(keyQueue.shift());
    return new Promise((resolve) => { keyWaiter = resolve; });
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

  // A long paste goes over in pieces of at most a few thousand characters,
  // each ending at a line end where it can, so it never needs much of the
  // program's memory and a CR LF stays together.
  function typeText(text) {
    if (!programReady || !text) return;
    for (const piece of text.match(/[^\n]{0,4096}\n?/gu)) {
      if (piece) withUtf8(piece, (address, length) => Module._typePageText(address, length));
    }
  }

  // Drawing.

  // The grid takes the window's width, or its height above the lines beneath.
  function layout() {
    const reserved = document.getElementById('below').offsetHeight + touchKeys.offsetHeight;
    const width = Math.max(80, document.documentElement.clientWidth);
    const height = Math.max(45, window.innerHeight - reserved);
    const size = grid.fit(width, height);
    screen.style.width = size.width + 'px';
    screen.style.height = size.height + 'px';
  }

  function rowText(row) {
    let text = '';
    for (let c = 0; c < columns; c++) text += glyphs[grid.codes[row * columns + c]];
    return text.replace(/\s+$/, '');
  }

  // Changes: four bytes each in the program's memory (index, little-endian;
  // code; attribute), as PageDisplay hands them over.
  function drawCells(address, count) {
    const heap = Module.HEAPU8;
    const changedRows = new Set();
    for (let i = 0; i < count; i++) {
      const at = address + 4 * i;
      const index = heap[at] | (heap[at + 1] << 8);
      grid.setCell(index, heap[at + 2], heap[at + 3]);
      changedRows.add(Math.floor(index / columns));
    }
    grid.paintChanged();
    const announced = [];
    for (const row of [...changedRows].sort((a, b) => a - b)) {
      const text = rowText(row);
      rowTexts[row].textContent = text;
      if (text.trim()) announced.push(text.trim());
    }
    announcer.textContent = announced.join('\n');
    // For the page's figures: when the first complete frame stood.
    if (framesDrawn++ === 0) performance.mark('tasvenko:first-frame');
  }

  // The bell: a short tone, once the page has been touched (before that,
  // browsers keep pages silent).
  function ringBell() {
    bellCount++;
    if (!audio || audio.state !== 'running') return;
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 800;
    volume.gain.value = 0.05;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.2);
  }

  function wakeAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!audio && Context) audio = new Context();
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

  // The touch row's Ctrl holds for the next key the program takes.
  function armCtrl(armed) {
    ctrlArmed = armed;
    document.getElementById('touch-ctrl').setAttribute('aria-pressed', String(armed));
  }

  function queueWithArmedCtrl(key, code, modifiers) {
    const encoded = keyOf(key, code, modifiers | (ctrlArmed ? modifierBits.ctrl : 0));
    if (encoded < 0) return false;
    armCtrl(false);
    queueKey(encoded);
    return true;
  }

  // Every key the program gives a meaning or a beep is the program's alone:
  // the browser never acts on it as well.
  function onKeyDown(event) {
    wakeAudio();
    if (!programReady || event.isComposing || event.target.closest('button')) return;
    if (queueWithArmedCtrl(event.key, event.code, modifiersOf(event))) event.preventDefault();
  }

  // What a soft keyboard (or a dead key's composition) puts into the input
  // field is typed, then the field is emptied again.
  function onInput() {
    const text = keyboard.value;
    keyboard.value = '';
    if (!programReady || !text) return;
    if (!(ctrlArmed && [...text].length === 1 && queueWithArmedCtrl(text, '', 0))) typeText(text);
  }

  function onBeforeInput(event) {
    if (!programReady) return;
    const named = { deleteContentBackward: 'Backspace', insertLineBreak: enterKey,
      insertParagraph: enterKey }[event.inputType];
    if (!named) return;
    event.preventDefault();
    queueWithArmedCtrl(named, '', 0);
  }

  function onPaste(event) {
    event.preventDefault();
    typeText(event.clipboardData.getData('text/plain'));
  }

  // A button sends its key as a keydown would: data-key is the event's key,
  // data-ctrl adds Ctrl.
  function onButton(event) {
    const button = event.target.closest('button[data-key]');
    if (!button || !programReady) return;
    wakeAudio();
    queueWithArmedCtrl(button.dataset.key, '', button.hasAttribute('data-ctrl') ? modifierBits.ctrl : 0);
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

  function start() {
    for (let code = 0; code < 256; code++) glyphs.push(String.fromCodePoint(Module._glyphOfCode(code)));
    grid.start(Array.from({ length: 16 }, (_, colour) => Module._rgbOfColour(colour)));
    const text = document.getElementById('screen-text');
    for (let r = 0; r < rows; r++) rowTexts.push(text.appendChild(document.createElement('div')));
    if (window.matchMedia('(pointer: coarse)').matches) touchKeys.hidden = false;
    layout();
    programReady = true;
    keyboard.focus({ preventScroll: true });
  }

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('paste', onPaste);
  document.addEventListener('click', onButton);
  document.addEventListener('pointerdown', onPointerDown, true);
  keyboard.addEventListener('input', onInput);
  keyboard.addEventListener('beforeinput', onBeforeInput);
  document.getElementById('touch-ctrl').addEventListener('click', onCtrlButton);
  screen.addEventListener('pointerdown', () => keyboard.focus({ preventScroll: true }));
  window.addEventListener('resize', () => { if (programReady) layout(); });
  window.addEventListener('focus', () => {
    if (document.activeElement === document.body) keyboard.focus({ preventScroll: true });
  });

  window.Module = {
    page: { drawCells, showCursor: grid.showCursor, ringBell, nextKey, queueKey, programStarted, programEnded,
      keyWaiting: () => keyQueue.length > 0,
      discardKeys: () => { keyQueue.length = 0; } },
    // The program's exports are there now; main() starts right after this.
    onRuntimeInitialized: start,
  };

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
    waiting: () => keyWaiter !== null,
    status: () => exitStatus,
    bells: () => bellCount,
  };
})();
