'use strict';
// The touch keys' second layer: F1 to F12, PgUp, PgDn and Shift-Tab, one
// tap away in place of the first. A key of it sends its key (page.js) and
// brings the first layer back.

window.setUpTouchLayers = function setUpTouchLayers(keyboard) {
  const first = document.getElementById('touch-main');
  const second = document.getElementById('touch-function');
  const more = document.getElementById('touch-more');

  function showSecond(shown) {
    first.hidden = shown;
    second.hidden = !shown;
    more.setAttribute('aria-expanded', String(shown));
    keyboard.focus({ preventScroll: true });
  }

  more.addEventListener('click', () => showSecond(true));
  document.getElementById('touch-back').addEventListener('click', () => showSecond(false));
  // The key itself goes on to page.js's listener on the document.
  second.addEventListener('click', (event) => {
    if (event.target.closest('button[data-key]')) showSecond(false);
  });
};
