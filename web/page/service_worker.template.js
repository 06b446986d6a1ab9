'use strict';
// The page's files kept for a visit without network. A template: the build writes it into the
// site as sw.js, with the version of the files it keeps: when they change, so does this
// script, and the browser installs it (and so the new files) at the next visit that reaches the server; the files a
// visit shows come from the cache first, so that a server that went away is no delay.
const kCache = 'ondrevi2-@VERSION@';
const kFiles = ['@FILES@'];

// From the server itself, never the browser's HTTP cache: a file the cache still holds from
// the build before would otherwise be kept as this build's, and stay until the next one.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(kCache)
      .then(cache => cache.addAll(kFiles.map(file => new Request(file, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
      .then(names => Promise.all(names.filter(name => name.startsWith('ondrevi2-') && name !== kCache)
          .map(name => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(kCache)
      .then(cache => cache.match(request, {ignoreSearch: true}))
      .then(kept => kept || fetch(request)));
});
