// @ts-check
// What the page's tests share: Debian's Chromium driven by playwright-core,
// the built page opened from its folder or from a local server, and the
// page's message boxes read and answered.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

// The built page: KORVESSA_WEB_DIR, or build-web/web beside the sources.
const webDir = path.resolve(process.env.KORVESSA_WEB_DIR || path.join(__dirname, "../../build-web/web"));
const goldenDir = path.join(__dirname, "../support/golden");

/** @returns {Promise<import("playwright-core").Browser>} */
function launch() {
  return chromium.launch({
    executablePath: process.env.KORVESSA_CHROMIUM || "/usr/bin/chromium",
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--disable-features=Translate,MediaRouter,OptimizationHints"],
  });
}

/**
 * One Chromium for the tests of a file, launched before the first and closed
 * after the last: browser() is it, and freshPage() opens the page in a new
 * context of it.
 */
function chromiumForTests() {
  const { before, after } = require("node:test");
  /** @type {import("playwright-core").Browser | undefined} */
  let launched;
  before(async () => {
    launched = await launch();
  });
  after(async () => {
    await launched?.close();
  });
  const browser = () => {
    if (!launched) throw new Error("Chromium is launched before the tests, not while they are defined");
    return launched;
  };
  /** @param {import("playwright-core").BrowserContextOptions} [options] */
  async function freshPage(options) {
    const context = await newContext(browser(), options);
    const opened = await openPage(context);
    return { context, ...opened };
  }
  return { browser, freshPage };
}

const pageUrl = () => `file://${path.join(webDir, "index.html")}`;

/**
 * A context in which the page saves through downloads (no save-file
 * picker), its printing recorded instead of done, in English.
 * @param {import("playwright-core").Browser} browser
 * @param {import("playwright-core").BrowserContextOptions} [options]
 */
async function newContext(browser, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, locale: "en-US", viewport: { width: 1000, height: 760 }, ...options });
  await context.addInitScript(() => {
    const w = /** @type {any} */ (window);
    delete w.showSaveFilePicker;
    w.korvessaPrinted = [];
    w.print = () => {
      const area = document.getElementById("printArea");
      w.korvessaPrinted.push(area ? area.textContent : null);
    };
    w.korvessaBeeps = 0;
    const Real = w.AudioContext;
    if (Real) {
      w.AudioContext = class extends Real {
        createOscillator() {
          w.korvessaBeeps += 1;
          return super.createOscillator();
        }
      };
    }
  });
  return context;
}

/**
 * The page opened and ready; page errors fail the test through errors.
 * @param {import("playwright-core").BrowserContext} context
 * @param {string} [url]
 */
async function openPage(context, url = pageUrl()) {
  const page = await context.newPage();
  /** @type {string[]} */
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.goto(url);
  await page.waitForSelector("html[data-ready=true]");
  return { page, errors };
}

/**
 * The message box on screen: its caption and text (line ends as "\n").
 * page: Playwright's or Puppeteer's.
 * @param {{ waitForSelector(selector: string): Promise<unknown>, evaluate(fn: () => { caption: string, text: string }): Promise<{ caption: string, text: string }> }} page
 */
async function messageBox(page) {
  await page.waitForSelector("#messageBox[open]");
  return page.evaluate(() => ({
    caption: document.getElementById("messageCaption")?.textContent ?? "",
    text: document.getElementById("messageText")?.textContent ?? "",
  }));
}

/**
 * Answers the box on screen with its button ("Ok", "Yes", "No"), by the keyboard.
 * @param {import("playwright-core").Page} page
 * @param {string} button
 */
async function answer(page, button = "Ok") {
  await page.waitForSelector("#messageBox[open]");
  await page.focus(`#message${button}`);
  await page.keyboard.press("Enter");
  await page.waitForSelector("#messageBox:not([open])", { state: "attached" });
}

/** @param {import("playwright-core").Page} page */
const focusedId = (page) => page.evaluate(() => {
  const active = /** @type {HTMLInputElement | null} */ (document.activeElement);
  if (!active) return "";
  return active.type === "radio" ? `${active.name}:${active.value}` : active.id;
});

/**
 * A line of text as the core writes "\r" in a box: a line break.
 * @param {string} text
 */
const boxText = (text) => text.replace(/\r\n?/g, "\n");

// The reference lines of the build's reports, as CMake holds them.
function methodReference() {
  const cache = fs.readFileSync(path.join(webDir, "..", "CMakeCache.txt"), "utf8");
  const match = /^KORVESSA_METHOD_REFERENCE:STRING=(.*)$/m.exec(cache);
  if (!match) throw new Error("no KORVESSA_METHOD_REFERENCE in the build's cache");
  return match[1].split(";");
}

/**
 * A golden report with CR LF line ends and the build's reference lines.
 * @param {string} name
 */
function golden(name) {
  const references = methodReference();
  const lines = fs.readFileSync(path.join(goldenDir, name), "utf8").split("\n");
  if (lines[lines.length - 1] === "") lines.pop();
  return lines.map((line) => {
    const ref = /^ @REF([123])@$/.exec(line);
    return `${ref ? ` ${references[Number(ref[1]) - 1]}` : line}\r\n`;
  }).join("");
}

const mimeTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css",
  ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".json": "application/json", ".wasm": "application/wasm", ".csv": "text/csv",
};

/**
 * A static server of the page's folder on the loopback address; its
 * requests are counted by path.
 * @returns {Promise<{ url: string, requests: string[], close(): Promise<void> }>}
 */
function serve(dir = webDir) {
  /** @type {string[]} */
  const requests = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url || "/", "http://localhost");
    requests.push(url.pathname);
    if (url.pathname === "/favicon.ico") {
      // Asked for by the browser itself where a page names no icon.
      response.writeHead(204);
      response.end();
      return;
    }
    const relative = decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname);
    const file = path.join(dir, path.normalize(relative));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const type = /** @type {Record<string, string>} */ (mimeTypes)[path.extname(file)] || "application/octet-stream";
    response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-cache" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const address = /** @type {import("net").AddressInfo} */ (server.address());
      resolve({
        url: `http://127.0.0.1:${address.port}/`,
        requests,
        // Connections the browser keeps open end too: else a request of
        // the next page (its service worker's check for an update) may still
        // reach the closed server through one of them.
        close: () => new Promise((done) => {
          server.close(() => done());
          server.closeAllConnections();
        }),
      });
    });
  });
}

/**
 * Types text into a field by keys, as a user does.
 * @param {import("playwright-core").Page} page
 * @param {string} selector
 * @param {string} text
 */
async function typeInto(page, selector, text) {
  await page.focus(selector);
  await page.keyboard.type(text);
}

/**
 * Puts texts into the four score fields as a paste does, past the key filter.
 * @param {import("playwright-core").Page} page
 * @param {string[]} scores
 */
async function setScores(page, scores) {
  await page.evaluate((texts) => {
    texts.forEach((text, i) => {
      /** @type {HTMLInputElement} */ (document.getElementById(`txtInput${i + 1}`)).value = text;
    });
  }, scores);
}

/**
 * Fills the four scores, chooses the options by clicks and presses Compute.
 * @param {import("playwright-core").Page} page
 * @param {string[]} scores
 * @param {{ criterion?: number, basis?: number, notes?: string }} [options]
 */
async function compute(page, scores, options = {}) {
  await setScores(page, scores);
  if (options.criterion !== undefined) await page.check(`input[name=RadioGroup1][value="${options.criterion}"]`);
  if (options.basis !== undefined) await page.check(`input[name=RadioGroup3][value="${options.basis}"]`);
  if (options.notes !== undefined) await page.fill("#memoComments", options.notes);
  await page.click("#cmdCompute");
}

/**
 * The file a click downloads: its name and bytes.
 * @param {import("playwright-core").Page} page
 * @param {() => Promise<unknown>} click
 */
async function download(page, click) {
  const [file] = await Promise.all([page.waitForEvent("download"), click()]);
  const stream = await file.createReadStream();
  /** @type {Buffer[]} */
  const chunks = [];
  for await (const chunk of stream) chunks.push(/** @type {Buffer} */ (chunk));
  return { name: file.suggestedFilename(), bytes: Buffer.concat(chunks) };
}

/**
 * What the results text shows at the top of its view, read in the page, as
 * an expression for any engine's driver: the number of the line there (the
 * scroll offset over the line height of the text's face, measured apart in
 * an element of that face), that line and its neighbours, whether its top
 * is the view's top, and whether the caret is at the text's end.
 */
const resultsViewExpression = `(() => {
  const results = document.getElementById("memoResults");
  const style = getComputedStyle(results);
  const probe = document.createElement("div");
  probe.style.cssText = "position: absolute; visibility: hidden; white-space: pre; padding: 0; border: 0; margin: 0";
  for (const property of ["fontFamily", "fontSize", "fontWeight", "lineHeight"]) probe.style[property] = style[property];
  probe.textContent = "x\\n".repeat(99) + "x";
  document.body.append(probe);
  const lineHeight = probe.getBoundingClientRect().height / 100;
  probe.remove();
  const lines = results.value.split("\\n");
  const top = Math.round(results.scrollTop / lineHeight);
  const end = results.value.length;
  return { top, atLineTop: Math.abs(results.scrollTop - top * lineHeight) < 1, line: lines[top],
    next: lines[top + 1], twoAbove: top >= 2 ? lines[top - 2] : null,
    caretAtEnd: results.selectionStart === end && results.selectionEnd === end };
})()`;

/**
 * That the newest of `reports` reports is in view from its first line (the
 * empty line above the title; two lines below the separator's rule), the
 * caret at the text's end.
 * @param {any} view what resultsViewExpression gives
 * @param {number} reports
 */
function assertNewReportOnTop(view, reports) {
  const assert = require("node:assert/strict");
  const message = `after Compute ${reports}: ${JSON.stringify(view)}`;
  assert.equal(view.line, "", message);
  assert.equal(view.next, "Korvessa.EXE: Analysis of WISC-IV Index Scores", message);
  if (reports === 1) assert.equal(view.top, 0, message);
  else assert.equal(view.twoAbove, "-".repeat(103), message);
  assert.ok(view.atLineTop, message);
  assert.ok(view.caretAtEnd, message);
}

/**
 * Three Computes, each new report in view from its first line: the first;
 * the second after the view was scrolled back to the top; the third after a
 * word was typed at the text's start. What differs between the engines'
 * drivers comes in `engine`: a Compute that returns once the results are
 * shown, the value of an expression in the page, a click, and keys typed at
 * the results text's start.
 * @param {{ compute: (scores: string[], options?: { basis?: number }) => Promise<void>,
 *   value: (expression: string) => Promise<any>, click: (selector: string) => Promise<void>,
 *   typeAtStart: (text: string) => Promise<void> }} engine
 */
async function threeComputesEachInViewFromItsFirstLine(engine) {
  const assert = require("node:assert/strict");
  const results = "document.getElementById('memoResults')";
  await engine.compute(["126", "100", "100", "100"]);
  assertNewReportOnTop(await engine.value(resultsViewExpression), 1);
  await engine.value(`${results}.scrollTop = 0`);
  await engine.click("#cmdReturn");
  await engine.compute(["70", "85", "100", "115"], { basis: 0 });
  assertNewReportOnTop(await engine.value(resultsViewExpression), 2);
  await engine.typeAtStart("Seen in May");
  assert.ok(await engine.value(`${results}.value.startsWith("Seen in May") && ${results}.scrollTop < 10`));
  await engine.click("#cmdReturn");
  await engine.compute(["100", "95", "110", "87"]);
  assertNewReportOnTop(await engine.value(resultsViewExpression), 3);
}

module.exports = {
  webDir, launch, chromiumForTests, newContext, openPage, pageUrl, messageBox, answer, focusedId, boxText, golden,
  serve, typeInto, setScores, compute, download, resultsViewExpression, assertNewReportOnTop,
  threeComputesEachInViewFromItsFirstLine,
};
