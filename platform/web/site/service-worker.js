// Keeps a copy of the game so that it starts without a network after the first visit.
// Network first: a page that is online always gets the build that is served now, and the
// copy follows it; offline, the copy answers.
var CACHE = 'wealth-run';
var FILES = ['./', 'index.html', 'runner.js', 'runner.wasm', 'runner.data',
             'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.put(request, copy); }));
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      if (kept) return kept;
      if (request.mode === 'navigate') return caches.match('index.html');
      return Response.error();
    });
  }));
});
