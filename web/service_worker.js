// The site's service worker: after one visit the game plays without network. Each build
// has a cache of its own (the build id below changes with every file of the site), filled
// when the worker installs and emptied of older builds when it takes over. Every address is
// relative to the worker, so the site works from any folder of a host.
//
// The page is asked of the network first (a new build is seen on the next visit), falling
// back to the cache offline; every other file has its content's hash in its name, so the
// cached copy is always the right one.
'use strict';

const kBuild = '@BUILD@';
const kPrefix = 'smile-clinic-';
const kCache = kPrefix + kBuild;
const kFiles = @FILES@;
const kPage = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(kPrefix) && k !== kCache).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page from the network when there is one (kept for next time), else the cached one.
async function page(request) {
  const cache = await caches.open(kCache);
  try {
    const response = await fetch(request);
    if (response.ok) {
      await cache.put(kPage, response.clone());
      return response;
    }
  } catch (e) { /* offline: the cached page below */ }
  return (await cache.match(kPage)) || Response.error();
}

async function file(request) {
  const cached = await caches.match(request, { ignoreSearch: true });
  return cached || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith(request.mode === 'navigate' ? page(request) : file(request));
});
