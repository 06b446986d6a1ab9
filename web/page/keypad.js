// The on-screen keys, for a touch screen (or anywhere, with "on-screen keys"): the program's
// commands, each saying what it does, "E" set apart from them, and the keys a question needs
// while the program asks it (the digits and the sign for a number, + - and Enter for the ring,
// Y and N for whether to go on).
// A key pressed here is a keydown event on the document, as the keyboard's are. "E" ends the
// program only at a second tap: one tap of a finger that missed its key must not end a lesson.
import {ProgramQuestion} from './program.js';
import {screen} from './screen_watch.js';
import {kLanguageEvent, t} from './words.js';

const kEndTapWait = 4000;  // ms in which the second tap on "E" ends the program

// Each command's key and the ids of its caption and of its name for a screen reader.
const commands = [
  ['C', 'touch.c'], ['H', 'touch.h'], ['N', 'touch.n'], ['P', 'touch.p'], ['R', 'touch.r'],
  ['T', 'touch.t'], ['+', 'touch.plus'], ['-', 'touch.minus'], ['2', 'touch.2'], ['5', 'touch.5'],
  ['E', 'touch.e'],
];
// While the first-run questions are on the screen, + and - widen and narrow the ring.
const setUpWords = {'+': 'touch.plus_setup', '-': 'touch.minus_setup'};
// A number may be signed.
const entry = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', '-', 'Backspace', 'Enter'];
// The answers to a yes-or-no question, each saying what it answers, before Backspace and Enter.
const answers = [['Y', 'touch.yes'], ['N', 'touch.no']];

function press(key) {
  document.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
}
function keyButton(key, face, onPress) {
  const button = document.createElement('button');
  button.type = 'button';
  button.tabIndex = -1;
  button.dataset.key = key;
  button.append(...face);
  // Pressed like a key, without taking the focus.
  button.addEventListener('pointerdown', event => {
    event.preventDefault();
    onPress();
  });
  return button;
}
function element(tag, text) {
  const made = document.createElement(tag);
  made.textContent = text;
  return made;
}

// The keys' captions and names, in the reader's language: the ring's words for + and - while
// the first-run questions are shown, "tap again to end" on "E" while it waits for its second tap.
const shownKeys = [];
const backspace = {};
let endAsked = null;
function showWords() {
  const setUp = screen.isSetUp();
  for (const shown of shownKeys) {
    const key = shown.key;
    let id = setUp && setUpWords[key] ? setUpWords[key] : shown.id;
    if (key === 'E' && endAsked) id = 'touch.e_again';
    shown.label.textContent = t(id);
    shown.button.setAttribute('aria-label', t('touch.key_label', {key, name: t(`${id}_name`)}));
    shown.button.classList.toggle('asking', key === 'E' && endAsked !== null);
  }
  backspace.button.setAttribute('aria-label', t('touch.backspace_name'));
}

// "E" waits for its second tap; any other key, or the time running out, calls it off.
function askEnd(shown) {
  clearTimeout(endAsked);
  endAsked = shown ? setTimeout(() => askEnd(false), kEndTapWait) : null;
  showWords();
}
function pressCommand(key) {
  if (key !== 'E') {
    if (endAsked) askEnd(false);
    press(key);
  } else if (endAsked) {
    askEnd(false);
    press(key);
  } else {
    askEnd(true);
  }
}

const commandPad = document.getElementById('command-keys');
for (const [key, id] of commands) {
  const label = element('span', '');
  const button = keyButton(key, [element('b', key), label], () => pressCommand(key));
  shownKeys.push({key, button, label, id});
  if (key === 'E') button.classList.add('apart');
  commandPad.appendChild(button);
}
const entryPad = document.getElementById('entry-keys');
function pressEntry(key) {
  if (endAsked) askEnd(false);
  press(key);
}
for (const [key, id] of answers) {
  const label = element('span', '');
  const button = keyButton(key, [element('b', key), label], () => pressEntry(key));
  button.classList.add('answer');
  shownKeys.push({key, button, label, id});
  entryPad.appendChild(button);
}
for (const key of entry) {
  const button = keyButton(key, [element('b', key === 'Backspace' ? '\u2190' : key)], () => pressEntry(key));
  if (key === 'Backspace') backspace.button = button;
  if (key === 'Enter') button.classList.add('enter');
  entryPad.appendChild(button);
}

// Which keys the question on the screen needs: "number" a typed answer, "ring" the ring's
// + - and Enter, "yes-no" Y or N, else the commands.
function asked() {
  const question = screen.question();
  if (question === ProgramQuestion.typedEntry) return 'number';
  if (question === ProgramQuestion.someKeys) return 'ring';
  if (question === ProgramQuestion.yesOrNo) return 'yes-no';
  return 'commands';
}
screen.onChange(() => {
  document.getElementById('play').dataset.asks = asked();
  if (endAsked && !screen.isMain()) askEnd(false);
  showWords();
});
document.addEventListener(kLanguageEvent, showWords);
showWords();

const toggle = document.getElementById('toggle-keys');
function showKeys(shown) {
  document.body.classList.toggle('touch', shown);
  toggle.setAttribute('aria-pressed', String(shown));
}
showKeys(matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0);
toggle.addEventListener('click', () => showKeys(!document.body.classList.contains('touch')));
