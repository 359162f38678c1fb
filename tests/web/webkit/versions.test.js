// @ts-check
// One version at a time, in WebKit: version A served and open in two tabs,
// version B put in its place; the first tab runs a batch and a Compute, all
// A, the second gets A's files from B's service worker, both say that a new
// version is ready and keep what was typed, and the first, reloaded, is all
// B (versionSupport.js marks each file with its version). What each tab
// loaded is read from its resource timing.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");
const { nativeRun } = require("../batch/batchSupport");
const { exampleCases, newVersionText, versionsInPage, allOf, serveVersions, openTwoTabs } = require("../versionSupport");

const { freshPage } = w.webkitForTests();

/** @typedef {Awaited<ReturnType<typeof freshPage>>["page"]} Session */

/** @param {Session} page */
const versionsLoaded = (page) => page.evaluate(`return (${versionsInPage})();`);

/**
 * The files the tab has loaded, by path (WebKit counts the service
 * worker's script too, when the page asks for an update).
 * @param {Session} page @returns {Promise<string[]>}
 */
const filesLoaded = (page) => page.evaluate(`return performance.getEntriesByType("resource")
  .map((e) => e.name).filter((n) => !/^(blob|data):/.test(n)).map((n) => new URL(n).pathname)
  .filter((p) => p !== "/sw.js");`);

/** @param {Session} page @param {string} handle */
const toTab = (page, handle) => page.send("POST", "/window", { handle });

/**
 * A new tab of the session showing the page at url, the session in it; its
 * handle.
 * @param {Session} page @param {string} url @returns {Promise<string>}
 */
async function newTab(page, url) {
  const { handle } = await page.send("POST", "/window/new", { type: "tab" });
  await toTab(page, handle);
  await page.goto(url);
  await w.watch(page);
  return handle;
}

/**
 * The session's tabs as openTwoTabs takes them: the first its window, which
 * shows the page already, each next one a new tab at url; a tab's page runs
 * a function in that tab.
 * @param {Session} page @param {string} url
 */
function tabsOf(page, url) {
  let opened = 0;
  return async () => {
    opened += 1;
    const handle = opened === 1 ? /** @type {string} */ (await page.send("GET", "/window")) : await newTab(page, url);
    /** @param {() => unknown} run */
    const evaluate = async (run) => {
      await toTab(page, handle);
      return page.evaluate(`return (${run})();`);
    };
    return { handle, page: { evaluate } };
  };
}

/**
 * The example file scored in the batch section; the results saved.
 * @param {Session} page
 */
async function scoreExample(page) {
  if (await page.evaluate("return document.getElementById('batchSection').hidden;")) await page.click("#cmdBatch");
  await page.waitFor("document.getElementById('batchScore')");
  await page.type("#batchFile", exampleCases);
  await page.click("#batchScore");
  await page.waitFor("!document.getElementById('batchSaveResults').disabled", 30000);
  return w.save(page, "#batchSaveResults");
}

test("a new version waits for each page's next load; no page mixes two", async (t) => {
  const server = await serveVersions(t);
  const url = server.url;
  const { page, errors, close } = await freshPage(url);
  const tabs = await openTwoTabs(tabsOf(page, url));
  const [first, second] = [tabs.first.handle, tabs.second.handle];

  await toTab(page, first);
  await page.type("#memoComments", "typed before the update");
  const loadedBefore = (await filesLoaded(page)).length;

  server.deploy();
  await page.evaluate("await (await navigator.serviceWorker.getRegistration()).update();");
  const noticeShown = `document.getElementById("newVersion").textContent === ${JSON.stringify(newVersionText)}`;
  await page.waitFor(noticeShown);
  assert.equal(await page.evaluate("return document.getElementById('memoComments').value;"), "typed before the update");
  const results = await scoreExample(page);
  assert.ok(Buffer.compare(results.bytes, nativeRun(exampleCases, []).out) === 0, "the run's results");
  await w.compute(page, ["100", "95", "110", "87"]);
  await page.waitFor("!document.getElementById('frmTemplateResults').hidden");
  assert.match(await page.evaluate("return document.getElementById('memoResults').value;"), /Percentage = 100%/);
  assert.deepEqual(await versionsLoaded(page), allOf("A"));
  assert.deepEqual((await filesLoaded(page)).slice(loadedBefore), [], "nothing loaded after the start");

  await toTab(page, second);
  await page.waitFor(noticeShown);
  assert.match(await page.evaluate("return (await fetch('korvessa-chart.js')).text();"), /"A:korvessa-chart\.js"/);
  const secondErrors = await errors();

  await toTab(page, first);
  const firstErrors = await errors();
  await page.reload();
  await w.watch(page);
  await scoreExample(page);
  assert.deepEqual(await versionsLoaded(page), allOf("B"));
  assert.equal(await page.evaluate("return document.getElementById('newVersion').textContent;"), "");
  assert.ok((await filesLoaded(page)).includes("/batch/batch-worker.js"));
  await toTab(page, second);
  assert.deepEqual(await versionsLoaded(page), allOf("A"));
  assert.deepEqual([...firstErrors, ...secondErrors, ...await errors()], []);
  await close();
});
