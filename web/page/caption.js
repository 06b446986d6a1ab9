// Beside the picture (below it on a narrow screen): the caption, which its reader may fold
// away for good in this browser, and in its place on demand the legend of the keys or the page
// on the physics. Nothing of it covers the picture. While the first-run questions are on the
// screen, a line says what they are (the Hercules screen's question too). Its colour words follow the screen: an adapter of one
// colour on black draws both pendulums alike, and the caption says how to read them there.
import {fill} from './marked_words.js';
import {ProgramQuestion} from './program.js';
import {screen} from './screen_watch.js';
import {kLanguageEvent, t} from './words.js';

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
  fold.textContent = t(folded ? 'caption.title' : 'caption.hide');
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
document.addEventListener(kLanguageEvent, () => setFolded(body.hidden, false));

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

// "What am I seeing?" beside the picture, where the caption is below it: the caption, open.
document.getElementById('what-am-i-seeing').addEventListener('click', () => {
  closePanels();
  if (body.hidden) setFolded(false, true);
  explain.scrollIntoView({block: 'start', behavior: 'smooth'});
  document.getElementById('caption-title').focus({preventScroll: true});
});
// On the window: the keys typed in the caption go no further (keyboard.js).
window.addEventListener('keydown', event => {
  if (event.key === 'Escape' && caption.contains(event.target) &&
      document.body.classList.contains('panel-open')) {
    closePanels();
  }
}, true);

// Two colours only (CGA, Hercules): one legend line for both, and what one sees instead.
const legendA = document.querySelector('#legend-a [data-t]');
const legendB = document.getElementById('legend-b');
const monoNote = document.getElementById('mono-note');
const watchFor = document.getElementById('watch-for');
let mono = null;
function showColours(oneColour) {
  if (oneColour === mono) return;
  mono = oneColour;
  document.getElementById('explain').classList.toggle('mono', mono);
  legendA.dataset.t = mono ? 'caption.legend_mono' : 'caption.legend_a_colour';
  legendA.dataset.tWith = mono ? 'omegaA=7 omegaB=7.01' : 'omega=7';
  watchFor.dataset.t = mono ? 'caption.watch_mono' : 'caption.watch_colour';
  legendB.hidden = mono;
  monoNote.hidden = !mono;
  for (const element of [legendA, watchFor, monoNote]) fill(element);
}
showColours(false);

const hint = document.getElementById('setup-hint');
screen.onChange(() => {
  hint.hidden = !screen.isSetUp();
  // The Hercules screen's question is not the adapter's: the line says what it asks.
  const said = screen.question() === ProgramQuestion.yesOrNo ? 'status.setup_hint_yes_no' : 'status.setup_hint';
  if (hint.dataset.t !== said) {
    hint.dataset.t = said;
    fill(hint);
  }
  showColours(screen.colours() === 2);
});
