'use strict';
// The grid of 80 by 25 cells on the page's canvas, drawn as a VGA card draws
// its text mode: every cell 9 by 16 pixels from the glyph table (glyphs.js),
// each glyph pixel one or more whole device pixels of the foreground or the
// background colour, the cursor painted into its cell. It keeps the code and
// the attribute byte of every cell, fits the grid into the space the page
// gives it, and blinks the cursor and blinking cells while any are shown.

window.createGrid = function createGrid(canvas) {
  const rows = 25;
  const columns = 80;
  const glyphWidth = 9;
  const glyphHeight = 16;
  const gridWidth = columns * glyphWidth;
  const gridHeight = rows * glyphHeight;
  // A whole number of device pixels per glyph pixel is worth a grid a little
  // smaller than the space allows: below this share of it, the grid fills the
  // space at a fractional scale instead.
  const smallestIntegerFill = 0.9;
  // A VGA card blinks the cursor every 8 frames and blinking characters every
  // 16, at 70 frames a second.
  const cursorBlinkMs = 114;
  const shapes = ['hidden', 'underline', 'block'];
  // The glyph rows the cursor covers: two scan lines at the bottom, or the
  // lower half in insert mode.
  const cursorTopRow = { underline: 14, block: 8 };

  const context = canvas.getContext('2d', { alpha: false });
  const glyphRows = decodeGlyphs(window.tasvenkoGlyphs);
  const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

  // A fresh screen is blank white on black.
  const codes = new Uint8Array(rows * columns).fill(32);
  const attributes = new Uint8Array(rows * columns).fill(0x07);
  let blinkingCells = 0;
  const cursor = { row: 1, column: 1, shape: 'underline', visible: false };
  let pixels = null;
  // The device pixel edges of the glyph pixels: glyph column i spans device
  // columns edgeX[i] to edgeX[i + 1], and likewise for rows.
  let edgeX = new Int32Array(gridWidth + 1);
  let edgeY = new Int32Array(gridHeight + 1);
  let cellImage = null;
  let space = null;
  let resolution = null;
  let cursorOn = true;
  let blinkVisible = true;
  let blinkTimer = null;
  let cellsPainted = 0;

  function decodeGlyphs(digits) {
    const table = new Uint16Array(256 * glyphHeight);
    for (let i = 0; i < table.length; i++) table[i] = parseInt(digits.substr(3 * i, 3), 16);
    return table;
  }

  // 0xRRGGBB as a pixel of ImageData's byte order (R, G, B, A).
  function pixelOf(rgb) {
    const [red, green, blue] = [(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255];
    return littleEndian ? (0xff000000 | (blue << 16) | (green << 8) | red) >>> 0
      : ((red << 24) | (green << 16) | (blue << 8) | 0xff) >>> 0;
  }

  // Device pixels per glyph pixel for a space of width by height device
  // pixels.
  function scaleFor(width, height) {
    const fitting = Math.min(width / gridWidth, height / gridHeight);
    const whole = Math.floor(fitting);
    return whole >= 1 && whole / fitting >= smallestIntegerFill ? whole : fitting;
  }

  // The grid in the given CSS size, a canvas pixel for each device pixel;
  // returns the grid's CSS size. In a space smaller than 720 by 400 device
  // pixels the canvas keeps a pixel for each glyph pixel and the browser
  // shrinks it smoothly, so that no line of a glyph is lost.
  function fit(width, height) {
    space = { width, height };
    const ratio = window.devicePixelRatio || 1;
    watchResolution(ratio);
    const scale = scaleFor(width * ratio, height * ratio);
    const shown = { width: gridWidth * scale / ratio, height: gridHeight * scale / ratio };
    const drawn = Math.max(1, scale);
    const deviceWidth = Math.floor(gridWidth * drawn + 1e-6);
    const deviceHeight = Math.floor(gridHeight * drawn + 1e-6);
    const size = scale < 1 ? shown : { width: deviceWidth / ratio, height: deviceHeight / ratio };
    canvas.width = deviceWidth;
    canvas.height = deviceHeight;
    canvas.style.width = size.width + 'px';
    canvas.style.height = size.height + 'px';
    canvas.style.imageRendering = scale < 1 ? 'auto' : '';
    edgeX = edges(gridWidth, deviceWidth);
    edgeY = edges(gridHeight, deviceHeight);
    const cellWidth = Math.max(...Array.from({ length: columns }, (_, c) =>
      edgeX[(c + 1) * glyphWidth] - edgeX[c * glyphWidth]));
    const cellHeight = Math.max(...Array.from({ length: rows }, (_, r) =>
      edgeY[(r + 1) * glyphHeight] - edgeY[r * glyphHeight]));
    cellImage = context.createImageData(cellWidth, cellHeight);
    for (let i = 0; i < rows * columns; i++) paintCell(i);
    return size;
  }

  function edges(glyphPixels, devicePixels) {
    const at = new Int32Array(glyphPixels + 1);
    for (let i = 0; i <= glyphPixels; i++) at[i] = Math.round(i * devicePixels / glyphPixels);
    return at;
  }

  // A change of the device pixel ratio alone (a window moved to another
  // screen, a zoom) fires no resize: the grid is fitted again for it.
  function watchResolution(ratio) {
    if (resolution && resolution.ratio === ratio) return;
    if (resolution) resolution.query.removeEventListener('change', resolution.listener);
    const query = window.matchMedia(`(resolution: ${ratio}dppx)`);
    const listener = () => { if (space) fit(space.width, space.height); };
    query.addEventListener('change', listener);
    resolution = { ratio, query, listener };
  }

  function cursorIndex() {
    return (cursor.row - 1) * columns + cursor.column - 1;
  }

  // The glyph rows of a cell as shown now: blank while a blinking cell is
  // off, the cursor's rows full in the cell under a shown cursor.
  function shownRows(index) {
    const attribute = attributes[index];
    const hidden = (attribute & 0x80) !== 0 && !blinkVisible;
    const shown = hidden ? new Uint16Array(glyphHeight)
      : glyphRows.subarray(codes[index] * glyphHeight, (codes[index] + 1) * glyphHeight);
    if (!(cursor.visible && cursorOn && index === cursorIndex())) return shown;
    const withCursor = Uint16Array.from(shown);
    withCursor.fill((1 << glyphWidth) - 1, cursorTopRow[cursor.shape]);
    return withCursor;
  }

  function paintCell(index) {
    if (!cellImage || !pixels) return;
    const attribute = attributes[index];
    const foreground = pixels[attribute & 15];
    const background = pixels[(attribute >> 4) & 7];
    const glyph = shownRows(index);
    const row = Math.floor(index / columns);
    const column = index % columns;
    const firstX = column * glyphWidth;
    const firstY = row * glyphHeight;
    const left = edgeX[firstX];
    const top = edgeY[firstY];
    const width = edgeX[firstX + glyphWidth] - left;
    const height = edgeY[firstY + glyphHeight] - top;
    const out = new Uint32Array(cellImage.data.buffer);
    const stride = cellImage.width;
    for (let gy = 0; gy < glyphHeight; gy++) {
      const bits = glyph[gy];
      const y0 = edgeY[firstY + gy] - top;
      const y1 = edgeY[firstY + gy + 1] - top;
      for (let gx = 0; gx < glyphWidth; gx++) {
        const colour = (bits >> (glyphWidth - 1 - gx)) & 1 ? foreground : background;
        const x0 = edgeX[firstX + gx] - left;
        const x1 = edgeX[firstX + gx + 1] - left;
        for (let y = y0; y < y1; y++) out.fill(colour, y * stride + x0, y * stride + x1);
      }
    }
    context.putImageData(cellImage, left, top, 0, 0, width, height);
    cellsPainted++;
  }

  function setCell(index, code, attribute) {
    blinkingCells += ((attribute & 0x80) !== 0) - ((attributes[index] & 0x80) !== 0);
    codes[index] = code;
    attributes[index] = attribute;
    paintCell(index);
    updateBlinking();
  }

  function showCursor(row, column, shape) {
    const before = cursor.visible && cursorOn ? cursorIndex() : null;
    cursor.row = row;
    cursor.column = column;
    cursor.visible = shape !== 0;
    if (cursor.visible) cursor.shape = shapes[shape];
    cursorOn = true;
    if (before !== null) paintCell(before);
    if (cursor.visible && cursorIndex() !== before) paintCell(cursorIndex());
    updateBlinking();
  }

  // The blink runs only while it shows: a cursor or a blinking cell on the
  // screen, the page visible, motion not reduced. Otherwise the cursor and
  // blinking cells stand shown.
  function updateBlinking() {
    const wanted = (cursor.visible || blinkingCells > 0) && !document.hidden && !reducedMotion.matches;
    if (wanted === (blinkTimer !== null)) return;
    if (wanted) {
      blinkTimer = setInterval(blink, cursorBlinkMs);
      return;
    }
    clearInterval(blinkTimer);
    blinkTimer = null;
    const cellsChange = !blinkVisible;
    cursorOn = true;
    blinkVisible = true;
    paintCell(cursorIndex());
    if (cellsChange) paintBlinkingCells();
  }

  function paintBlinkingCells() {
    for (let i = 0; i < rows * columns; i++) if (attributes[i] & 0x80) paintCell(i);
  }

  function blink() {
    cursorOn = !cursorOn;
    if (cursor.visible) paintCell(cursorIndex());
    if (!cursorOn) return;
    blinkVisible = !blinkVisible;
    if (blinkingCells > 0) paintBlinkingCells();
  }

  document.addEventListener('visibilitychange', updateBlinking);
  reducedMotion.addEventListener('change', updateBlinking);

  return {
    rows,
    columns,
    codes,
    attributes,
    // The 16 colours, 0xRRGGBB each.
    start(colours) {
      pixels = Uint32Array.from(colours, pixelOf);
      for (let i = 0; i < rows * columns; i++) paintCell(i);
    },
    fit,
    setCell,
    showCursor,
    cursor: () => ({ row: cursor.row, column: cursor.column, visible: cursor.visible,
      shape: cursor.shape }),
    // How many cells were painted so far, and whether the blink is running.
    painted: () => cellsPainted,
    blinking: () => blinkTimer !== null,
  };
};
