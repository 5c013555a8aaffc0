'use strict';
// The grid of 80 by 25 cells on the page's canvas: it keeps the code and the
// attribute byte of every cell, paints them in the VGA palette, fits the grid
// into the space the page gives it, and draws and blinks the cursor.

window.createGrid = function createGrid(canvas, cursorMark) {
  const rows = 25;
  const columns = 80;
  // The PC's text cells are 9 by 16 pixels: the grid keeps 720:400.
  const gridAspect = 720 / 400;
  // A VGA card blinks the cursor every 8 frames and blinking characters every
  // 16, at 70 frames a second.
  const cursorBlinkMs = 114;
  const shapes = ['hidden', 'underline', 'block'];

  const context = canvas.getContext('2d', { alpha: false });
  // A fresh screen is blank white on black.
  const codes = new Uint8Array(rows * columns).fill(32);
  const attributes = new Uint8Array(rows * columns).fill(0x07);
  const cursor = { row: 1, column: 1, shape: 'underline', visible: false };
  let glyphs = [];
  let palette = [];
  const cellLeft = new Float64Array(columns + 1);
  const cellTop = new Float64Array(rows + 1);
  const glyphFit = { scaleX: 1, scaleY: 1, ascent: 0 };
  const font = '64px "DejaVu Sans Mono", monospace';
  let blinkVisible = true;
  let cursorOn = true;

  // The largest grid of 720:400 within the given CSS size, one canvas pixel
  // for each device pixel; returns the grid's CSS size.
  function fit(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = Math.min(width, height * gridAspect);
    const pixelWidth = Math.max(columns, Math.floor(cssWidth * ratio));
    const pixelHeight = Math.round(pixelWidth / gridAspect);
    canvas.width = pixelWidth;
    canvas.height = pixelHeight;
    // Cell edges fall on whole pixels, so cells of one colour meet without seams.
    for (let c = 0; c <= columns; c++) cellLeft[c] = Math.round(c * pixelWidth / columns);
    for (let r = 0; r <= rows; r++) cellTop[r] = Math.round(r * pixelHeight / rows);
    fitGlyphs(pixelWidth / columns, pixelHeight / rows);
    for (let i = 0; i < rows * columns; i++) paintCell(i);
    return { width: pixelWidth / ratio, height: pixelHeight / ratio };
  }

  // Glyphs are stretched so that the full block fills a cell exactly: box
  // lines then meet their neighbours, whatever monospace font is present.
  function fitGlyphs(cellWidth, cellHeight) {
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.font = font;
    const block = context.measureText('\u2588');
    const height = block.actualBoundingBoxAscent + block.actualBoundingBoxDescent;
    glyphFit.scaleX = cellWidth / block.width;
    glyphFit.scaleY = cellHeight / height;
    glyphFit.ascent = block.actualBoundingBoxAscent * glyphFit.scaleY;
  }

  function isBlank(code) {
    return code === 0 || code === 32 || code === 255;
  }

  function paintCell(index) {
    const row = Math.floor(index / columns);
    const column = index % columns;
    const attribute = attributes[index];
    const x = cellLeft[column];
    const y = cellTop[row];
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = palette[(attribute >> 4) & 7];
    context.fillRect(x, y, cellLeft[column + 1] - x, cellTop[row + 1] - y);
    const hidden = (attribute & 0x80) !== 0 && !blinkVisible;
    if (hidden || isBlank(codes[index])) return;
    context.fillStyle = palette[attribute & 15];
    context.setTransform(glyphFit.scaleX, 0, 0, glyphFit.scaleY, x, y + glyphFit.ascent);
    context.fillText(glyphs[codes[index]], 0, 0);
  }

  function setCell(index, code, attribute) {
    codes[index] = code;
    attributes[index] = attribute;
    paintCell(index);
    // The cursor takes the colour of the character under it.
    if (index === (cursor.row - 1) * columns + cursor.column - 1) placeCursorMark();
  }

  function showCursor(row, column, shape) {
    cursor.row = row;
    cursor.column = column;
    cursor.visible = shape !== 0;
    if (cursor.visible) cursor.shape = shapes[shape];
    cursorOn = true;
    placeCursorMark();
  }

  // The PC draws its cursor in the colour of the character under it: two
  // scan lines at the bottom of the cell, or the lower half in insert mode.
  function placeCursorMark() {
    cursorMark.hidden = !cursor.visible || !cursorOn;
    if (!cursor.visible) return;
    const top = cursor.shape === 'block' ? 8 / 16 : 14 / 16;
    cursorMark.style.left = (cursor.column - 1) * 100 / columns + '%';
    cursorMark.style.top = (cursor.row - 1 + top) * 100 / rows + '%';
    cursorMark.style.height = (1 - top) * 100 / rows + '%';
    const index = (cursor.row - 1) * columns + cursor.column - 1;
    cursorMark.style.background = palette[attributes[index] & 15];
  }

  function blink() {
    if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) {
      cursorOn = true;
      blinkVisible = true;
    } else {
      cursorOn = !cursorOn;
      if (cursorOn) blinkVisible = !blinkVisible;
    }
    placeCursorMark();
    for (let i = 0; i < rows * columns; i++) if (attributes[i] & 0x80) paintCell(i);
  }

  setInterval(blink, cursorBlinkMs);

  return {
    rows,
    columns,
    codes,
    attributes,
    // The glyph (a character) of every code and the 16 colours as CSS colours.
    start(codeGlyphs, colours) {
      glyphs = codeGlyphs;
      palette = colours;
    },
    fit,
    setCell,
    showCursor,
    cursor: () => ({ row: cursor.row, column: cursor.column, visible: cursor.visible,
      shape: cursor.shape }),
  };
};
