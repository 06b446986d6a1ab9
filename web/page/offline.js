// The page without a network: served, a service worker (sw.js) keeps its files for the next
// visit and takes a newer build when the server has one; the edition for offline use (ondrevi2.html, the program inside) needs none and offers
// no copy of itself. Where the browser refuses to keep video.dat, one line says so.
import {on} from './program.js';

const edition = document.querySelector('meta[name="ondrevi2-edition"]').content;
if (edition !== 'site') {
  document.getElementById('offline-copy').hidden = true;
} else if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  // Every visit asks the server for a newer build (none reached offline); one that arrives
  // while the page is open shows at the next visit.
  const updated = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (updated) document.getElementById('update-note').hidden = false;
  });
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js')
        .then(registration => registration.update().catch(() => {}))
        .catch(error => console.warn('Ondrevi2: no copy for offline use:', error));
  });
}

on('storageRefused', () => {
  document.getElementById('storage-note').hidden = false;
});
