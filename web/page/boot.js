// The program's loading, last of the page's modules: the served page fetches ondrevi2.js once
// every module has set up what the program meets; the offline edition (ondrevi2.html) holds the
// program in its last script. What stops it shows in place of the picture.
import {load, onLoading} from './program.js';

const message = document.getElementById('message');

let started = false;
function failed(what) {
  message.hidden = false;
  message.textContent = 'Ondrevi2 stopped: ' + what;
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
  message.innerHTML = 'Opened as a file, this page cannot load the program. Open ' +
      '<a href="ondrevi2.html">ondrevi2.html</a>, the edition for offline use, or serve this ' +
      'folder over HTTP (scripts/web).';
} else if (edition === 'site') {
  load('ondrevi2.js', () => failed('ondrevi2.js could not be loaded'));
}
