// The offline copy: every file of this build in one cache named after the build, so that after one visit
// the game starts and plays with no network, and a new build (a new name) replaces the old one whole.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'dressmaker-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Fresh copies, not the browser's HTTP cache of an older build.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('dressmaker-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's query (?seed=...) does not change which file it is.
  var lookup = request.mode === 'navigate' ? caches.match('index.html', { cacheName: CACHE })
                                           : caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  event.respondWith(lookup.then(function (hit) { return hit || fetch(request); }));
});
