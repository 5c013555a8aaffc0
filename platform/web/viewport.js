'use strict';
// What of the grid a small touch screen shows, and where the row of touch
// keys stands. Where the whole grid would give cells smaller than 8 by 14 CSS
// pixels, a touch screen shows a part of it at a whole number of device
// pixels per glyph pixel large enough for such cells: a view that scrolls
// (a swipe moves it) and follows the cursor, keeping its cell and the words
// of its line in sight. The "Whole screen" control shows all of it instead.
//
// An on-screen keyboard covers the bottom of the page, whether it overlays
// it (the visual viewport shorter) or makes it shorter (the window's height):
// on a touch screen the page keeps the height it had without the keyboard,
// the touch keys are moved above the keyboard by a transform, and the view
// keeps the cursor above them, so that the keyboard shifts nothing in the
// page's layout.

window.createView = function createView(grid, elements) {
  const { stage, screen, touchKeys, wholeButton } = elements;
  const smallestCell = { width: 8, height: 14 };
  const glyphWidth = 9;
  const glyphHeight = 16;
  // Blank cells that part two runs of text on a row.
  const wordGap = 3;
  let showWhole = false;
  let zoomed = false;
  // The page's height without an on-screen keyboard, for the window's width.
  const full = { width: 0, height: 0 };
  // How far the touch keys are moved up.
  let keysShift = 0;

  function touchScreen() {
    return !touchKeys.hidden;
  }

  // The smallest whole number of device pixels per glyph pixel that gives
  // cells of at least the smallest size.
  function viewScale(ratio) {
    return Math.max(1, Math.ceil(smallestCell.width * ratio / glyphWidth - 1e-9),
      Math.ceil(smallestCell.height * ratio / glyphHeight - 1e-9));
  }

  function layout() {
    keepFullHeight();
    const room = stage.getBoundingClientRect();
    const width = Math.min(room.width, room.height * 720 / 400);
    const height = width * 400 / 720;
    const whole = grid.sizeFor(width, height);
    const small = whole.width / grid.columns < smallestCell.width || whole.height / grid.rows < smallestCell.height;
    zoomed = touchScreen() && !showWhole && small;
    stage.classList.toggle('zoomed', zoomed);
    wholeButton.hidden = !(touchScreen() && small);
    wholeButton.setAttribute('aria-pressed', String(showWhole));
    placeTouchKeys();
    grid.fit(width, height, zoomed ? viewScale(window.devicePixelRatio || 1) : undefined);
    follow();
  }

  // A window made shorter at the same width, on a touch screen, is a
  // keyboard's doing: the page stays as high as it was.
  function keepFullHeight() {
    const page = stage.parentElement;
    if (!touchScreen()) {
      full.width = 0;
      if (page.style.height) page.style.height = '';
      return;
    }
    if (window.innerWidth !== full.width || window.innerHeight > full.height) {
      full.width = window.innerWidth;
      full.height = window.innerHeight;
    }
    const height = full.height + 'px';
    if (page.style.height !== height) page.style.height = height;
  }

  // The bottom of what the page shows of itself, above any keyboard.
  function shownBottom() {
    const visual = window.visualViewport;
    const bottom = window.innerHeight;
    if (!visual || Math.abs(visual.scale - 1) >= 0.01) return bottom;
    return Math.min(bottom, visual.offsetTop + visual.height);
  }

  // The touch keys moved above the keyboard.
  function placeTouchKeys() {
    let shift = 0;
    if (!touchKeys.hidden) shift = Math.max(0, touchKeys.getBoundingClientRect().bottom + keysShift - shownBottom());
    keysShift = shift;
    const transform = shift ? `translateY(${-shift}px)` : '';
    if (touchKeys.style.transform !== transform) touchKeys.style.transform = transform;
  }

  function visibleBottom() {
    let bottom = Math.min(screen.getBoundingClientRect().bottom, shownBottom());
    if (!touchKeys.hidden) bottom = Math.min(bottom, touchKeys.getBoundingClientRect().top);
    return bottom;
  }

  // The columns, 0 to 79, of the cursor's cell and of the run of text it is
  // in: cells with a glyph or a background of their own (an entry field),
  // apart from other runs by wordGap blank cells. A cursor after its line's
  // words holds them too.
  function cursorSpan(row, column) {
    const start = row * grid.columns;
    const background = (c) => (grid.attributes[start + c] >> 4) & 7;
    const counts = new Array(8).fill(0);
    for (let c = 0; c < grid.columns; c++) counts[background(c)]++;
    const plainBackground = counts.indexOf(Math.max(...counts));
    const marked = (c) => !grid.blankCode(grid.codes[start + c]) || background(c) !== plainBackground;
    // A cursor after its line's words (a key prompt) is in their run.
    let anchor = column;
    while (anchor > 0 && !marked(anchor)) anchor--;
    if (!marked(anchor)) anchor = column;
    const reach = (from, step) => {
      let end = from;
      for (let c = from + step, gap = 0; c >= 0 && c < grid.columns && gap < wordGap; c += step) {
        if (marked(c)) {
          end = c;
          gap = 0;
        } else {
          gap++;
        }
      }
      return end;
    };
    const first = reach(anchor, -1);
    const last = Math.max(column, reach(column, 1), reach(anchor, 1));
    return { first, last };
  }

  // The scroll that shows [start, end): as it is where it already does, else
  // with [start, end) in the middle; where it cannot, with `keep` (the
  // cursor's part of it) at the view's far edge.
  function scrolled(current, size, start, end, keep) {
    if (end - start > size) return keep.end > start + size ? keep.end - size : start;
    if (start >= current && end <= current + size) return current;
    return Math.max(0, (start + end - size) / 2);
  }

  // The view scrolled to the cursor's cell and its line.
  function follow() {
    if (!zoomed) return;
    const cursor = grid.cursor();
    const canvas = screen.querySelector('canvas');
    const cellWidth = canvas.getBoundingClientRect().width / grid.columns;
    const cellHeight = canvas.getBoundingClientRect().height / grid.rows;
    const row = cursor.row - 1;
    const column = cursor.column - 1;
    const span = cursorSpan(row, column);
    const cursorCell = { start: column * cellWidth, end: (column + 1) * cellWidth };
    const left = scrolled(screen.scrollLeft, screen.clientWidth, span.first * cellWidth,
      (span.last + 1) * cellWidth, cursorCell);
    const top = screen.getBoundingClientRect().top;
    const height = Math.max(cellHeight, visibleBottom() - top);
    const rowBox = { start: row * cellHeight, end: (row + 1) * cellHeight };
    const down = scrolled(screen.scrollTop, height, rowBox.start, rowBox.end, rowBox);
    if (Math.round(left) !== screen.scrollLeft) screen.scrollLeft = Math.round(left);
    if (Math.round(down) !== screen.scrollTop) screen.scrollTop = Math.round(down);
  }

  // Full screen entered or left changes the height for a reason of its own.
  document.addEventListener('fullscreenchange', () => { full.width = 0; });
  wholeButton.addEventListener('click', () => {
    showWhole = !showWhole;
    layout();
  });
  // The visual viewport alone changed (a keyboard over the page, a pinch):
  // the grid keeps its size. A window resized tells its own resize.
  const visualChange = () => {
    placeTouchKeys();
    follow();
  };
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', visualChange);
    window.visualViewport.addEventListener('scroll', visualChange);
  }

  return { layout, follow, zoomed: () => zoomed };
};
