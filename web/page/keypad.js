// The on-screen keys, for a touch screen (or anywhere, with "on-screen keys"): the program's
// commands, each saying what it does, "E" set apart from them, and the keys its questions need.
// A key pressed here is a keydown event on the document, as the keyboard's are.
import {screen} from './screen_watch.js';

const commands = [
  ['C', 'clear', 'clear the screen'],
  ['H', 'help', 'the help page'],
  ['N', 'new run', 'a new run with a new length ratio'],
  ['P', 'pause', 'pause'],
  ['R', 'full speed', 'back to full speed'],
  ['T', 'energy', 'energy test'],
  ['+', 'faster', 'faster'],
  ['-', 'slower', 'slower'],
  ['2', 'step \u00d72', 'double the step'],
  ['5', 'step \u00f72', 'halve the step'],
  ['E', 'end', 'end the program'],
];
// While the first-run questions are on the screen, + and - widen and narrow the ring.
const setUpWords = {'+': ['wider', 'widen the ring'], '-': ['narrower', 'narrow the ring']};
const entry = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', 'Backspace', 'Enter'];

function press(key) {
  document.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
}
function keyButton(key, face, name) {
  const button = document.createElement('button');
  button.type = 'button';
  button.tabIndex = -1;
  button.dataset.key = key;
  button.append(...face);
  if (name) button.setAttribute('aria-label', name);
  // Pressed like a key, without taking the focus.
  button.addEventListener('pointerdown', event => {
    event.preventDefault();
    press(key);
  });
  return button;
}
function letter(key) {
  const element = document.createElement('b');
  element.textContent = key;
  return element;
}
function word(text) {
  const element = document.createElement('span');
  element.textContent = text;
  return element;
}

const commandPad = document.getElementById('command-keys');
const words = {};
for (const [key, short, long] of commands) {
  const label = word(short);
  const button = keyButton(key, [letter(key), label], `${key}: ${long}`);
  words[key] = {button, label, short, long};
  if (key === 'E') button.classList.add('apart');
  commandPad.appendChild(button);
}
const entryPad = document.getElementById('entry-keys');
for (const key of entry) {
  const face = key === 'Backspace' ? '\u2190' : key;
  const button = keyButton(key, [letter(face)], key === 'Backspace' ? 'Backspace' : null);
  if (key === 'Enter') button.classList.add('enter');
  entryPad.appendChild(button);
}

screen.onChange(() => {
  const setUp = screen.isSetUp();
  for (const [key, [short, long]] of Object.entries(setUpWords)) {
    const shown = words[key];
    shown.label.textContent = setUp ? short : shown.short;
    shown.button.setAttribute('aria-label', `${key}: ${setUp ? long : shown.long}`);
  }
});

const toggle = document.getElementById('toggle-keys');
function showKeys(shown) {
  document.body.classList.toggle('touch', shown);
  toggle.setAttribute('aria-pressed', String(shown));
}
showKeys(matchMedia('(any-pointer: coarse)').matches || navigator.maxTouchPoints > 0);
toggle.addEventListener('click', () => showKeys(!document.body.classList.contains('touch')));
