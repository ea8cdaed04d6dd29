// The page's service worker: at the first visit it keeps every file of the page, so that a
// reload without a network plays. Each build names its own store (the version below is the
// build's, written in by tools/web), and a new build's worker replaces the old store.
'use strict';

var VERSION = '@TERNO_PAGE_VERSION@';
var STORE = 'terno-' + VERSION;
var FILES = ['./', 'index.html', 'terno-page.js', 'terno.js', 'terno.wasm',
             'terno-audio.js', 'terno.webmanifest', 'icons/terno-32.png', 'icons/terno-180.png',
             'icons/terno-192.png', 'icons/terno-512.png', 'icons/terno.svg'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(STORE).then(function (store) {
    return store.addAll(FILES.map(function (file) {
      return new Request(file, {cache: 'reload'});
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('terno-') === 0 && name !== STORE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

// The kept file first (the page's address with its settings is the page itself), the network
// for anything else.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(STORE).then(function (store) {
    var kept = request.mode === 'navigate' ? store.match('index.html')
                                           : store.match(request, {ignoreSearch: true});
    return kept.then(function (response) {
      return response || fetch(request);
    });
  }));
});
