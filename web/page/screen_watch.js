// The program's screen as text, and what it shows and asks (the program says so itself), read
// at most four times a second while the screen changes: for the live region, the page's hints
// and the on-screen keys. Reading it costs the program nothing (between two of its frames).
import {program, ProgramQuestion, ProgramScreen} from './program.js';

const kInterval = 250;  // ms: at most four changes a second reach the listeners
const listeners = [];
let rows = [];
let state = null;
let colours = 16;  // the graphics mode's, the last one shown
let shownColours = 16;  // what the listeners were told

// One string per text row of what the program printed; a cell that holds graphics rather than
// a character (a pendulum crossing it, even where it looks like "_") reads as a blank, so that
// the rows change only when the screen's text does.
function read() {
  const text = program.printedText();
  if (text === null) return null;
  return text.replace(/\uFFFD/g, ' ').split('\n').slice(0, -1);
}

function sameState(a, b) {
  return a === b || (a !== null && b !== null && a.screen === b.screen && a.question === b.question);
}

// The text is read again only once the screen has changed, and not while nobody sees it.
let generation = -1;
function poll() {
  if (document.hidden) return;
  const current = program.screenGeneration();
  if (current === null || current === generation) return;
  generation = current;
  const now = read();
  const nowState = program.state();
  const nowColours = program.screenColours();
  if (nowColours) colours = nowColours;
  if (now && (now.join('\n') !== rows.join('\n') || !sameState(nowState, state) ||
              colours !== shownColours)) {
    const before = rows;
    rows = now;
    state = nowState;
    shownColours = colours;
    for (const listener of listeners) listener(rows, before);
  }
}
setInterval(poll, kInterval);

export const screen = {
  // listener(rows, previousRows) whenever the text or what the program asks changes.
  onChange(listener) {
    listeners.push(listener);
  },
  // The rows as they are now (read afresh).
  rows() {
    return read() || rows;
  },
  // Whether the program waits for any key (a pause, the help page, a message), now.
  asksAnyKey() {
    const now = program.state();
    return now !== null && now.question === ProgramQuestion.anyKey;
  },
  // What the program waits for, a ProgramQuestion (as last read).
  question() {
    return state === null ? ProgramQuestion.none : state.question;
  },
  // Whether the main screen (the pendulums and the chart) is shown (as last read).
  isMain() {
    return state !== null && state.screen === ProgramScreen.main;
  },
  // How many colours the last graphics mode showed: 16, or 2 (one colour on black).
  colours() {
    return colours;
  },
  // Whether the screen shows the first-run questions: the adapter and the circle (as last read).
  isSetUp() {
    return state !== null && state.screen === ProgramScreen.displaySetUp;
  },
};
