'use strict';
// The grid of 80 by 25 cells on the page's canvas, drawn as a VGA card draws
// its text mode: every cell 9 by 16 pixels from the glyph table (glyphs.js),
// each glyph pixel one or more whole device pixels of the foreground or the
// background colour. It keeps the code and the attribute byte of every cell,
// fits the grid into the space the page gives it, places the cursor over its
// cell and blinks the cells whose attribute says so.
//
// In less than 720 by 400 device pixels the grid is painted at one pixel
// per glyph pixel into a picture of its own and shrunk from it by averaging
// the glyph pixels each device pixel covers (shrink.js), so that every stroke
// stays visible, the same in every browser.
//
// The cursor is an element of its own over the canvas, set on its cell's
// lower scan lines; its blink is a CSS animation, so a blink costs the page
// neither a repaint of the canvas nor any script.

window.createGrid = function createGrid(canvas, cursorMark) {
  const rows = 25;
  const columns = 80;
  const glyphWidth = 9;
  const glyphHeight = 16;
  const gridWidth = columns * glyphWidth;
  const gridHeight = rows * glyphHeight;
  // A whole number of device pixels per glyph pixel is worth a grid a little
  // smaller than the space allows: below this share of it, the grid fills the
  // space at a fractional scale instead.
  const smallestIntegerFill = 0.85;
  // The largest canvas drawn, in pixels: within what every current browser
  // allows a canvas (the smallest limit is a phone's, 4096 by 4096). A larger
  // grid is drawn at the largest whole scale within it and stretched.
  const largestCanvasSide = 16384;
  const largestCanvasArea = 4096 * 4096;
  // A VGA card blinks characters every 16 frames at 70 frames a second (and
  // the cursor every 8, in page.css).
  const blinkingCellsMs = 229;
  const shapes = ['hidden', 'underline', 'block'];
  // The glyph row where the cursor begins: two scan lines at the bottom, or
  // the lower half in insert mode.
  const cursorTopRow = { underline: 14, block: 8 };

  const context = canvas.getContext('2d', { alpha: false });
  const glyphRows = window.tasvenkoGlyphs;
  // Codes whose glyph has no pixel: 1.
  const blankGlyph = new Uint8Array(256).fill(1);
  for (let i = 0; i < glyphRows.length; i++) if (glyphRows[i] !== 0) blankGlyph[(i / glyphHeight) | 0] = 0;
  const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

  // A fresh screen is blank white on black.
  const codes = new Uint8Array(rows * columns).fill(32);
  const attributes = new Uint8Array(rows * columns).fill(0x07);
  let blinkingCells = 0;
  const cursor = { row: 1, column: 1, shape: 'underline', visible: false };
  let palette = null;
  let pixels = null;
  // The device pixel edges of the glyph pixels: glyph column i spans device
  // columns edgeX[i] to edgeX[i + 1], and likewise for rows.
  let edgeX = new Int32Array(gridWidth + 1);
  let edgeY = new Int32Array(gridHeight + 1);
  // For each device column, the bit of its glyph pixel in a glyph row.
  let bitOfX = new Uint8Array(0);
  // One row of cells as it is painted, then put into the canvas at once.
  let band = null;
  let bandPixels = null;
  // The cells of each row to paint: from dirtyFirst to dirtyLast.
  const dirtyFirst = new Int16Array(rows).fill(columns);
  const dirtyLast = new Int16Array(rows).fill(-1);
  let space = null;
  let ratio = 1;
  // CSS pixels for each pixel painted: of the canvas, or of the full-size
  // picture a shrunk grid is made from.
  let cssPerPainted = 1;
  // While the grid is shrunk: the full-size picture and its shrink.
  let shrink = null;
  let resolution = null;
  let blinkVisible = true;
  let blinkTimer = null;
  let cellsPainted = 0;

  // 0xRRGGBB as a pixel of ImageData's byte order (R, G, B, A).
  function pixelOf(rgb) {
    const [red, green, blue] = [(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255];
    return littleEndian ? (0xff000000 | (blue << 16) | (green << 8) | red) >>> 0
      : ((red << 24) | (green << 16) | (blue << 8) | 0xff) >>> 0;
  }

  // Device pixels per glyph pixel for a space of width by height device
  // pixels: a whole number where it fills enough of the space, a fraction
  // otherwise.
  function scaleFor(width, height) {
    const fitting = Math.min(width / gridWidth, height / gridHeight);
    const whole = Math.floor(fitting);
    return whole >= 1 && whole / fitting >= smallestIntegerFill ? whole : fitting;
  }

  // The largest scale, at most `scale`, whose canvas a browser draws.
  function drawableScale(scale) {
    const fits = (s) => Math.floor(gridWidth * s + 1e-6) <= largestCanvasSide &&
      Math.floor(gridWidth * s + 1e-6) * Math.floor(gridHeight * s + 1e-6) <= largestCanvasArea;
    if (fits(scale)) return scale;
    let whole = Math.floor(scale);
    while (whole > 1 && !fits(whole)) whole--;
    return whole;
  }

  // The scale asked for, the one drawn, the canvas's size and the grid's CSS
  // size.
  function geometry(width, height, wanted) {
    const scale = wanted || scaleFor(width * ratio, height * ratio);
    const drawn = drawableScale(scale);
    const deviceWidth = Math.max(1, Math.floor(gridWidth * drawn + 1e-6));
    const deviceHeight = Math.max(1, Math.floor(gridHeight * drawn + 1e-6));
    const size = drawn === scale ? { width: deviceWidth / ratio, height: deviceHeight / ratio }
      : { width: gridWidth * scale / ratio, height: gridHeight * scale / ratio };
    return { drawn, deviceWidth, deviceHeight, size };
  }

  // The grid in the given CSS size, a canvas pixel for each device pixel;
  // returns the grid's CSS size. `wanted`, a whole number, is the scale asked
  // for whatever the space (a view that shows a part of the grid).
  function fit(width, height, wanted) {
    space = { width, height, wanted };
    ratio = window.devicePixelRatio || 1;
    watchResolution();
    const { drawn, deviceWidth, deviceHeight, size } = geometry(width, height, wanted);
    canvas.width = deviceWidth;
    canvas.height = deviceHeight;
    canvas.style.width = size.width + 'px';
    canvas.style.height = size.height + 'px';
    // Painted at full size and shrunk below one device pixel per glyph pixel.
    const painted = drawn < 1 ? { width: gridWidth, height: gridHeight } : { width: deviceWidth, height: deviceHeight };
    shrink = drawn < 1 ? window.createShrink(gridWidth, gridHeight, deviceWidth, deviceHeight) : null;
    cssPerPainted = size.width / painted.width;
    edgeX = edges(gridWidth, painted.width);
    edgeY = edges(gridHeight, painted.height);
    bitOfX = new Uint8Array(painted.width);
    for (let i = 0; i < gridWidth; i++) bitOfX.fill(glyphWidth - 1 - (i % glyphWidth), edgeX[i], edgeX[i + 1]);
    const cellHeight = Math.max(...Array.from({ length: rows }, (_, r) =>
      edgeY[(r + 1) * glyphHeight] - edgeY[r * glyphHeight]));
    band = shrink ? null : context.createImageData(painted.width, cellHeight);
    bandPixels = shrink ? shrink.source : new Uint32Array(band.data.buffer);
    paintAll();
    placeCursor();
    snapToDevicePixels();
    return size;
  }

  // The canvas's corner on a device pixel, wherever the page's layout put
  // its box, so that the browser copies its pixels one to one.
  function snapToDevicePixels() {
    const holder = canvas.parentElement;
    holder.style.translate = '';
    const rect = canvas.getBoundingClientRect();
    const snap = (value) => Math.round(value * ratio) / ratio - value;
    holder.style.translate = `${snap(rect.left)}px ${snap(rect.top)}px`;
  }

  function edges(glyphPixels, devicePixels) {
    const at = new Int32Array(glyphPixels + 1);
    for (let i = 0; i <= glyphPixels; i++) at[i] = Math.round(i * devicePixels / glyphPixels);
    return at;
  }

  // A change of the device pixel ratio alone (a window moved to another
  // screen, a zoom) fires no resize: the grid is fitted again for it.
  function watchResolution() {
    if (resolution && resolution.ratio === ratio) return;
    if (resolution) resolution.query.removeEventListener('change', resolution.listener);
    const query = window.matchMedia(`(resolution: ${ratio}dppx)`);
    const listener = () => { if (space) fit(space.width, space.height, space.wanted); };
    query.addEventListener('change', listener);
    resolution = { ratio, query, listener };
  }

  function markCell(index) {
    const row = Math.floor(index / columns);
    const column = index % columns;
    if (column < dirtyFirst[row]) dirtyFirst[row] = column;
    if (column > dirtyLast[row]) dirtyLast[row] = column;
  }

  function markAll() {
    dirtyFirst.fill(0);
    dirtyLast.fill(columns - 1);
  }

  function paintAll() {
    markAll();
    paintMarked();
  }

  // Every row with marked cells, from the first marked to the last: a run of
  // blank cells of one background is a rectangle filled in the canvas, the
  // other cells are drawn into the band pixel by pixel and the band's part put
  // into the canvas.
  function paintMarked() {
    if (!bandPixels || !pixels) return;
    for (let row = 0; row < rows; row++) {
      const first = dirtyFirst[row];
      const last = dirtyLast[row];
      if (last < first) continue;
      dirtyFirst[row] = columns;
      dirtyLast[row] = -1;
      const top = edgeY[row * glyphHeight];
      const height = edgeY[(row + 1) * glyphHeight] - top;
      const rowStart = row * columns;
      for (let column = first; column <= last;) {
        const blank = blankCell(rowStart + column);
        const background = backgroundOf(rowStart + column);
        let end = column;
        while (end < last && blankCell(rowStart + end + 1) === blank &&
          (!blank || backgroundOf(rowStart + end + 1) === background)) end++;
        const left = edgeX[column * glyphWidth];
        const width = edgeX[(end + 1) * glyphWidth] - left;
        if (shrink) {
          if (blank) shrink.fill(left, top, width, height, pixels[background]);
          else for (let c = column; c <= end; c++) paintCell(row, c);
        } else if (blank) {
          context.fillStyle = palette[background];
          context.fillRect(left, top, width, height);
        } else {
          for (let c = column; c <= end; c++) paintCell(row, c);
          context.putImageData(band, 0, top, left, 0, width, height);
        }
        column = end + 1;
      }
      if (shrink) {
        const left = edgeX[first * glyphWidth];
        shrink.draw(context, left, top, edgeX[(last + 1) * glyphWidth] - left, height);
      }
      cellsPainted += last - first + 1;
    }
  }

  // A cell that is not blank into the band (the full-size picture, while
  // shrunk).
  function paintCell(row, column) {
    const index = row * columns + column;
    const attribute = attributes[index];
    const foreground = pixels[attribute & 15];
    const background = pixels[backgroundOf(index)];
    const glyph = codes[index] * glyphHeight;
    const left = edgeX[column * glyphWidth];
    const right = edgeX[(column + 1) * glyphWidth];
    const firstY = row * glyphHeight;
    const top = shrink ? 0 : edgeY[firstY];
    const stride = shrink ? gridWidth : band.width;
    for (let gy = 0; gy < glyphHeight; gy++) {
      const bits = glyphRows[glyph + gy];
      const start = (edgeY[firstY + gy] - top) * stride;
      const end = (edgeY[firstY + gy + 1] - top) * stride;
      if (start === end) continue;
      for (let x = left; x < right; x++) {
        bandPixels[start + x] = (bits >> bitOfX[x]) & 1 ? foreground : background;
      }
      // The glyph row's further device rows are copies of its first.
      for (let at = start + stride; at < end; at += stride) {
        bandPixels.copyWithin(at + left, start + left, start + right);
      }
    }
  }

  // Whether a cell shows its background alone: a glyph without pixels, or a
  // blinking cell while it is off.
  function blankCell(index) {
    return blankGlyph[codes[index]] === 1 || ((attributes[index] & 0x80) !== 0 && !blinkVisible);
  }

  // The colour behind a cell's glyph, 0 to 7.
  function backgroundOf(index) {
    return (attributes[index] >> 4) & 7;
  }

  // Changes as the program hands them over, four bytes each from `address`
  // in `heap` (index, little-endian; code; attribute); returns the rows they
  // change, in order. They are painted together by paintChanged.
  function setCells(heap, address, count) {
    const changed = new Uint8Array(rows);
    for (let at = address; at < address + 4 * count; at += 4) {
      const index = heap[at] | (heap[at + 1] << 8);
      setCell(index, heap[at + 2], heap[at + 3]);
      changed[(index / columns) | 0] = 1;
    }
    const changedRows = [];
    for (let row = 0; row < rows; row++) if (changed[row]) changedRows.push(row);
    return changedRows;
  }

  function setCell(index, code, attribute) {
    blinkingCells += ((attribute & 0x80) !== 0) - ((attributes[index] & 0x80) !== 0);
    codes[index] = code;
    attributes[index] = attribute;
    markCell(index);
  }

  function paintChanged() {
    paintMarked();
    placeCursor();
    updateBlinking();
  }

  function showCursor(row, column, shape) {
    cursor.row = row;
    cursor.column = column;
    cursor.visible = shape !== 0;
    if (cursor.visible) cursor.shape = shapes[shape];
    placeCursor();
    // A moved cursor starts its blink shown, as a VGA card's does: the mark
    // takes the other of two like blinks, which starts anew, with no need to
    // bring the page's style up to date at once.
    if (cursor.visible) cursorMark.classList.toggle('again');
  }

  // The PC draws its cursor in the colour of the character under it. The mark
  // changes only when the cursor, its cell or the grid's size does; it moves
  // by a transform, so that its moves are no shift of the page's layout.
  function placeCursor() {
    const hidden = !cursor.visible || !palette;
    if (cursorMark.hidden !== hidden) cursorMark.hidden = hidden;
    if (hidden) return;
    const firstX = (cursor.column - 1) * glyphWidth;
    const firstY = (cursor.row - 1) * glyphHeight;
    const left = edgeX[firstX];
    const top = edgeY[firstY + cursorTopRow[cursor.shape]];
    const style = {
      transform: `translate(${left * cssPerPainted}px, ${top * cssPerPainted}px)`,
      width: (edgeX[firstX + glyphWidth] - left) * cssPerPainted + 'px',
      height: (edgeY[firstY + glyphHeight] - top) * cssPerPainted + 'px',
      background: palette[attributes[(cursor.row - 1) * columns + cursor.column - 1] & 15],
    };
    for (const [name, value] of Object.entries(style)) {
      if (cursorMark.style[name] !== value) cursorMark.style[name] = value;
    }
  }

  // The blink of blinking cells runs only while it shows: such cells on the
  // screen, the page visible, motion not reduced. Otherwise they stand shown.
  function updateBlinking() {
    const wanted = blinkingCells > 0 && !document.hidden && !reducedMotion.matches;
    if (wanted === (blinkTimer !== null)) return;
    if (wanted) {
      blinkTimer = setInterval(blink, blinkingCellsMs);
      return;
    }
    clearInterval(blinkTimer);
    blinkTimer = null;
    if (blinkVisible) return;
    blinkVisible = true;
    markBlinkingCells();
    paintMarked();
  }

  function markBlinkingCells() {
    for (let i = 0; i < rows * columns; i++) if (attributes[i] & 0x80) markCell(i);
  }

  function blink() {
    blinkVisible = !blinkVisible;
    markBlinkingCells();
    paintMarked();
  }

  document.addEventListener('visibilitychange', updateBlinking);
  reducedMotion.addEventListener('change', updateBlinking);

  return {
    rows,
    columns,
    codes,
    attributes,
    // The 16 colours, 0xRRGGBB each. Every cell is painted with the program's
    // first changes, which come right after.
    start(colours) {
      palette = colours.map((rgb) => '#' + rgb.toString(16).padStart(6, '0'));
      pixels = Uint32Array.from(colours, pixelOf);
      markAll();
      placeCursor();
    },
    fit,
    // The CSS size fit would give, without fitting.
    sizeFor: (width, height) => {
      ratio = window.devicePixelRatio || 1;
      return geometry(width, height).size;
    },
    // Whether a code's glyph has no pixel.
    blankCode: (code) => blankGlyph[code] === 1,
    setCells,
    paintChanged,
    showCursor,
    cursor: () => ({ row: cursor.row, column: cursor.column, visible: cursor.visible,
      shape: cursor.shape }),
    // How many cells were painted so far, and whether blinking cells blink.
    painted: () => cellsPainted,
    blinking: () => blinkTimer !== null,
  };
};
