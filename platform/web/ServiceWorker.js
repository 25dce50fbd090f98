// The page's service worker, written into the page's folder by the build
// (ServiceWorker.cmake) with the folder's files and a cache named from their
// content: a new build is a new worker.
//
// Network first, the cache behind it. Online, every request goes to the
// server, so a new build's files are the ones the next load runs (galdrix.js and galdrix.wasm keep their names from build to
// build: a cache in front would serve the old ones until a second load).
// Offline, or with the server gone, the files come from the cache that the
// worker filled when it was installed, all from the same build. Its
// successor takes over as soon as it is installed and drops every older
// cache. Each URL is taken relative to the worker's own, so the folder can
// be served from any path.
'use strict';
const PAGE = @GALDRIX_PAGE_JSON@;
const PREFIX = 'galdrix-';
const here = name => new URL(name, self.location).href;

// The folder holds the program twice and a browser runs one of them, which
// start.js chooses by the same test: the other is not kept.
const suspends = typeof WebAssembly === 'object' && typeof WebAssembly.Suspending === 'function' &&
                 typeof WebAssembly.promising === 'function';
const other = suspends ? ['galdrix.js', 'galdrix.wasm'] : ['galdrix-jspi.js', 'galdrix-jspi.wasm'];
const kept = PAGE.files.filter(name => !other.includes(name));

self.addEventListener('install', event => {
  // Past the browser's HTTP cache: the files of this build, not of the last.
  event.waitUntil(caches.open(PAGE.cache)
    .then(cache => cache.addAll(kept.map(name => new Request(here(name), {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(key => key.startsWith(PREFIX) && key !== PAGE.cache)
                                  .map(key => caches.delete(key))))
    .then(() => self.clients.claim()));
});

async function fromCache(request) {
  const cache = await caches.open(PAGE.cache);
  const hit = await cache.match(request, {ignoreSearch: true});
  if (hit) return hit;
  // The folder itself, or any page of it, is the page.
  if (request.mode === 'navigate') return cache.match(here('index.html'));
  return undefined;
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  // Asked of the server each time, past an HTTP cache that a host may let
  // keep the old galdrix.js for an hour: what has not changed costs a 304.
  event.respondWith(fetch(new Request(request, {cache: 'no-cache'})).catch(async error => {
    const hit = await fromCache(request);
    if (hit) return hit;
    throw error;
  }));
});
