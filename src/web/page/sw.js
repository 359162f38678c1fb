// @ts-check
// Keeps the page working offline after its first visit: every file it loads
// is kept in a cache named after their contents (a version), and served
// from there.
//
// One version per page: a page opened is served from this worker's version
// and noted as such, and every file it asks for later comes from that same
// version, whichever worker answers. So a new version's worker takes over at
// once without mixing versions in a page: the pages open go on with theirs,
// and those opened (or reloaded) from then on get the new one. A version's
// files are kept while a page of it is open.
"use strict";

/** @type {string} */
const CacheName = /* @@json:CacheName@@ */ "";
/** @type {string[]} */
const Files = /* @@json:ServedFiles@@ */ [];
// Which version each page was opened from, for the workers of later
// versions too (a worker may be stopped between two requests): under
// PageKey + the page's id, {version, at}.
const PagesCache = "korvessa-pages";
const PageKey = "./korvessa-page/";
// A page noted this recently may not be listed among the open ones yet.
const NewPageMs = 60000;

// The service worker's own scope (the page's types know windows only).
/** @type {any} */
const worker = self;

/** @type {Map<string, string>} */
const pageVersions = new Map();

/** @param {string} pageId @param {string} version */
async function notePage(pageId, version) {
  pageVersions.set(pageId, version);
  const book = await caches.open(PagesCache);
  await book.put(PageKey + encodeURIComponent(pageId), new Response(JSON.stringify({ version, at: Date.now() })));
}

/** @param {string} pageId @returns {Promise<string | null>} */
async function versionOf(pageId) {
  if (!pageId) return null;
  const known = pageVersions.get(pageId);
  if (known) return known;
  const noted = await caches.match(PageKey + encodeURIComponent(pageId), { cacheName: PagesCache });
  if (!noted) return null;
  const { version } = await noted.json();
  pageVersions.set(pageId, version);
  return version;
}

// Removes the notes of pages no longer open and the versions no page uses.
async function forgetUnused() {
  const open = new Set((await worker.clients.matchAll({ includeUncontrolled: true })).map((/** @type {any} */ c) => c.id));
  const book = await caches.open(PagesCache);
  const used = new Set([CacheName]);
  for (const key of await book.keys()) {
    const pageId = decodeURIComponent(new URL(key.url).pathname.split("/").pop() || "");
    const noted = await book.match(key);
    const { version, at } = noted ? await noted.json() : { version: "", at: 0 };
    if (open.has(pageId) || Date.now() - at < NewPageMs) {
      used.add(version);
    } else {
      pageVersions.delete(pageId);
      await book.delete(key);
    }
  }
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith("korvessa-") && name !== PagesCache && !used.has(name))
    .map((name) => caches.delete(name)));
}

worker.addEventListener("install", (/** @type {any} */ event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)).then(() => worker.skipWaiting()));
});

worker.addEventListener("activate", (/** @type {any} */ event) => {
  event.waitUntil(forgetUnused());
});

/** A page opened: this version's, noted before it can ask for more. @param {any} event */
async function openPage(event) {
  /** @type {Request} */
  const request = event.request;
  const kept = await caches.match(request, { cacheName: CacheName, ignoreSearch: true });
  if (!kept) return fetch(request);
  if (event.resultingClientId) await notePage(event.resultingClientId, CacheName);
  return kept;
}

/** A file a page asks for: from the page's own version. @param {any} event */
async function pageFile(event) {
  /** @type {Request} */
  const request = event.request;
  const version = (await versionOf(event.clientId)) ?? CacheName;
  const kept = await caches.match(request, { cacheName: version, ignoreSearch: true });
  return kept ?? fetch(request);
}

worker.addEventListener("fetch", (/** @type {any} */ event) => {
  /** @type {Request} */
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== worker.location.origin) return;
  event.respondWith(request.mode === "navigate" ? openPage(event) : pageFile(event));
});

// A page asks which version it runs and which is the newest: it tells the
// user when a newer one is ready.
worker.addEventListener("message", (/** @type {any} */ event) => {
  if (!event.data || event.data.kind !== "version" || !event.source) return;
  const source = event.source;
  event.waitUntil(versionOf(source.id).then((page) =>
    source.postMessage({ kind: "version", page, newest: CacheName })));
});
