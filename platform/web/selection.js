'use strict';
// Cells selected as in a terminal: a drag over the grid selects from the cell
// it starts on to the cell it ends on in reading order (whole lines between),
// or the block between them with Alt held; on a touch screen a long press
// selects the cell under it, and the handles at either end move those ends.
// A click or a tap clears the selection, and so does a key (page.js).
//
// The selection is shown inverted on a canvas of its own over the grid's:
// the grid's pixels of the selected cells, each colour turned into its
// opposite, drawn again whenever the grid paints (page.js calls `repaint`)
// or changes its size, so the grid's painting knows nothing of it. A Copy
// control beside it copies the selected text.

window.createSelection = function createSelection({ screen, canvas, field, textOfCells, copy }) {
  const rows = 25;
  const columns = 80;
  // As long as a touch screen's own long press, and as far as a finger may
  // stray meanwhile without it becoming a scroll.
  const longPressMs = 500;
  const touchSlopPx = 10;

  const cells = canvas.parentElement;
  const inverted = cells.appendChild(document.createElement('canvas'));
  inverted.id = 'selection';
  inverted.setAttribute('aria-hidden', 'true');
  const context = inverted.getContext('2d');
  // The handles and the Copy control, above the input field.
  const controls = cells.appendChild(document.createElement('div'));
  controls.id = 'selection-controls';
  const handles = ['start', 'end'].map((end) => {
    const handle = controls.appendChild(document.createElement('div'));
    handle.className = `selection-handle ${end}`;
    handle.hidden = true;
    return handle;
  });
  const copyButton = controls.appendChild(document.createElement('button'));
  copyButton.type = 'button';
  copyButton.id = 'copy-selection';
  copyButton.textContent = 'Copy';
  copyButton.hidden = true;

  // { anchor, focus, block }: cells as { row, column } from 1.
  let selected = null;
  // The pointer's gesture under way: what it started on, and whether it
  // selects yet.
  let gesture = null;
  let pressTimer = 0;

  // The cell under a point of the window, within the grid.
  function cellAt(x, y) {
    const rect = canvas.getBoundingClientRect();
    const clamp = (value, last) => Math.min(last, Math.max(1, Math.floor(value) + 1));
    if (!rect.width || !rect.height) return { row: 1, column: 1 };
    return { row: clamp((y - rect.top) / rect.height * rows, rows),
      column: clamp((x - rect.left) / rect.width * columns, columns) };
  }

  const order = (a, b) => (a.row - b.row) || (a.column - b.column);

  // The selection's first and last cell in reading order.
  function ends() {
    const { anchor, focus } = selected;
    return order(anchor, focus) <= 0 ? [anchor, focus] : [focus, anchor];
  }

  // The selection as boxes of cells: { top, bottom, left, right }, inclusive.
  function spans() {
    if (!selected) return [];
    const { anchor, focus, block } = selected;
    if (block) {
      return [{ top: Math.min(anchor.row, focus.row), bottom: Math.max(anchor.row, focus.row),
        left: Math.min(anchor.column, focus.column), right: Math.max(anchor.column, focus.column) }];
    }
    const [start, end] = ends();
    if (start.row === end.row) return [{ top: start.row, bottom: start.row, left: start.column, right: end.column }];
    const parts = [{ top: start.row, bottom: start.row, left: start.column, right: columns }];
    if (end.row - start.row > 1) parts.push({ top: start.row + 1, bottom: end.row - 1, left: 1, right: columns });
    parts.push({ top: end.row, bottom: end.row, left: 1, right: end.column });
    return parts;
  }

  // The selected text, a line for each row, trailing blanks dropped.
  function text() {
    if (!selected) return '';
    const lines = [];
    for (const span of spans()) {
      for (let row = span.top; row <= span.bottom; row++) {
        lines.push(textOfCells(row, span.left, span.right).replace(/\s+$/u, ''));
      }
    }
    return lines.join('\n');
  }

  // A cell edge as a share of the grid, on the device pixel the grid puts it.
  function edge(index, count, pixels) {
    return `${Math.round(index * pixels / count) / pixels * 100}%`;
  }

  function place(element, { top, bottom, left, right }) {
    Object.assign(element.style, {
      left: edge(left - 1, columns, canvas.width), right: `calc(100% - ${edge(right, columns, canvas.width)})`,
      top: edge(top - 1, rows, canvas.height), bottom: `calc(100% - ${edge(bottom, rows, canvas.height)})`,
    });
  }

  // The selected cells' pixels, white less the grid's: the difference of
  // white and each.
  function repaint() {
    const { width, height } = canvas;
    if (inverted.width !== width || inverted.height !== height) {
      inverted.width = width;
      inverted.height = height;
    } else {
      context.clearRect(0, 0, width, height);
    }
    for (const { top, bottom, left, right } of spans()) {
      const x = Math.round((left - 1) * width / columns);
      const y = Math.round((top - 1) * height / rows);
      const w = Math.round(right * width / columns) - x;
      const h = Math.round(bottom * height / rows) - y;
      context.globalCompositeOperation = 'source-over';
      context.fillStyle = '#fff';
      context.fillRect(x, y, w, h);
      context.globalCompositeOperation = 'difference';
      context.drawImage(canvas, x, y, w, h, x, y, w, h);
    }
  }

  // A touch selection (lines, never a block) has its handles at its ends.
  function show() {
    repaint();
    const touch = selected && selected.touch;
    for (const handle of handles) handle.hidden = !touch;
    copyButton.hidden = !selected;
    if (!selected) return;
    const [first, last] = ends();
    for (const [handle, cell] of [[handles[0], first], [handles[1], last]]) {
      place(handle, { top: cell.row, bottom: cell.row, left: cell.column, right: cell.column });
    }
    // The control under the selection's last row (over its first where the
    // grid ends below), left of the end's handle, or right of it near the
    // left edge.
    const row = last.row < rows - 1 ? last.row + 1 : Math.max(1, first.row - 1);
    const leftOfEnd = last.column > 8;
    copyButton.style.left = leftOfEnd ? '' : edge(last.column + 1, columns, canvas.width);
    copyButton.style.right = leftOfEnd ? `calc(100% - ${edge(last.column - 2, columns, canvas.width)})` : '';
    copyButton.style.top = edge(row - 1, rows, canvas.height);
  }

  function select(anchor, focus, block, touch) {
    selected = { anchor, focus, block, touch };
    show();
  }

  function clear() {
    if (!selected) return;
    selected = null;
    forgetOffered();
    show();
  }

  // For the browser's own menu, whose Copy copies what is selected in the
  // input field under the pointer: the selected text is put there, selected.
  let offered = null;
  function offer() {
    offered = text();
    field.value = offered;
    field.select();
  }

  function forgetOffered() {
    if (offered !== null && field.value === offered) field.value = '';
    offered = null;
  }

  // Whatever copies (the menu's Copy, Ctrl-Insert) while the field holds the
  // selection copies the selection's text.
  function onCopy(event) {
    if (!selected || offered === null || !event.clipboardData) return;
    event.clipboardData.setData('text/plain', text());
    event.preventDefault();
    forgetOffered();
  }

  function capture(event) {
    // A pointer that is no real one (a dispatched event) cannot be captured.
    try {
      event.target.setPointerCapture(event.pointerId);
    } catch {
      // It is followed by the document's events alone.
    }
  }

  function onPointerDown(event) {
    if (!(event.target instanceof Element) || event.target.closest('button')) return;
    const handle = handles.indexOf(event.target);
    if (handle >= 0 && selected) {
      // The handle moves its end; the other end stays.
      const [start, end] = ends();
      selected = { ...selected, anchor: handle === 0 ? end : start, focus: handle === 0 ? start : end };
      gesture = { extending: true, touch: true };
      capture(event);
      event.preventDefault();
      return;
    }
    if (event.button !== 0) return;
    const touch = event.pointerType === 'touch';
    gesture = { start: cellAt(event.clientX, event.clientY), x: event.clientX, y: event.clientY,
      block: event.altKey, touch, extending: false };
    if (touch) {
      clearTimeout(pressTimer);
      const pressed = gesture;
      pressTimer = setTimeout(() => {
        if (gesture !== pressed) return;
        gesture.extending = true;
        select(gesture.start, gesture.start, false, true);
      }, longPressMs);
    } else {
      capture(event);
    }
  }

  function onPointerMove(event) {
    if (!gesture) return;
    const cell = cellAt(event.clientX, event.clientY);
    if (gesture.extending) {
      select(selected.anchor, cell, selected.block, selected.touch);
      event.preventDefault();
    } else if (gesture.touch) {
      // A finger that moves before the long press is over scrolls or pans.
      if (Math.hypot(event.clientX - gesture.x, event.clientY - gesture.y) > touchSlopPx) endGesture();
    } else if (order(cell, gesture.start) !== 0) {
      gesture.extending = true;
      select(gesture.start, cell, gesture.block || event.altKey, false);
    }
  }

  function onPointerUp() {
    if (!gesture) return;
    // A click or a tap that selected nothing clears what was selected.
    if (!gesture.extending) clear();
    endGesture();
  }

  function endGesture() {
    clearTimeout(pressTimer);
    gesture = null;
  }

  // The browser's own menu at a long press would cover the selection; with
  // a mouse it offers the selection to copy.
  function onContextMenu(event) {
    if ((gesture && gesture.touch) || (selected && selected.touch)) event.preventDefault();
    else if (selected) offer();
  }

  // A finger that has selected moves the selection's end, not the phone's
  // view under it: its moves are kept from the browser's panning.
  function onTouchMove(event) {
    if (gesture && gesture.extending && event.cancelable) event.preventDefault();
  }

  screen.addEventListener('pointerdown', onPointerDown);
  screen.addEventListener('touchmove', onTouchMove, { passive: false });
  document.addEventListener('pointermove', onPointerMove);
  document.addEventListener('pointerup', onPointerUp);
  document.addEventListener('pointercancel', endGesture);
  screen.addEventListener('contextmenu', onContextMenu);
  field.addEventListener('copy', onCopy);
  copyButton.addEventListener('click', () => copy(text()));
  // A tap right where a handle was let go is a double tap, which makes no
  // click: the control copies as the finger lifts (once more on a click
  // after it, to the same effect).
  copyButton.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'touch') copy(text());
  });
  // A new size of the grid (its canvas's size set anew) is painted anew.
  new MutationObserver(() => { if (selected) repaint(); })
    .observe(canvas, { attributes: true, attributeFilter: ['width', 'height', 'style'] });

  return {
    clear,
    // After the grid has painted, where something is selected.
    repaint: () => { if (selected) repaint(); },
    text,
    active: () => selected !== null,
    // For tests: the selected boxes of cells.
    spans,
    cellAt,
  };
};
