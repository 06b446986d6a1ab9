// The Explore view: the site's maps, a pendulum of any start (chosen on a map, dragged by a rod
// or typed into the fields), the time it stays predictable as the map's own model gives it, a
// link for the start and, where the program can make the start, a shared run that plays it in
// the program's screen. It lives beside the program and never touches it; hidden, it costs
// nothing.
import {kLanguageEvent, t} from '../page/words.js';
import {maps} from './maps.js';
import {makeMapView, titleOf} from './map_view.js';
import {makePendulumView} from './pendulum_view.js';
import {kSvg, makeGapPlot} from './gap_plot.js';
import {Outcome, View, loadModel, ModelError} from './model.js';
import {LinkError, exploreLink, isExploreLink, kSettingNames, parseExploreLink} from './link.js';
import {wordReason} from './reasons.js';

// The map's defaults, as its options name them.
const kDefaults = Object.freeze({until: 'part', angle1: '0', angle2: '0', omega: '7',
  domega: '0.01', ratio: '2', mass: '0.5', step: '0.02'});
const kLimitSeconds = 20;

const view = document.getElementById('explore-view');
const openButton = document.getElementById('show-explore');

function element(tag, properties = {}, ...children) {
  const node = Object.assign(document.createElement(tag), properties);
  node.append(...children);
  return node;
}

// What puts the view's words on its elements, run at load and again for another language.
const wordings = [];
function worded(node, write) {
  wordings.push(() => write(node));
  return node;
}
const text = id => node => {
  node.textContent = t(id);
};
const label = id => node => node.setAttribute('aria-label', t(id));

worded(openButton, node => {
  node.textContent = t('explore.open');
  node.title = t('explore.open_title');
});

// The view's markup, made here so that index.html only holds its place.
const heading = worded(element('h2', {id: 'explore-title'}), text('explore.title'));
const closeButton = worded(element('button', {type: 'button', className: 'link'}), text('explore.close'));
const lead = worded(element('p', {className: 'explore-lead'}), text('explore.lead'));
const mapChoice = worded(element('div', {className: 'explore-maps', role: 'group'}), label('explore.map_label'));
const mapButtons = maps.map(map => {
  const button = worded(element('button', {type: 'button'}), text(`explore.map.${map.id}`));
  button.dataset.map = map.id;
  mapChoice.append(button);
  return button;
});
const mapPicture = element('div', {id: 'explore-map'});
mapPicture.setAttribute('role', 'img');
const cellLine = element('p', {id: 'explore-cell', className: 'explore-cell'});
const pendulumCanvas = worded(element('canvas', {id: 'explore-pendulum'}), label('explore.pendulum_label'));
pendulumCanvas.setAttribute('role', 'img');
const status = element('p', {id: 'explore-status', role: 'status'});
const gapTitle = worded(element('p', {className: 'explore-gap-title'}), text('explore.gap_label'));
const gapPicture = worded(document.createElementNS(kSvg, 'svg'), label('explore.gap_label'));
gapPicture.id = 'explore-gap';
gapPicture.setAttribute('role', 'img');

const form = element('form', {id: 'explore-form', noValidate: true});
const fields = {};
const whys = {};
for (const name of kSettingNames) {
  const id = `explore-${name}`;
  let input;
  if (name === 'until') {
    input = element('select', {id, name});
    for (const value of ['part', 'flip', 'flip-either']) {
      input.append(worded(element('option', {value}), text(`explore.until.${value.replace('-', '_')}`)));
    }
  } else {
    input = element('input', {id, name, type: 'text', inputMode: 'decimal', autocomplete: 'off',
      spellcheck: false});
  }
  const why = element('span', {id: `${id}-why`, className: 'explore-why'});
  input.setAttribute('aria-describedby', why.id);
  const fieldLabel = worded(element('label', {htmlFor: id}), text(`explore.field.${name}`));
  form.append(element('div', {className: 'explore-field'}, fieldLabel, input, why));
  fields[name] = input;
  whys[name] = why;
}
const startButton = worded(element('button', {type: 'submit'}), text('explore.start'));
const shareButton = worded(element('button', {type: 'button', id: 'explore-share'}), text('explore.share'));
const shareField = worded(element('input', {id: 'explore-link', readOnly: true, hidden: true}),
    label('explore.link_label'));
const watchButton = worded(element('button', {type: 'button', id: 'explore-watch'}), text('explore.watch'));
const watchNote = element('span', {id: 'explore-watch-note', className: 'explore-why'});
form.append(element('div', {className: 'explore-actions'}, startButton, shareButton, watchButton,
    watchNote, shareField));

view.append(
    element('div', {className: 'caption-head'}, heading, closeButton), lead,
    element('div', {className: 'explore-grid'},
        element('div', {className: 'explore-map-cell'}, mapChoice, mapPicture, cellLine),
        element('div', {className: 'explore-pendulum-cell'}, pendulumCanvas,
            status, gapTitle, gapPicture)),
    form);
view.setAttribute('aria-labelledby', heading.id);

// The texts that follow the run (its status, the cell under the pointer, why the program
// cannot play the start), each kept as how it is worded, so another language words it again
// as it stands.
const sayings = new Map();
function say(node, words) {
  sayings.set(node, words);
  node.textContent = words ? words() : '';
}

let model = null;
let shownMap = maps[0];
let running = false;
let animation = 0;
let settled = false;  // the outcome has been told
// The views, made once the procedures they call are defined (below).
let mapView = null;
let pendulum = null;
let gap = null;
// What an animation frame runs: step, once it is defined.
let onFrame = null;

function values() {
  return Object.fromEntries(kSettingNames.map(name => [name, fields[name].value.trim()]));
}

function fill(settings) {
  for (const name of kSettingNames) fields[name].value = settings[name] ?? kDefaults[name];
}

function outcomeText(kind, until, seconds) {
  if (kind === 'none') return t('explore.status.none', {seconds: String(kLimitSeconds)});
  if (kind === 'failed') return t('explore.status.failed', {seconds});
  return t(until === 'part' ? 'explore.status.parted' : 'explore.status.flipped', {seconds});
}

function describeCell(map, at) {
  if (!at) {
    say(cellLine, () => t('explore.cell_hint'));
    return;
  }
  say(cellLine, () => t('explore.cell', {
    xName: map.x.quantity, x: at.cell.x, yName: map.y.quantity, y: at.cell.y,
    outcome: outcomeText(at.cell.kind, map.settings.until, at.cell.seconds),
  }));
}

// words: a procedure that words the status in the page's language.
function tell(state, words, seconds) {
  status.dataset.state = state;
  say(status, words);
  if (seconds === undefined) {
    delete status.dataset.seconds;
  } else {
    status.dataset.seconds = seconds;
  }
}

function refuse(setting, why) {
  if (setting && whys[setting]) {
    say(whys[setting], () => wordReason(why, t));
    fields[setting].setAttribute('aria-invalid', 'true');
  }
  tell('refused', () => t('explore.status.refused', {why: wordReason(why, t)}));
}

// No more frames until the next schedule().
function pause() {
  if (animation) cancelAnimationFrame(animation);
  animation = 0;
}

function stop() {
  running = false;
  pause();
}

function schedule() {
  if (running && !animation && !view.hidden && !document.hidden) {
    animation = requestAnimationFrame(onFrame);
  }
}

// The model's time as the picture shows it, worded every eighth frame and at the end: often
// enough for a clock read by eye, seldom enough that its words are rarely made and measured.
let clock = {seconds: '', words: ''};
function clockWords(v) {
  if (v[View.frame] % 8 === 0 || v[View.ended] || !clock.words) {
    const seconds = (v[View.frame] * v[View.stepSize]).toFixed(2);
    if (seconds !== clock.seconds) clock = {seconds, words: t('explore.clock', {seconds})};
  }
  return clock.words;
}

function showFrame(v) {
  const failed = v[View.outcome] === Outcome.failed;
  pendulum.draw({shown: !failed, length2: v[View.length2], theta1A: v[View.theta1A],
    theta2A: v[View.theta2A], theta1B: v[View.theta1B], theta2B: v[View.theta2B],
    clock: clockWords(v)});
}

// One frame of the model a frame of the display: the program's pace at full speed.
function step() {
  animation = 0;
  if (!running) return;
  model.advance(1);
  const v = model.view();
  const seconds = v[View.frame] * v[View.stepSize];
  gap.add(seconds, v[View.separation]);
  showFrame(v);
  const outcome = v[View.outcome];
  if (!settled && outcome !== Outcome.pending) {
    settled = true;
    const kind = {[Outcome.event]: 'event', [Outcome.failed]: 'failed', [Outcome.limit]: 'none'}[outcome];
    const time = model.seconds();
    const until = fields.until.value;
    tell(kind === 'event' ? (until === 'part' ? 'parted' : 'flipped') : kind,
        () => outcomeText(kind, until, time), time);
  }
  if (v[View.ended]) {
    running = false;
    gap.flush();
    return;
  }
  schedule();
}

// The pendulum of the fields' start, from its start.
function startFromFields() {
  if (!model) return;
  stop();
  for (const name of kSettingNames) {
    say(whys[name], null);
    fields[name].removeAttribute('aria-invalid');
  }
  shareField.hidden = true;
  try {
    model.start(values());
  } catch (error) {
    if (!(error instanceof ModelError)) throw error;
    refuse(error.setting, error.message);
    pendulum.draw({shown: false});
    return;
  }
  try {
    model.runLink();
    watchButton.disabled = false;
    say(watchNote, null);
  } catch (error) {
    watchButton.disabled = true;
    say(watchNote, () => t('explore.watch_cannot', {why: wordReason(error.message, t)}));
  }
  settled = false;
  tell('running', () => t('explore.status.watching'));
  gap.restart(kLimitSeconds);
  showFrame(model.view());
  running = true;
  schedule();
}

function chooseCell(map, at) {
  fill(map.startOf(at.i, at.j));
  startFromFields();
}

function showMap(map) {
  shownMap = map;
  for (const button of mapButtons) button.setAttribute('aria-pressed', String(button.dataset.map === map.id));
  mapPicture.setAttribute('aria-label', titleOf(map));
  mapView.show(map);
}

function dragRod(rod, angle) {
  stop();
  fields[rod].value = angle.toFixed(3);
  const pose = {shown: true, length2: Number(fields.ratio.value) || 2,
    theta1A: Number(fields.angle1.value) || 0, theta2A: Number(fields.angle2.value) || 0};
  pendulum.draw(pose);
}

function pageAddress() {
  return location.href.slice(0, location.href.length - location.hash.length);
}

async function open() {
  view.hidden = false;
  openButton.setAttribute('aria-expanded', 'true');
  if (!model) {
    tell('loading', () => t('explore.loading'));
    model = await loadModel();
  }
  showMap(shownMap);
  return model;
}

// Closed, the pendulum waits where it is and goes on when the view is opened again.
function close() {
  pause();
  view.hidden = true;
  openButton.setAttribute('aria-expanded', 'false');
  if (isExploreLink(location.hash)) history.replaceState(null, '', pageAddress());
}

async function openLink() {
  await open();
  let settings;
  try {
    settings = parseExploreLink(location.hash);
  } catch (error) {
    if (!(error instanceof LinkError)) throw error;
    fill({});
    tell('refused', () => t('explore.link_refused', {why: wordReason(error.message, t)}));
    return;
  }
  fill(settings);
  startFromFields();
  view.scrollIntoView({block: 'start'});
}

onFrame = step;
mapView = makeMapView(mapPicture, {onHover: describeCell, onChoose: chooseCell});
pendulum = makePendulumView(pendulumCanvas, {onDrag: dragRod, onDrop: () => startFromFields()});
gap = makeGapPlot(gapPicture);

openButton.addEventListener('click', async () => {
  if (!view.hidden) {
    close();
    return;
  }
  await open();
  if (!running && status.dataset.state === 'loading') {
    fill({});
    startFromFields();
  } else {
    schedule();
  }
  view.scrollIntoView({block: 'start'});
});
closeButton.addEventListener('click', close);
mapButtons.forEach((button, k) => button.addEventListener('click', () => showMap(maps[k])));
form.addEventListener('submit', event => {
  event.preventDefault();
  startFromFields();
});
for (const name of kSettingNames) fields[name].addEventListener('change', () => startFromFields());
shareButton.addEventListener('click', () => {
  const link = exploreLink(pageAddress(), values());
  shareField.value = link;
  shareField.hidden = false;
  shareField.select();
  if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
});
watchButton.addEventListener('click', () => {
  try {
    location.href = pageAddress() + model.runLink();
  } catch (error) {
    if (!(error instanceof ModelError)) throw error;
    say(watchNote, () => t('explore.watch_cannot', {why: wordReason(error.message, t)}));
  }
});
document.addEventListener('visibilitychange', schedule);
window.addEventListener('hashchange', () => {
  if (isExploreLink(location.hash)) openLink();
});

function showWords() {
  for (const write of wordings) write();
  for (const [node, words] of sayings) node.textContent = words ? words() : '';
  mapPicture.setAttribute('aria-label', titleOf(shownMap));
}
// Another language: every word of the view again, the canvases' included, the run going on.
document.addEventListener(kLanguageEvent, () => {
  showWords();
  mapView.redraw();
  gap.redraw();
  clock = {seconds: '', words: ''};
  if (model && status.dataset.state !== 'refused' && !pendulum.dragging()) showFrame(model.view());
});
showWords();
say(cellLine, () => t('explore.cell_hint'));
fill({});
if (isExploreLink(location.hash)) openLink();
