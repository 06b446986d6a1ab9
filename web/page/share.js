// Shared runs on the page. "share this run" shows the link of the run so far (and copies it
// where the browser allows; opened as a file, the run's part of the link); a page opened with such a link (#run=...) plays that run from a
// video.dat of its own, then hands the keyboard to the visitor, and says so in a line beside
// the picture with "watch again" and "leave"; a link that cannot be played is refused there,
// with what is wrong. The program does the rest (web_share.cpp): this file only shows it.
import {on, program, setLink} from './program.js';
import {kLanguageEvent, t} from './words.js';

if (location.hash.startsWith('#run=')) setLink(location.href);
// Another run's link put in the address bar: that run, from its start.
window.addEventListener('hashchange', () => {
  if (location.hash.startsWith('#run=')) location.reload();
});

const bar = document.getElementById('bar');
const line = document.createElement('div');
line.id = 'shared-run';
line.setAttribute('role', 'status');
line.hidden = true;
const saying = document.createElement('span');
const again = document.createElement('button');
again.type = 'button';
const leave = document.createElement('button');
leave.type = 'button';
line.append(saying, ' ', again, ' ', leave);

const share = document.createElement('button');
share.type = 'button';
share.id = 'share-run';
const field = document.createElement('input');
field.id = 'share-link';
field.readOnly = true;
field.hidden = true;
const note = document.createElement('span');
note.id = 'share-note';
bar.prepend(line);
bar.append(share, field, note);

// What the line and the note say, kept to be said again in another language: [id, params].
let lineSays = null;
let noteSays = null;
function showWords() {
  again.textContent = t('shared.watch_again');
  leave.textContent = t('shared.leave');
  share.textContent = t('share.button');
  share.title = t('share.button_title');
  field.setAttribute('aria-label', t('share.field_label'));
  saying.textContent = lineSays ? t(...lineSays) : '';
  note.textContent = noteSays ? t(...noteSays) : '';
}
function say(words) {
  lineSays = words;
  showWords();
}
function sayNote(words) {
  noteSays = words;
  showWords();
}
showWords();
document.addEventListener(kLanguageEvent, showWords);

// A button clicked keeps no focus: the keys belong to the program. One pressed from the
// keyboard keeps it, so that the keyboard can go on from there.
for (const button of [again, leave, share]) {
  button.addEventListener('click', event => { if (event.detail > 0) button.blur(); });
}

// While the program has ended, its own start button starts the run asked for.
function startIfEnded() {
  const ended = document.getElementById('ended');
  if (ended && !ended.hidden) document.getElementById('start-again').click();
}
function pageAddress() {
  return location.href.slice(0, location.href.length - location.hash.length);
}
// A page opened as a file (the edition for offline use, from a USB stick) has an address no one
// else can open: it gives the run's part alone, to put after the page's address on the web.
const openedAsFile = location.protocol === 'file:';

function playing() {
  line.hidden = false;
  line.dataset.state = 'playing';
  say(['shared.playing']);
  leave.hidden = again.hidden = false;
}
function played() {
  line.dataset.state = 'played';
  say(['shared.played']);
}
function refused(message) {
  line.hidden = false;
  line.dataset.state = 'refused';
  say(['shared.refused', {reason: message}]);
  again.hidden = true;
  leave.hidden = true;
  history.replaceState(null, '', pageAddress());
}
// The visitor's own program: a shared run's line goes (a refusal stays on the page).
function ownRun() {
  if (line.dataset.state === 'refused') return;
  line.hidden = true;
  if (location.hash.startsWith('#run=')) history.replaceState(null, '', pageAddress());
}
const onState = {playing, played, refused, own: ownRun};
on('sharedRun', event => onState[event.detail.state](event.detail.message));
// A shared run whose keys end the program has been played, though the program sends no
// "played": the line says so under the ended state.
on('ended', () => {
  if (line.dataset.state === 'playing') played();
});
again.addEventListener('click', () => {
  program.watchAgain();
  startIfEnded();
});
leave.addEventListener('click', () => {
  line.hidden = true;
  history.replaceState(null, '', pageAddress());
  program.leaveSharedRun();
  startIfEnded();
});

share.addEventListener('click', () => {
  let link;
  field.hidden = true;
  try {
    link = program.runLink();
  } catch (error) {
    sayNote(['share.cannot', {reason: error.message.replace(/^./, c => c.toUpperCase())}]);
    return;
  }
  field.value = openedAsFile ? link : pageAddress() + link;
  field.hidden = false;
  field.select();
  sayNote([openedAsFile ? 'share.from_file' : 'share.copy_from_field']);
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(field.value).then(
        () => sayNote([openedAsFile ? 'share.copied_from_file' : 'share.copied']), () => {});
  }
});
