// Shared runs on the page. "share this run" shows the link of the run so far (and copies it
// where the browser allows; opened as a file, the run's part of the link); a page opened with such a link (#run=...) plays that run from a
// video.dat of its own, then hands the keyboard to the visitor, and says so in a line beside
// the picture with "watch again" and "leave"; a link that cannot be played is refused there,
// with what is wrong. The program does the rest (web_share.cpp): this file only shows it.
import {on, program, setLink} from './program.js';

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
again.textContent = 'watch again';
const leave = document.createElement('button');
leave.type = 'button';
leave.textContent = 'leave';
line.append(saying, ' ', again, ' ', leave);

const share = document.createElement('button');
share.type = 'button';
share.id = 'share-run';
share.textContent = 'share this run';
share.title = 'A link that replays this run, exactly, from its start';
const field = document.createElement('input');
field.id = 'share-link';
field.readOnly = true;
field.hidden = true;
field.setAttribute('aria-label', 'Link to this run');
const note = document.createElement('span');
note.id = 'share-note';
bar.prepend(line);
bar.append(share, field, note);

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
const fileNote = 'This page is a file on this computer: put this after the address of ' +
    'Ondrevi2\'s page on the web (https://.../#run=...), or give it to ondrevi2 --run.';
const fileNoteCopied = 'Copied. This page is a file on this computer: put it after the ' +
    'address of Ondrevi2\'s page on the web (https://.../#run=...), or give it to ondrevi2 --run.';

function playing() {
  line.hidden = false;
  line.dataset.state = 'playing';
  saying.textContent = 'A shared run: it plays as it was made.';
  leave.hidden = again.hidden = false;
}
function played() {
  line.dataset.state = 'played';
  saying.textContent = 'A shared run, played to its end: the keys are yours now.';
}
function refused(message) {
  line.hidden = false;
  line.dataset.state = 'refused';
  saying.textContent = `This link's run cannot be played: ${message}.`;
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
    note.textContent = error.message.replace(/^./, c => c.toUpperCase()) + '.';
    return;
  }
  field.value = openedAsFile ? link : pageAddress() + link;
  field.hidden = false;
  field.select();
  note.textContent = openedAsFile ? fileNote : 'Copy the link from the field.';
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(field.value).then(
        () => { note.textContent = openedAsFile ? fileNoteCopied : 'The link is copied.'; },
        () => {});
  }
});
