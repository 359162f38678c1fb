// @ts-check
// What the page's tests in Firefox share: Debian's firefox-esr driven by
// puppeteer-core over WebDriver BiDi, one browser a test file, each test in a
// context of its own, its downloads saved by Firefox into a folder of its own.
// The page's folder, the local server, the golden reports and the texts come
// from ../support.js as the Chromium tests have them.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const shared = require("../support");

/**
 * What each page of the tests has before its own scripts run beside the
 * shared pageStubs: every request the page's policy refused recorded
 * (window.korvessaRefused).
 */
function stubs() {
  const w = /** @type {any} */ (window);
  w.korvessaRefused = [];
  document.addEventListener("securitypolicyviolation", (event) => {
    w.korvessaRefused.push(`${event.violatedDirective} ${event.blockedURI}`);
  });
}

/**
 * One Firefox for the tests of a file, launched before the first and closed
 * after the last. freshPage() opens the page in a new context; a context's
 * downloads land in downloads (emptied by save()).
 */
function firefoxForTests() {
  const { before, after } = require("node:test");
  /** @type {import("puppeteer-core").Browser | undefined} */
  let launched;
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-firefox-"));
  before(async () => {
    launched = await puppeteer.launch({
      browser: "firefox",
      executablePath: process.env.KORVESSA_FIREFOX || "/usr/bin/firefox-esr",
      headless: true,
      defaultViewport: { width: 1000, height: 760 },
      extraPrefsFirefox: {
        "intl.accept_languages": "en-US",
        // Downloads go into the folder without asking.
        "browser.download.folderList": 2,
        "browser.download.dir": downloads,
        "browser.download.useDownloadDir": true,
        "browser.download.always_ask_before_handling_new_types": false,
        "browser.download.alwaysOpenPanel": false,
        "browser.download.start_downloads_in_tmp_dir": false,
      },
    });
  });
  after(async () => {
    await launched?.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  });
  const browser = () => {
    if (!launched) throw new Error("Firefox is launched before the tests, not while they are defined");
    return launched;
  };
  /** @param {string} [url] @param {() => void} [init] what the page has before its scripts run, beyond stubs */
  async function freshPage(url = shared.pageUrl(), init) {
    const context = await browser().createBrowserContext();
    const opened = await openPage(context, url, init);
    return { context, ...opened };
  }
  return { browser, freshPage, downloads };
}

/**
 * The page opened in the context and ready; page errors fail a test through errors.
 * @param {import("puppeteer-core").BrowserContext} context
 * @param {string} url
 * @param {() => void} [init] what the page has before its scripts run, beyond stubs
 */
async function openPage(context, url, init) {
  const page = await context.newPage();
  /** @type {string[]} */
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.evaluateOnNewDocument(shared.pageStubs);
  await page.evaluateOnNewDocument(stubs);
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(url);
  await page.waitForSelector("html[data-ready=true]");
  return { page, errors };
}

// The message box on screen: its caption and text.
const { messageBox } = shared;

/**
 * Answers the box on screen with its button ("Ok", "Yes", "No"), by the keyboard.
 * @param {import("puppeteer-core").Page} page
 * @param {string} button
 */
async function answer(page, button = "Ok") {
  await page.waitForSelector("#messageBox[open]");
  await page.focus(`#message${button}`);
  await page.keyboard.press("Enter");
  await page.waitForSelector("#messageBox:not([open])");
}

/** @param {import("puppeteer-core").Page} page */
const focusedId = (page) => page.evaluate(() => {
  const active = /** @type {HTMLInputElement | null} */ (document.activeElement);
  if (!active) return "";
  return active.type === "radio" ? `${active.name}:${active.value}` : active.id;
});

/**
 * The focused field's id and its selected text.
 * @param {import("puppeteer-core").Page} page
 */
const focusedSelection = (page) => page.evaluate(() => {
  const input = /** @type {HTMLInputElement} */ (document.activeElement);
  return { id: input.id, selected: input.value.slice(input.selectionStart ?? 0, input.selectionEnd ?? 0), value: input.value };
});

/** @param {import("puppeteer-core").Page} page */
async function shiftTab(page) {
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
}

/**
 * A control's value.
 * @param {import("puppeteer-core").Page} page
 * @param {string} selector
 */
const valueOf = (page, selector) => page.$eval(selector, (e) => /** @type {HTMLInputElement} */ (e).value);

/**
 * Types the four scores into their fields by keys, chooses the options by
 * clicks and presses Compute.
 * @param {import("puppeteer-core").Page} page
 * @param {string[]} scores
 * @param {{ criterion?: number, basis?: number, notes?: string }} [options]
 */
async function compute(page, scores, options = {}) {
  for (const [i, score] of scores.entries()) {
    await page.$eval(`#txtInput${i + 1}`, (e) => { /** @type {HTMLInputElement} */ (e).value = ""; });
    if (score !== "") await page.type(`#txtInput${i + 1}`, score);
  }
  if (options.criterion !== undefined) await page.click(`input[name=RadioGroup1][value="${options.criterion}"]`);
  if (options.basis !== undefined) await page.click(`input[name=RadioGroup3][value="${options.basis}"]`);
  if (options.notes !== undefined) {
    await page.$eval("#memoComments", (e) => { /** @type {HTMLTextAreaElement} */ (e).value = ""; });
    if (options.notes !== "") await page.type("#memoComments", options.notes);
  }
  await page.click("#cmdCompute");
}

/**
 * The file Firefox saves when click() starts a download into folder: its
 * name and bytes. The folder is emptied first.
 * @param {string} folder
 * @param {() => Promise<unknown>} click
 */
async function save(folder, click) {
  for (const name of fs.readdirSync(folder)) fs.rmSync(path.join(folder, name), { force: true });
  await click();
  for (let waited = 0; waited < 10000; waited += 50) {
    const names = fs.readdirSync(folder);
    // Firefox writes into a .part file beside the download and renames it when done.
    const done = names.filter((name) => !name.endsWith(".part"));
    if (done.length === 1 && !names.some((name) => name.endsWith(".part"))) {
      return { name: done[0], bytes: fs.readFileSync(path.join(folder, done[0])) };
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download in ${folder}: ${fs.readdirSync(folder).join(", ")}`);
}

/**
 * A screenshot of the page, kept where KORVESSA_SCREENSHOTS names a folder.
 * @param {import("puppeteer-core").Page} page
 * @param {string} name
 */
async function screenshot(page, name) {
  const folder = process.env.KORVESSA_SCREENSHOTS;
  if (!folder) return;
  fs.mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: /** @type {`${string}.png`} */ (path.join(folder, `${name}.png`)) });
}

module.exports = {
  webDir: shared.webDir, pageUrl: shared.pageUrl, serve: shared.serve, golden: shared.golden, boxText: shared.boxText,
  firefoxForTests, openPage, messageBox, answer, focusedId, focusedSelection, shiftTab, valueOf, compute, save, screenshot,
};
