// @ts-check
// Nothing leaves the page's origin, its policy says so, and after a first
// visit over http the service worker keeps it working offline; from a folder
// on disk it works without one.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");

const { browser } = w.chromiumForTests();
/** @type {Awaited<ReturnType<typeof w.serve>>} */
let server;
before(async () => {
  server = await w.serve();
});
after(async () => {
  await server.close();
});

/**
 * Every request a page makes, by URL.
 * @param {import("playwright-core").BrowserContext} context
 */
function recordRequests(context) {
  /** @type {string[]} */
  const urls = [];
  context.on("request", (request) => urls.push(request.url()));
  return urls;
}

/** @param {import("playwright-core").Page} page */
async function computeOnce(page) {
  await w.compute(page, ["100", "95", "110", "87"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  return w.resultsText(page);
}

test("the page's policy allows its own origin only", async () => {
  const context = await w.newContext(browser());
  const { page } = await w.openPage(context);
  const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', "content");
  assert.ok(policy);
  const directives = new Map(policy.split(";").map((d) => d.trim().split(/\s+/)).map(([name, ...values]) => [name, values]));
  assert.deepEqual(directives.get("default-src"), ["'self'"]);
  for (const [name, values] of directives) {
    for (const value of values) assert.ok(!/^(https?:|\*|'unsafe-inline'|'unsafe-eval')/.test(value), `${name} ${value}`);
  }
  await context.close();
});

test("from a folder on disk the page works and asks for nothing beyond its folder", async () => {
  const context = await w.newContext(browser());
  const urls = recordRequests(context);
  const { page, errors } = await w.openPage(context);
  assert.match(await computeOnce(page), /Percentage = 100%/);
  await page.click("#cmdReturn");
  const folder = `file://${w.webDir}/`;
  const outside = urls.filter((url) => !url.startsWith(folder) && !url.startsWith("data:") && !url.startsWith("blob:"));
  assert.deepEqual(outside, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("over http no request leaves the origin, and offline the page reloads from the service worker", async () => {
  const context = await w.newContext(browser());
  const urls = recordRequests(context);
  const { page, errors } = await w.openPage(context, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  // The worker serves the page from its next load on.
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const online = await computeOnce(page);

  const before = server.requests.length;
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  assert.equal(await page.inputValue("#txtInput1"), "100");
  await page.click("#cmdCompute");
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.equal(await w.resultsText(page), online.replace(/^\n/, "\n"));
  assert.equal(server.requests.length, before, "the server was asked while offline");

  const origin = new URL(server.url).origin;
  const outside = urls.filter((url) => new URL(url).origin !== origin && !url.startsWith("data:") && !url.startsWith("blob:"));
  assert.deepEqual(outside, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("the page is installable: its manifest names it and its icon", async () => {
  const context = await w.newContext(browser());
  const { page } = await w.openPage(context, server.url);
  const manifest = await page.evaluate(async () => {
    const link = /** @type {HTMLLinkElement} */ (document.querySelector('link[rel="manifest"]'));
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, "Korvessa.EXE: Analysis of WISC-IV Index Scores");
  assert.equal(manifest.display, "standalone");
  assert.ok(manifest.icons.some((/** @type {{ src: string }} */ icon) => icon.src === "korvessa.svg"));
  const icon = await page.evaluate(async () => (await fetch("korvessa.svg")).status);
  assert.equal(icon, 200);
  // Chromium's own judgement, as its install button makes it.
  const cdp = await context.newCDPSession(page);
  // (The test's context is a private one, which Chromium never installs from.)
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== "in-incognito"), []);
  await context.close();
});
