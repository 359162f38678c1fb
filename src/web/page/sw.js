// @ts-check
// Keeps the page working offline after its first visit: every file it loads
// is kept in a cache named after their contents, and served from there.
"use strict";

/** @type {string} */
const CacheName = /* @@json:CacheName@@ */ "";
/** @type {string[]} */
const Files = /* @@json:ServedFiles@@ */ [];

// The service worker's own scope (the page's types know windows only).
/** @type {any} */
const worker = self;

worker.addEventListener("install", (/** @type {any} */ event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)).then(() => worker.skipWaiting()));
});

worker.addEventListener("activate", (/** @type {any} */ event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("korvessa-") && name !== CacheName)
        .map((name) => caches.delete(name))))
      .then(() => worker.clients.claim()));
});

worker.addEventListener("fetch", (/** @type {any} */ event) => {
  /** @type {Request} */
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== worker.location.origin) return;
  event.respondWith(
    caches.open(CacheName)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((kept) => kept ?? fetch(request)));
});
