// @ts-check
// What the tests of a page's version share, whatever the browser: the built
// page written as a version of its own, each file marked with it (a line
// added to each script, a style to batch.css, a meta element to
// index.html), its service worker's cache named after it as a rebuild names
// it anew; and the versions of what a page has loaded, read in the page.
"use strict";

const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { webDir, serve } = require("./support");

// Every script the page loads.
const Scripts = ["korvessa.js", "korvessa-core.js", "korvessa-chart.js", "korvessa-dialogs.js", "korvessa-results.js", "batch/batch.js",
  "batch/batch-worker.js"];

// The file the tabs score in their batch section.
const exampleCases = path.join(__dirname, "../../examples/cases.csv");

// What the page says once a new version is ready, as the core has it.
const newVersionText = JSON.parse(/NewVersionText =\s*("(?:[^"\\]|\\.)*")/.exec(
  fs.readFileSync(path.join(__dirname, "../../src/core/layout/PageTexts.h"), "utf8"))?.[1] ?? "null");

/**
 * The built page as version `version`, in dir.
 * @param {string} dir @param {string} version
 */
function writeVersion(dir, version) {
  fs.cpSync(webDir, dir, { recursive: true });
  for (const script of Scripts) {
    fs.appendFileSync(path.join(dir, script), `\n;(self.korvessaVersions ||= []).push("${version}:${script}");\n`);
  }
  fs.appendFileSync(path.join(dir, "batch/batch.css"), `\n#batchSection { --korvessa-version: "${version}"; }\n`);
  const index = path.join(dir, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<head>", `<head>\n<meta name="korvessa-version" content="${version}">`));
  const sw = path.join(dir, "sw.js");
  fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").replace(/const CacheName = "[^"]*";/, `const CacheName = "korvessa-test-${version}";`));
}

/**
 * Run in the page: the versions of what it has loaded (its document's, each
 * script's that ran, the batch styles'). A function, for the drivers that
 * take one.
 */
function versionsInPage() {
  return {
    document: document.querySelector('meta[name="korvessa-version"]')?.getAttribute("content"),
    scripts: [.../** @type {string[]} */ (/** @type {any} */ (window).korvessaVersions ?? [])].sort(),
    styles: getComputedStyle(/** @type {HTMLElement} */ (document.getElementById("batchSection"))).getPropertyValue("--korvessa-version").trim(),
  };
}

/** What versionsInPage gives for a page all of version. @param {string} version */
function allOf(version) {
  return { document: version, scripts: Scripts.map((s) => `${version}:${s}`).sort(), styles: `"${version}"` };
}

/**
 * Version A served from a scratch folder of the test's own, at url (the
 * page's address); deploy() puts version B in its place. The server is
 * closed and the folder removed after the test, whatever happens: an open
 * server would keep the test's process alive.
 * @param {import("node:test").TestContext} t
 */
async function serveVersions(t) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-versions-"));
  const removeScratch = () => fs.rmSync(scratch, { recursive: true, force: true });
  const served = path.join(scratch, "served");
  const versionB = path.join(scratch, "B");
  let server;
  try {
    writeVersion(served, "A");
    writeVersion(versionB, "B");
    server = await serve(served);
  } catch (error) {
    removeScratch();
    throw error;
  }
  const { close } = server;
  t.after(async () => {
    await close();
    removeScratch();
  });
  return {
    url: `${server.url}index.html`,
    deploy: () => fs.cpSync(versionB, served, { recursive: true }),
  };
}

/**
 * The tests' two tabs of version A: the first visit, which installs its
 * service worker, then a tab that worker serves. page: Playwright's,
 * Puppeteer's or one that runs the function in a WebDriver session's tab.
 * @template {{ page: { evaluate(fn: () => unknown): Promise<unknown> } }} Tab
 * @param {() => Promise<Tab>} openTab
 */
async function openTwoTabs(openTab) {
  const first = await openTab();
  await first.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  const second = await openTab();
  assert.ok(await second.page.evaluate(() => navigator.serviceWorker.controller !== null), "the second tab is served by the worker");
  for (const tab of [first, second]) assert.deepEqual(await tab.page.evaluate(versionsInPage), allOf("A"));
  return { first, second };
}

module.exports = { Scripts, exampleCases, newVersionText, versionsInPage, allOf, serveVersions, openTwoTabs };
