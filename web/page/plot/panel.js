// How fast the two pendulums part, beside the picture, for a class: what the numbers say in
// plain words first (how often the gap doubles, when one no longer predicts the other, the
// pendulum's own rate of chaos), then the gap after every frame on a logarithmic scale against
// the model's time, the straight line fitted to its growth, the horizon, and under "How it is
// measured" the symbols and the method. The program's module computes every number
// (measure/page_feed.h, the same code as ondrevi2-headless --report) and leaves them in its
// memory; this reads them at the browser's animation frames, at most twice a second and
// only after a frame of the program has told it there is something new, so a paused program
// costs nothing, and draws nothing while the plot is not shown. It never touches the program's
// canvas or keys. The panel also saves the run's trace as CSV (the bytes ondrevi2-headless
// --trace writes for the same run) and the plot's own points. Its data, drawing, words, CSV and
// the rules of what it shows are data.js, drawing.js, text.js, plot_csv.js and reading.js.
import {on, program, ViewSlot} from '../program.js';
import {kLanguageEvent} from '../words.js';
import {points, take, viewNow} from './data.js';
import {plotDrawing} from './drawing.js';
import {plotCsv} from './plot_csv.js';
import {exponentReading, modelSecondsPerSecond, partingRate} from './reading.js';
import {describe, fillWords, kPanelMarkup, toggleWords, traceNote} from './text.js';

const kTraceChunk = 8192;

const panel = document.getElementById('measure');
panel.innerHTML = kPanelMarkup;
fillWords(panel);
const area = panel.querySelector('.plot-area');
const drawing = plotDrawing(area, panel.querySelector('.plot-data'), panel.querySelector('.plot-over'));
const byData = name => Object.fromEntries(
    Array.from(panel.querySelectorAll(`[data-${name}]`), element => [element.dataset[name], element]));
const findings = byData('finding'), lines = byData('line'), symbols = byData('symbol');
const clock = panel.querySelector('.plot-clock'), halving = panel.querySelector('.plot-halving');
const methodDoubling = panel.querySelector('.plot-method-doubling');
const methodEnough = panel.querySelector('.plot-method-enough');
const methodExponent = panel.querySelector('.plot-method-exponent');
// Opened with the mouse it keeps no focus: the keys belong to the program.
const summary = panel.querySelector('summary');
summary.addEventListener('click', event => { if (event.detail > 0) summary.blur(); });
const note = panel.querySelector('.plot-note');

// The display's refresh rate, once, from a few animation frames: at full speed the program
// draws a frame at each, and each frame is one step of model time.
let refreshRate = NaN;
// The view's numbers as reading.js and plot_csv.js take them.
function measured(v) {
  const m = {
    rate: v[ViewSlot.lyapunov], rateUncertainty: v[ViewSlot.uncertainty],
    fitFrom: v[ViewSlot.fitFrom], fitTo: v[ViewSlot.fitTo],
    exponent: v[ViewSlot.exponent], exponentUncertainty: v[ViewSlot.exponentUncertainty],
    seconds: points.count > 0 ? points.times[points.count - 1] : 0,
  };
  const parting = partingRate(m);
  return {
    m, parting, count: points.count, horizon: v[ViewSlot.horizon], exponent: exponentReading(m),
    seconds: m.seconds, stepChanged: points.stepMarks.length > 0,
    clockFactor: modelSecondsPerSecond(v[ViewSlot.step], refreshRate),
    fit: parting && {...parting, intercept: v[ViewSlot.intercept]},
  };
}

const showText = (element, text) => {
  element.hidden = text === null;
  if (text !== null) element.textContent = text;
};
let shownText = '';
function showTexts(reading) {
  const texts = describe(reading);
  const key = JSON.stringify(texts);
  if (key === shownText) return;
  shownText = key;
  for (const name of ['doubling', 'parted', 'exponent']) showText(findings[name], texts[name]);
  for (const name of Object.keys(symbols)) showText(symbols[name], texts.symbols[name]);
  for (const [name, shown] of Object.entries(texts.lines)) lines[name].hidden = !shown;
  showText(clock, texts.clock);
  showText(halving, texts.halving);
  methodDoubling.textContent = texts.methodDoubling;
  methodEnough.textContent = texts.methodEnough;
  methodExponent.textContent = texts.methodExponent;
}

// Before the program's first frame (with less motion, before "Start the pendulums").
const kNothingYet = {count: 0, parting: null, horizon: NaN, exponent: null, seconds: 0,
                     stepChanged: false, clockFactor: NaN};
showTexts(kNothingYet);

// At most two redraws a second: the line still grows as the run goes, and what the plot costs
// the page follows how often its canvas changes, not what it draws; on the page that puts only
// what changed, four a second cost 1.13 x (docs/performance.md).
const kRedrawInterval = 500;
let scheduled = false;
let lastUpdate = -Infinity;
function update(now) {
  scheduled = false;
  lastUpdate = now;
  if (!take()) {
    showTexts(kNothingYet);
    return;
  }
  // Hidden (by "plot", a panel in the caption's place, a page in another's frame, or the
  // picture alone full screen): the points are kept, the drawing waits until it shows.
  const fullScreen = document.fullscreenElement;
  if (area.getClientRects().length === 0 || (fullScreen && !fullScreen.contains(panel))) {
    drawing.redrawAll(false);
    return;
  }
  const v = viewNow();
  const reading = measured(v);
  drawing.draw(v, reading.fit);
  showTexts(reading);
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

function measureRefresh() {
  const times = [];
  const frame = time => {
    times.push(time);
    if (times.length < 13) {
      requestAnimationFrame(frame);
      return;
    }
    const gaps = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b);
    refreshRate = 1000 / gaps[gaps.length >> 1];
    shownText = '';
    schedule();
  };
  requestAnimationFrame(frame);
}
measureRefresh();
if (typeof ResizeObserver !== 'undefined') {
  // Also when it shows again after it was not displayed.
  new ResizeObserver(() => {
    drawing.redrawAll(true);
    schedule();
  }).observe(area);
}

// Back from full screen its size may be the same: it shows what it missed meanwhile.
document.addEventListener('fullscreenchange', schedule);

// A file of `parts` offered as a download named `name`.
function save(parts, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(parts, {type: 'text/csv'}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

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
  save(parts, 'ondrevi2-trace.csv');
});

// The plot's own points, as it shows them now.
const csvButton = panel.querySelector('.plot-csv');
csvButton.addEventListener('click', event => {
  if (event.detail > 0) csvButton.blur();
  const v = viewNow();
  if (!v) return;
  take();
  save([plotCsv(points, measured(v).fit)], 'ondrevi2-plot.csv');
});


// Shown or not, from the page's bar, and so again at the next visit in this browser; hidden,
// it still takes the points, so that it is whole when shown again.
const kHidden = 'ondrevi2.plot-hidden';
const bar = document.getElementById('bar');
const toggle = document.createElement('button');
toggle.type = 'button';
toggle.id = 'toggle-plot';
function fillToggle() {
  const words = toggleWords();
  toggle.textContent = words.label;
  toggle.title = words.title;
}
fillToggle();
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
// Where the caption's column scrolls and the plot follows its sections below the fold (a
// laptop's screen), asking for the plot scrolls the column to it.
function bringIntoView() {
  const column = document.getElementById('caption');
  const shown = column.getBoundingClientRect(), plot = panel.getBoundingClientRect();
  if (plot.bottom > shown.bottom) column.scrollTop += Math.min(plot.bottom - shown.bottom, plot.top - shown.top);
}
toggle.addEventListener('click', event => {
  // Clicked with the mouse it keeps no focus: the keys belong to the program.
  if (event.detail > 0) toggle.blur();
  show(panel.hidden, true);
  if (!panel.hidden) bringIntoView();
});
// Beside the other switch of what the page shows.
const keysToggle = document.getElementById('toggle-keys');
if (keysToggle) keysToggle.after(toggle); else bar.appendChild(toggle);

document.addEventListener(kLanguageEvent, () => {
  fillWords(panel);
  fillToggle();
  shownText = '';
  drawing.redrawAll(false);
  schedule();
});
