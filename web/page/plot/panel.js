// How fast the two pendulums part, beside the picture: the separation after every frame on a
// logarithmic scale against the pendulums' time, the least-squares line over its exponential
// phase, whose slope is the finite-time Lyapunov exponent, and the predictability horizon. The
// program's module computes every number (measure/page_feed.h, the same code as
// ondrevi2-headless --report) and leaves them in its memory; this reads them at the browser's
// animation frames, at most four times a second and only after a frame of the program has told
// it there is something new, so a paused program costs nothing, and draws nothing while the
// plot is not shown. It never touches the program's canvas or keys. The panel also saves the
// run's trace as CSV, the bytes ondrevi2-headless --trace writes for the same run. Its data,
// drawing and words are data.js, drawing.js and text.js beside this.
import {on, program, ViewSlot} from '../program.js';
import {points, take, viewNow} from './data.js';
import {plotDrawing} from './drawing.js';
import {describe, kPanelMarkup, toggleWords, traceNote} from './text.js';

const kTraceChunk = 8192;

const panel = document.getElementById('measure');
panel.innerHTML = kPanelMarkup;
const area = panel.querySelector('.plot-area');
const drawing = plotDrawing(area, panel.querySelector('.plot-data'), panel.querySelector('.plot-over'));
const numbers = {};
for (const element of panel.querySelectorAll('[data-number]')) numbers[element.dataset.number] = element;
const meaning = panel.querySelector('.plot-meaning');
// Opened with the mouse it keeps no focus: the keys belong to the program.
const summary = panel.querySelector('summary');
summary.addEventListener('click', event => { if (event.detail > 0) summary.blur(); });
const note = panel.querySelector('.plot-note');

let shownText = '';
function showTexts(v) {
  const texts = describe(v, points.count);
  const key = JSON.stringify(texts);
  if (key === shownText) return;
  shownText = key;
  numbers.lyapunov.textContent = texts.lyapunov;
  numbers.fit.textContent = texts.fit;
  numbers.horizon.textContent = texts.horizon;
  meaning.textContent = texts.meaning;
}

// At most four redraws a second, as often as the screen's text is read: the line still grows
// as the run goes, and what the plot costs the page follows how often its canvas changes, not
// what it draws (docs/performance.md).
const kRedrawInterval = 250;
let scheduled = false;
let lastUpdate = -Infinity;
function update(now) {
  scheduled = false;
  lastUpdate = now;
  if (!take()) return;
  // Hidden (by "plot", a panel in the caption's place, a page in another's frame, or the
  // picture alone full screen): the points are kept, the drawing waits until it shows.
  const fullScreen = document.fullscreenElement;
  if (area.getClientRects().length === 0 || (fullScreen && !fullScreen.contains(panel))) {
    drawing.redrawAll(false);
    return;
  }
  const v = viewNow();
  drawing.draw(v);
  showTexts(v);
}
function schedule() {
  if (scheduled) return;
  scheduled = true;
  const wait = lastUpdate + kRedrawInterval - performance.now();
  if (wait > 0) {
    setTimeout(() => requestAnimationFrame(update), wait);
  } else {
    requestAnimationFrame(update);
  }
}
// After each frame the program drew (app/web_measure.cpp).
on('measured', schedule);
if (typeof ResizeObserver !== 'undefined') {
  // Also when it shows again after it was not displayed.
  new ResizeObserver(() => {
    drawing.redrawAll(true);
    schedule();
  }).observe(area);
}

// Back from full screen its size may be the same: it shows what it missed meanwhile.
document.addEventListener('fullscreenchange', schedule);

// The trace as the run stands, in pieces, so that a long run needs no copy of it all at once.
const traceButton = panel.querySelector('.plot-trace');
traceButton.addEventListener('click', event => {
  if (event.detail > 0) traceButton.blur();
  const v = viewNow();
  if (!v) return;
  const rows = v[ViewSlot.traceRows];
  const parts = [];
  for (let from = 0; from === 0 || from < rows; from += kTraceChunk) {
    parts.push(program.traceText(from, kTraceChunk));
  }
  note.textContent = traceNote(rows, v[ViewSlot.traceRowsKept]);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(parts, {type: 'text/csv'}));
  link.download = 'ondrevi2-trace.csv';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// Shown or not, from the page's bar, and so again at the next visit in this browser; hidden,
// it still takes the points, so that it is whole when shown again.
const kHidden = 'ondrevi2.plot-hidden';
const bar = document.getElementById('bar');
const toggle = document.createElement('button');
toggle.type = 'button';
toggle.id = 'toggle-plot';
toggle.textContent = toggleWords.label;
toggle.title = toggleWords.title;
toggle.setAttribute('aria-controls', 'measure');
function show(shown, remember) {
  panel.hidden = !shown;
  document.body.classList.toggle('plot-shown', shown);
  toggle.setAttribute('aria-pressed', String(shown));
  shownText = '';
  schedule();
  if (!remember) return;
  try {
    if (shown) localStorage.removeItem(kHidden); else localStorage.setItem(kHidden, '1');
  } catch (error) {
    // Not kept: for this visit only.
  }
}
let hiddenBefore = false;
try {
  hiddenBefore = localStorage.getItem(kHidden) === '1';
} catch (error) {
  // Storage refused: the plot shows.
}
show(!hiddenBefore, false);
toggle.addEventListener('click', event => {
  // Clicked with the mouse it keeps no focus: the keys belong to the program.
  if (event.detail > 0) toggle.blur();
  show(panel.hidden, true);
});
// Beside the other switch of what the page shows.
const keysToggle = document.getElementById('toggle-keys');
if (keysToggle) keysToggle.after(toggle); else bar.appendChild(toggle);
