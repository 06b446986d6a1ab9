// Which keys are the program's: those typed on the picture or the page itself, and those a
// control focused on the page has no use for. A control keeps what it works with (Enter and
// Space press a button, a list takes its arrows, a field what is typed or copied in it), and
// Tab always moves between the page's controls (the picture is one of them), so that the whole
// page works from the keyboard. A click on the picture gives it the keys; where the program
// asks for any key, it is one.
import {screen} from './screen_watch.js';

const area = document.getElementById('screen-area');
const kMoves = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown'];

function controlKeeps(control, event) {
  const key = event.key;
  const tag = control.tagName;
  if (tag === 'SELECT') return kMoves.includes(key) || ['Enter', ' ', 'Escape'].includes(key);
  if (control.isContentEditable) return true;
  if (tag === 'INPUT' || tag === 'TEXTAREA') {
    // A field to copy from keeps only moving, selecting and copying.
    return !control.readOnly || event.ctrlKey || event.metaKey || kMoves.includes(key);
  }
  return key === 'Enter' || key === ' ';
}
function pageKeeps(event) {
  if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) return true;
  const target = event.target;
  if (!(target instanceof Element) || target.closest('.keypad')) return false;
  if (event.key === 'Escape' && target.closest('#caption')) return true;
  const control = target.closest('button, a[href], select, input, textarea, summary, [contenteditable]');
  return control !== null && controlKeeps(control, event);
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
  if (screen.asksAnyKey()) {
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
