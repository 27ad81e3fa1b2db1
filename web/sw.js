// The offline copy of the page: this build's files in one cache named by the build's version. A
// new build is a new worker with a new cache, filled whole before it takes over; the old cache is
// then removed, so a page never mixes the files of two builds. scripts/web-pack fills in the list.
const VERSION = /*SIXER_VERSION*/''/*SIXER_VERSION_END*/;
const FILES = /*SIXER_FILES*/[]/*SIXER_FILES_END*/;
const CACHE = 'sixer-' + VERSION;

self.addEventListener('install', (event) => {
  // The page registers this worker once it has loaded, so the files come from the browser's cache.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('sixer-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    // The page itself, whatever its query (?log=1), is the cached index.html.
    (request.mode === 'navigate' ? cache.match('index.html') : cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request))));
});
