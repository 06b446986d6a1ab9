'use strict';
// The page's files kept for a visit without network. A template: the build writes it into the
// site as sw.js, with the version of the files it keeps: when they change, so does this
// script, and the browser installs it (and so the new files) at the next visit that reaches the server; the files a
// visit shows come from the cache first, so that a server that went away is no delay.
// A site's caches carry its scope: two sites on one origin (last term's folder of a school's web
// space beside this term's) keep their copies apart, and each removes only its own older ones.
const kPrefix = `ondrevi2-${self.registration.scope}-`;
const kCache = `${kPrefix}@VERSION@`;
// Each file the build made, with its SHA-256.
const kFiles = [['@FILES@', '']];

const hex = buffer => Array.from(new Uint8Array(buffer), b => b.toString(16).padStart(2, '0')).join('');

// `file` from the server itself, never the browser's HTTP cache (a file the cache still holds
// from the build before would otherwise be kept as this build's), and only as this build made
// it: a build uploaded file by file and visited half-way serves some files of the build before,
// so a file whose bytes are not the build's is asked for once more, then the install fails, and
// a later visit finishes the update.
async function fetchOfThisBuild(file, hash) {
  for (let attempt = 0; attempt < 2; attempt++) {
    const response = await fetch(new Request(file, {cache: 'reload'}));
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
    if (hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer())) === hash) {
      return response;
    }
  }
  throw new Error(`${file} is not yet this build's`);
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(kFiles.map(([file, hash]) => fetchOfThisBuild(file, hash)));
      const cache = await caches.open(kCache);
      await Promise.all(responses.map((response, index) => cache.put(kFiles[index][0], response)));
    } catch (error) {
      await caches.delete(kCache);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
      .then(names => Promise.all(names.filter(name => name.startsWith(kPrefix) && name !== kCache)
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
