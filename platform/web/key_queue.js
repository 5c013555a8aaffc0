'use strict';
// The program's keys, waiting to be read: single keys and whole texts (a
// paste, what a soft keyboard or an input method commits) in the order they
// came. A text becomes keys a piece at a time as the program reaches it, so
// a paste of megabytes costs no more memory than a piece of it and its time
// grows with its length alone.
//
// The program reads keys in slices of a few milliseconds: once a slice is
// used up, the queue says no key is waiting, the program shows its screen and
// waits, and the next key comes after the browser has painted and handled
// its input. A long paste so keeps the page alive and shows its progress.

window.createKeyQueue = function createKeyQueue(keysOfText) {
  // Under half of a 60 Hz frame, leaving the rest for painting and input.
  const sliceMs = 8;
  // Text goes to keysOfText in pieces of at most this many UTF-16 units.
  const pieceLength = 4096;

  // Encoded keys (numbers) and texts (strings); items[head] is the next, of
  // which a text has been read up to textAt.
  let items = [];
  let head = 0;
  let textAt = 0;
  // The keys of the text piece being read.
  let keys = [];
  let keyAt = 0;
  let waiter = null;
  let sliceEnd = Infinity;
  // A frame's time: at least once in it the program goes on from an
  // animation frame, so that the frame is painted; some engines (Firefox)
  // run message tasks before painting for as long as there are any.
  const frameMs = 16;
  let lastFrame = 0;

  // The program's wait, once it is over, goes on in a task of its own, or
  // with the next animation frame when a frame is due.
  const resumption = new MessageChannel();
  resumption.port1.onmessage = resume;

  function resumeLater() {
    if (document.hidden || performance.now() - lastFrame < frameMs) {
      resumption.port2.postMessage(null);
    } else {
      requestAnimationFrame(() => {
        lastFrame = performance.now();
        resume();
      });
    }
  }

  function resume() {
    // A key that came meanwhile may have woken the program already.
    if (!waiter) return;
    const wake = waiter;
    waiter = null;
    startSlice();
    offer(wake);
  }

  function startSlice() {
    sliceEnd = performance.now() + sliceMs;
  }

  function sliceUsedUp() {
    return performance.now() > sliceEnd;
  }

  // The next piece of a text, ending after a line end where there is one
  // and never between the two halves of a character or of a CR LF.
  function nextPiece(text) {
    let end = Math.min(text.length, textAt + pieceLength);
    const lineEnd = text.lastIndexOf('\n', end - 1);
    if (end < text.length && lineEnd >= textAt) end = lineEnd + 1;
    const code = text.charCodeAt(end - 1);
    if (end < text.length && ((code >= 0xd800 && code < 0xdc00) || code === 13)) end++;
    const piece = text.slice(textAt, end);
    textAt = end;
    return piece;
  }

  // The next key, or -1 when none is there.
  function next() {
    for (;;) {
      if (keyAt < keys.length) return keys[keyAt++];
      if (head === items.length) return -1;
      const item = items[head];
      if (typeof item === 'number') {
        advance();
        return item;
      }
      keys = keysOfText(nextPiece(item));
      keyAt = 0;
      if (textAt === item.length) advance();
    }
  }

  function advance() {
    items[head++] = undefined;
    textAt = 0;
    if (head === items.length) {
      items = [];
      head = 0;
    } else if (head > 1024 && head * 2 > items.length) {
      items = items.slice(head);
      head = 0;
    }
  }

  function hasKey() {
    return keyAt < keys.length || head < items.length;
  }

  // A waiting program takes the next key at once; otherwise it is queued.
  function offer(wake) {
    const key = next();
    if (key < 0) waiter = wake;
    else wake(key);
  }

  function add(item) {
    items.push(item);
    if (waiter) {
      const wake = waiter;
      waiter = null;
      startSlice();
      offer(wake);
    }
  }

  return {
    // An encoded key (keyOfPageEvent's) and a text to be typed.
    addKey(encoded) {
      if (encoded >= 0) add(encoded);
    },
    addText(text) {
      if (text) add(text);
    },
    // What the program calls: up to `capacity` keys at once into `target`
    // (the program takes many at a time), none when none is waiting or its
    // slice is used up; then a promise of the next key.
    take(target, capacity) {
      if (sliceUsedUp()) return 0;
      let count = 0;
      for (let key; count < capacity && (key = next()) >= 0; count++) target[count] = key;
      return count;
    },
    wait() {
      return new Promise((resolve) => {
        waiter = resolve;
        if (hasKey()) resumeLater();
      });
    },
    // Type-ahead thrown away, a text's unread rest with it.
    discard() {
      items = [];
      head = 0;
      textAt = 0;
      keys = [];
      keyAt = 0;
    },
    // The program is blocked in its wait with nothing queued.
    programWaits: () => waiter !== null && !hasKey(),
  };
};
