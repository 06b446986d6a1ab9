// Beside the picture (below it on a narrow screen): the caption, which its reader may fold
// away for good in this browser, and in its place on demand the legend of the keys or the page
// on the physics. Nothing of it covers the picture. While the first-run questions are on the
// screen, a line says what they are.
import {screen} from './screen_watch.js';

const kFolded = 'ondrevi2.caption-folded';
const caption = document.getElementById('caption');
const explain = document.getElementById('explain');
const fold = document.getElementById('fold-caption');
const body = document.getElementById('caption-body');

function remembered() {
  try {
    return localStorage.getItem(kFolded) === '1';
  } catch (error) {
    return false;  // storage refused: the caption shows
  }
}
function setFolded(folded, remember) {
  document.body.classList.toggle('caption-folded', folded);
  fold.setAttribute('aria-expanded', String(!folded));
  fold.textContent = folded ? 'What you see' : 'Hide';
  body.hidden = folded;
  if (!remember) return;
  try {
    if (folded) localStorage.setItem(kFolded, '1'); else localStorage.removeItem(kFolded);
  } catch (error) {
    // Not kept: folded for this visit only.
  }
}
setFolded(remembered(), false);
fold.addEventListener('click', () => setFolded(!body.hidden, true));

// One panel at a time in the caption's place; "Back" returns to the caption and to the
// control that opened the panel.
let opener = null;
function showPanel(panel, from) {
  for (const other of caption.querySelectorAll('.panel')) other.hidden = other !== panel;
  explain.hidden = true;
  document.body.classList.add('panel-open');
  opener = from;
  panel.focus({preventScroll: true});
  panel.scrollIntoView({block: 'nearest'});
}
function closePanels() {
  for (const panel of caption.querySelectorAll('.panel')) panel.hidden = true;
  explain.hidden = false;
  document.body.classList.remove('panel-open');
  if (opener) opener.focus({preventScroll: true});
  opener = null;
}
for (const [id, panelId] of [['show-legend', 'legend'], ['show-legend-too', 'legend'],
                             ['show-about', 'about']]) {
  const button = document.getElementById(id);
  const panel = document.getElementById(panelId);
  button.addEventListener('click', () => {
    if (panel.hidden) showPanel(panel, button); else closePanels();
  });
}
for (const back of caption.querySelectorAll('.panel .back')) {
  back.addEventListener('click', closePanels);
}
// On the window: the keys typed in the caption go no further (keyboard.js).
window.addEventListener('keydown', event => {
  if (event.key === 'Escape' && caption.contains(event.target) &&
      document.body.classList.contains('panel-open')) {
    closePanels();
  }
}, true);

const hint = document.getElementById('setup-hint');
screen.onChange(() => {
  hint.hidden = !screen.isSetUp();
});
