// The program's loading, last of the page's modules: the served page fetches ondrevi2.js once
// every module has set up what the program meets; the offline edition (ondrevi2.html) holds the
// program in its last script. What stops it shows in place of the picture.
import {load, onLoading} from './program.js';
import {kLanguageEvent, parts, t} from './words.js';

const message = document.getElementById('message');

let started = false;
// What the message in the picture's place says, [id, params], to say again in another language.
let says = null;
function show() {
  if (says) message.replaceChildren(...parts(...says));
}
document.addEventListener(kLanguageEvent, show);
function failed(what) {
  message.hidden = false;
  delete message.dataset.t;
  says = ['error.stopped', {reason: String(what)}];
  show();
}
onLoading({
  started() {
    started = true;
    message.hidden = true;
  },
  aborted: failed,
});
// A module that cannot be fetched (no server, a file missing) rejects before it can abort.
window.addEventListener('unhandledrejection', event => {
  if (!started) failed(event.reason && event.reason.message || event.reason);
});

const edition = document.querySelector('meta[name="ondrevi2-edition"]').content;
if (edition === 'site' && location.protocol === 'file:') {
  const link = document.createElement('a');
  link.href = 'ondrevi2.html';
  link.textContent = 'ondrevi2.html';
  delete message.dataset.t;
  says = ['error.opened_as_file', {link}];
  show();
} else if (edition === 'site') {
  load('ondrevi2.js', () => failed(t('error.not_loaded', {file: 'ondrevi2.js'})));
}
