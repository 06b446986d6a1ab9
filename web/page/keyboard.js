'use strict';
// Which keys are the program's: those typed on the picture or the page itself. The page's
// controls and panels keep the keys typed on them, and Tab always moves between the page's
// controls (the picture is one of them), so that the whole page works from the keyboard.
// A click on the picture gives it the keys; where the program asks for any key, it is one.
(() => {
  const area = document.getElementById('screen-area');
  const kControls = 'button, a[href], input, select, textarea, summary, [contenteditable]';

  function pageKeeps(event) {
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return true;
    const target = event.target;
    return target instanceof Element && target.closest('.keypad') === null &&
        (target.closest(kControls) !== null || target.closest('#caption') !== null);
  }
  // The program listens on the document; the window hears every key first. The page's own
  // listeners on the window still hear it, and the control its default action.
  window.addEventListener('keydown', event => {
    if (pageKeeps(event)) event.stopPropagation();
  }, true);

  // The click that brings the keys into a frame that did not have them presses nothing.
  let focusing = false;
  const framed = window.top !== window.self;
  area.addEventListener('pointerdown', () => { focusing = framed && !document.hasFocus(); });
  area.addEventListener('click', event => {
    const wasFocusing = focusing;
    focusing = false;
    if (wasFocusing || event.target.closest('button, a')) return;
    area.focus({preventScroll: true});
    if (Ondrevi2Page.screen.asksAnyKey(Ondrevi2Page.screen.rows())) {
      document.dispatchEvent(new KeyboardEvent('keydown', {key: ' ', code: 'Space', bubbles: true, cancelable: true}));
    }
  });

  // In another page's frame the keys go elsewhere until the frame is clicked: a hint says so,
  // beside the picture, until then.
  if (document.documentElement.classList.contains('embed') && !document.hasFocus()) {
    const hint = document.getElementById('embed-hint');
    hint.hidden = false;
    const gone = () => {
      hint.hidden = true;
      window.removeEventListener('focus', gone);
      document.removeEventListener('pointerdown', gone, true);
    };
    window.addEventListener('focus', gone);
    document.addEventListener('pointerdown', gone, true);
  }
})();
