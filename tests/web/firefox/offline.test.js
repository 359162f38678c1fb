// @ts-check
// In Firefox nothing leaves the page's origin, from its folder or served, and
// its policy refuses nothing it asks for; after a first visit over http the
// service worker keeps it working with the server gone.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("path");
const f = require("./support");

const { freshPage } = f.firefoxForTests();
const exampleCases = path.join(__dirname, "../../../examples/cases.csv");

/**
 * Every request the page makes, by URL, as Firefox reports them.
 * @param {import("puppeteer-core").Page} page
 */
function recordRequests(page) {
  /** @type {string[]} */
  const urls = [];
  page.on("request", (request) => urls.push(request.url()));
  return urls;
}

/**
 * A Compute, the chart, and the example file scored in the batch section:
 * all the page fetches, its workers included.
 * @param {import("puppeteer-core").Page} page
 */
async function useEverything(page) {
  await f.compute(page, ["100", "95", "110", "87"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  const report = await f.valueOf(page, "#memoResults");
  await page.click("#cmdReturn");
  if (await page.$eval("#batchSection", (e) => /** @type {HTMLElement} */ (e).hidden)) await page.click("#cmdBatch");
  const input = /** @type {import("puppeteer-core").ElementHandle<HTMLInputElement>} */ (await page.waitForSelector("#batchFile"));
  await input.uploadFile(exampleCases);
  await page.click("#batchScore");
  await page.waitForFunction(() => !(/** @type {HTMLButtonElement} */ (document.getElementById("batchSaveResults")).disabled));
  return report;
}

/** @param {import("puppeteer-core").Page} page */
const refused = (page) => page.evaluate(() => /** @type {any} */ (window).korvessaRefused);

test("from its folder the page works, its workers too, and its policy refuses nothing", async () => {
  const { context, page, errors } = await freshPage();
  const urls = recordRequests(page);
  assert.match(await useEverything(page), /Percentage = 100%/);
  const folder = `file://${f.webDir}/`;
  assert.deepEqual(urls.filter((url) => !url.startsWith(folder) && !url.startsWith("data:") && !url.startsWith("blob:")), []);
  assert.deepEqual(await refused(page), []);
  // Firefox writes each refused request, a worker's too, to the console.
  assert.deepEqual(errors, []);
  await context.close();
});

test("over http no request leaves the origin, and with the server gone the page reloads from the service worker", async () => {
  const server = await f.serve();
  const origin = new URL(server.url).origin;
  const { context, page, errors } = await freshPage(server.url);
  const urls = recordRequests(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  // The worker serves the page from its next load on.
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const online = await useEverything(page);
  // Firefox reports the page's requests: the batch section's worker among them.
  assert.ok(urls.some((url) => url.endsWith("/batch/batch-worker.js")), urls.join("\n"));
  assert.deepEqual(urls.filter((url) => new URL(url).origin !== origin && !/^(data|blob):/.test(url)), []);
  assert.deepEqual(await refused(page), []);

  // Offline: nothing answers at the page's address any more (the server has
  // ended its last connection), so whatever the reload loads comes from the
  // service worker.
  await server.close();
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  assert.equal(await f.valueOf(page, "#txtInput1"), "100");
  await page.click("#cmdCompute");
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.equal(await f.valueOf(page, "#memoResults"), online);
  assert.deepEqual(errors, []);
  await context.close();
});
