// While the program has ended: a click or a key starts it again, "ask for the display again"
// with the first-run questions. The key that ended it (Ctrl-C in a dialog ends it while that key
// is still on its way) does not count.
import {on, program} from './program.js';

const ended = document.getElementById('ended');

// A button clicked with the mouse keeps no focus: Space and Enter belong to the program, not to
// the button. One reached with Tab keeps it, so that the keyboard can go on from there.
for (const control of document.querySelectorAll('#bar a, #bar button, #ended button')) {
  control.addEventListener('click', event => { if (event.detail > 0) control.blur(); });
}

let startAgain = null;
let endedAt = 0;
on('ended', event => {
  event.preventDefault();
  ended.hidden = false;
  endedAt = performance.now();
  startAgain = event.detail.startAgain;
});
function start(askDisplay) {
  if (!startAgain) return;
  const resume = startAgain;
  startAgain = null;
  ended.hidden = true;
  resume(askDisplay);
}
document.getElementById('start-again').addEventListener('click', () => start(false));
document.addEventListener('keydown', event => {
  if (!startAgain || event.repeat || event.metaKey || event.timeStamp < endedAt) return;
  if (['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'Tab'].includes(event.key)) return;
  event.preventDefault();
  start(false);
});
document.getElementById('ask-display').addEventListener('click', event => {
  event.preventDefault();
  if (startAgain) {
    start(true);
  } else {
    program.askDisplayAgain();
  }
});
