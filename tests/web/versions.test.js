// @ts-check
// One version at a time: with version A served and open in two tabs, version
// B put in its place; the tabs go on with A (a batch run and a Compute in the
// first, a file asked for by the second after B's service worker took over),
// each says that a new version is ready without losing what was typed, and
// the first, reloaded, is all B. Each file a tab loads says which version it
// is (versionSupport.js), and each tab's requests are recorded.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");
const batch = require("./batch/batchSupport.js");

const { Scripts, exampleCases, newVersionText, versionsInPage, allOf, serveVersions, openTwoTabs } = require("./versionSupport");

const { browser } = w.chromiumForTests();

/** @param {import("playwright-core").Page} page */
const versionsLoaded = (page) => page.evaluate(versionsInPage);

/**
 * A tab of the page, its requests recorded (path, and whether the service
 * worker answered).
 * @param {import("playwright-core").BrowserContext} context @param {string} url
 */
async function openTab(context, url) {
  const { page, errors } = await w.openPage(context, url);
  /** @type {string[]} */
  const requests = [];
  page.on("requestfinished", async (request) => {
    // (The page's own Blobs, a download's or a worker's, are no files.)
    if (/^(blob|data):/.test(request.url())) return;
    const response = await request.response();
    requests.push(`${new URL(request.url()).pathname}${response?.fromServiceWorker() ? " (service worker)" : ""}`);
  });
  return { page, errors, requests };
}

test("a new version waits for each page's next load; no page mixes two", async (t) => {
  const server = await serveVersions(t);
  const context = await batch.newContext(browser());
  const url = server.url;

  const { first, second } = await openTwoTabs(() => openTab(context, url));
  const loadedBefore = first.requests.length;

  // What the user has typed in the first tab, left alone when B comes.
  await w.setScores(first.page, ["100", "95", "110", "87"]);
  await first.page.fill("#memoComments", "typed before the update");

  // B put in A's place, and found as a browser finds it (its check for a
  // new service worker).
  server.deploy();
  await first.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r?.update()));
  for (const tab of [first, second]) {
    await tab.page.waitForFunction((text) => document.getElementById("newVersion")?.textContent === text,
      newVersionText);
    assert.equal(await tab.page.getAttribute("#newVersion", "role"), "status", "a live region");
  }
  assert.equal(await first.page.inputValue("#memoComments"), "typed before the update");

  // The first tab: a batch run and a Compute, all A.
  await first.page.click("#cmdBatch");
  const run = await batch.score(first.page, { file: exampleCases });
  assert.ok(run.outcome.results && Buffer.compare(run.outcome.results, batch.nativeRun(exampleCases, []).out) === 0, "the run's results");
  await first.page.click("#cmdCompute");
  await first.page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.match(await w.resultsText(first.page), /Percentage = 100%/);
  assert.match(await w.resultsText(first.page), /typed before the update/);
  assert.deepEqual(await versionsLoaded(first.page), allOf("A"));
  assert.deepEqual(first.requests.slice(loadedBefore), [], "nothing loaded after the start");

  // The second tab, now served by B's worker, still gets A's files.
  assert.match(await second.page.evaluate(() => fetch("korvessa-chart.js").then((r) => r.text())), /"A:korvessa-chart\.js"/);

  // Reloaded, the first tab is B's, all of it, and says nothing of a new version.
  first.requests.length = 0;
  await first.page.reload();
  await first.page.waitForSelector("html[data-ready=true]");
  await first.page.click("#cmdBatch");
  await batch.score(first.page, { file: exampleCases, wait: true });
  assert.deepEqual(await versionsLoaded(first.page), allOf("B"));
  assert.equal(await first.page.textContent("#newVersion"), "");
  const servedFiles = ["/index.html", ...Scripts.map((s) => `/${s}`), "/batch/batch.css"];
  for (const file of servedFiles) {
    assert.ok(first.requests.includes(`${file} (service worker)`), `${file} from the service worker: ${first.requests.join(", ")}`);
  }
  assert.deepEqual(await versionsLoaded(second.page), allOf("A"));
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});
