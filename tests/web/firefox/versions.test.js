// @ts-check
// One version at a time, in Firefox: version A served and open in two tabs,
// version B put in its place; the first tab runs a batch and a Compute, all
// A, the second gets A's files from B's service worker, both say that a new
// version is ready and keep what was typed, and the first, reloaded, is all
// B (versionSupport.js marks each file with its version).
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const f = require("./support");
const { nativeRun, runToTheEnd } = require("../batch/batchSupport");
const { exampleCases, newVersionText, versionsInPage, allOf, serveVersions, openTwoTabs } = require("../versionSupport");

const { browser, downloads } = f.firefoxForTests();

/**
 * A tab of the page, the URLs it asks for recorded.
 * @param {import("puppeteer-core").BrowserContext} context @param {string} url
 */
async function openTab(context, url) {
  const opened = await f.openPage(context, url);
  /** @type {string[]} */
  const requests = [];
  opened.page.on("request", (request) => {
    if (!/^(blob|data):/.test(request.url())) requests.push(new URL(request.url()).pathname);
  });
  return { ...opened, requests };
}

/** @param {import("puppeteer-core").Page} page */
const versionsLoaded = (page) => page.evaluate(versionsInPage);

/**
 * The example file scored in the batch section; the results saved.
 * @param {import("puppeteer-core").Page} page
 */
async function scoreExample(page) {
  if (await page.$eval("#batchSection", (e) => /** @type {HTMLElement} */ (e).hidden)) await page.click("#cmdBatch");
  const input = /** @type {import("puppeteer-core").ElementHandle<HTMLInputElement>} */ (await page.waitForSelector("#batchFile"));
  await input.uploadFile(exampleCases);
  await runToTheEnd(page, () => page.click("#batchScore"));
  return f.save(downloads, () => page.click("#batchSaveResults"));
}

test("a new version waits for each page's next load; no page mixes two", async (t) => {
  const server = await serveVersions(t);
  const context = await browser().createBrowserContext();
  const url = server.url;

  const { first, second } = await openTwoTabs(() => openTab(context, url));
  // (A tab behind another runs its timers slowly.)
  await first.page.bringToFront();
  await first.page.type("#memoComments", "typed before the update");
  const loadedBefore = first.requests.length;

  server.deploy();
  await first.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r?.update()));
  for (const tab of [first, second]) {
    await tab.page.waitForFunction((text) => document.getElementById("newVersion")?.textContent === text, {}, newVersionText);
  }
  assert.equal(await f.valueOf(first.page, "#memoComments"), "typed before the update");

  const results = await scoreExample(first.page);
  assert.ok(Buffer.compare(results.bytes, nativeRun(exampleCases, []).out) === 0, "the run's results");
  await f.compute(first.page, ["100", "95", "110", "87"]);
  await first.page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.match(await f.valueOf(first.page, "#memoResults"), /Percentage = 100%/);
  assert.deepEqual(await versionsLoaded(first.page), allOf("A"));
  assert.deepEqual(first.requests.slice(loadedBefore), [], "nothing loaded after the start");
  assert.match(await second.page.evaluate(() => fetch("korvessa-chart.js").then((r) => r.text())), /"A:korvessa-chart\.js"/);

  await first.page.reload();
  await first.page.waitForSelector("html[data-ready=true]");
  await scoreExample(first.page);
  assert.deepEqual(await versionsLoaded(first.page), allOf("B"));
  assert.equal(await first.page.$eval("#newVersion", (e) => e.textContent), "");
  assert.deepEqual(await versionsLoaded(second.page), allOf("A"));
  assert.deepEqual([...first.errors, ...second.errors], []);
  await context.close();
});
