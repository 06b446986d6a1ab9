// For a reader who asked for less motion (prefers-reduced-motion), the program waits behind a
// button instead of animating at once.
import {holdStart} from './program.js';

if (matchMedia('(prefers-reduced-motion: reduce)').matches) {
  const gate = document.getElementById('start-gate');
  const button = document.getElementById('start-program');
  holdStart(release => {
    gate.hidden = false;
    document.getElementById('message').hidden = true;
    button.addEventListener('click', () => {
      gate.hidden = true;
      document.getElementById('screen-area').focus({preventScroll: true});
      release();
    }, {once: true});
  });
}
