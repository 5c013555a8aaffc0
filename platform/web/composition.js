'use strict';
// An input method's compositions in the input field: a word composed on a
// phone's predictive keyboard, a character from a dead key and the next, a
// syllable of an East Asian input method. While one is open the field holds
// its text as it is composed, which is no typing yet; its end hands over
// the text committed, the empty text when it was cancelled, and the field is
// emptied for the next one.

window.watchComposition = function watchComposition(field, commit) {
  let open = false;
  field.addEventListener('compositionstart', () => { open = true; });
  field.addEventListener('compositionend', (event) => {
    open = false;
    field.value = '';
    commit(typeof event.data === 'string' ? event.data : '');
  });
  // A composition the field loses (the focus moved) ends without its end.
  field.addEventListener('blur', () => { open = false; });
  return { open: () => open };
};
