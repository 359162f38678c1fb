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
 * Run in each page of the tests, in every browser, before its own scripts:
 * no save-file picker (the page saves through downloads), and printing
 * recorded (window.korvessaPrinted) instead of done.
 */
function pageStubs() {
  const w = /** @type {any} */ (window);
  delete w.showSaveFilePicker;
  w.korvessaPrinted = [];
  w.print = () => {
    const area = document.getElementById("printArea");
    w.korvessaPrinted.push(area ? area.textContent : null);
  };
}

/**
 * A context in which the page has pageStubs, its beeps counted
 * (window.korvessaBeeps), in English.
 * @param {import("playwright-core").Browser} browser
 * @param {import("playwright-core").BrowserContextOptions} [options]
 */
async function newContext(browser, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, locale: "en-US", viewport: { width: 1000, height: 760 }, ...options });
  await context.addInitScript(pageStubs);
  await context.addInitScript(() => {
    const w = /** @type {any} */ (window);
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

// The reference lines of the build's reports, as CMake holds them; for a
// page without its build folder (a release's, unzipped), the default of
// CMakeLists.txt, which releases are built with.
function methodReference() {
  const cacheFile = path.join(webDir, "..", "CMakeCache.txt");
  if (!fs.existsSync(cacheFile)) return defaultMethodReference();
  const cache = fs.readFileSync(cacheFile, "utf8");
  const match = /^KORVESSA_METHOD_REFERENCE:STRING=(.*)$/m.exec(cache);
  if (!match) throw new Error("no KORVESSA_METHOD_REFERENCE in the build's cache");
  return match[1].split(";");
}

function defaultMethodReference() {
  const lists = fs.readFileSync(path.join(__dirname, "../../CMakeLists.txt"), "utf8");
  const match = /^set\(KORVESSA_METHOD_REFERENCE\s+"([^"]*)"/m.exec(lists);
  if (!match) throw new Error("no KORVESSA_METHOD_REFERENCE in CMakeLists.txt");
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
 * The results text, as the page reads it for Save Output ("\n" line ends).
 * @param {import("playwright-core").Page} page
 */
function resultsText(page) {
  return page.$eval("#memoResults", (e) => /** @type {HTMLTextAreaElement} */ (/** @type {unknown} */ (e)).value);
}

/**
 * Selects the results text from start to end, both in its first report.
 * @param {import("playwright-core").Page} page
 * @param {number} start
 * @param {number} end
 */
function selectResults(page, start, end) {
  return page.evaluate(([from, to]) => {
    const text = document.querySelector("#memoResults > div")?.firstChild;
    if (!text || text.nodeType !== Node.TEXT_NODE || /** @type {Text} */ (text).length < to) throw new Error("no report to select in");
    const range = document.createRange();
    range.setStart(text, from);
    range.setEnd(text, to);
    document.getSelection()?.removeAllRanges();
    document.getSelection()?.addRange(range);
  }, [start, end]);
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

module.exports = {
  webDir, launch, chromiumForTests, pageStubs, newContext, openPage, pageUrl, messageBox, answer, focusedId, boxText, golden,
  serve, typeInto, setScores, compute, download, resultsText, selectResults,
};
