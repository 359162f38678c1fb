// @ts-check
// What the batch page's tests and benchmark share, beyond what ../support.js
// gives every page test (Chromium, the built page from its folder or from a
// local server): the batch section driven as a user drives it, and what it
// saved.
"use strict";

const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const { launch, serve, chromiumForTests, webDir, pageUrl: pageUrlOf } = require("../support");

const repo = path.join(__dirname, "../../..");
const pageUrl = pageUrlOf();
// The messages the page lists (all of them are saved).
const MessagesListed = 1000;

// The section's texts, as the core has them.
/** @type {Record<string, string>} */
const texts = {};
for (const [, name, text] of fs.readFileSync(path.join(repo, "src/core/layout/BatchPageTexts.h"), "utf8")
  .matchAll(/const char\* (\w+) =\s*"((?:[^"\\]|\\.)*)"/g)) texts[name] = JSON.parse(`"${text}"`);

/** korvessa-batch as the build made it: KORVESSA_BATCH, or build/ beside the sources. */
function nativeCommand() {
  const command = process.env.KORVESSA_BATCH || path.join(repo, "build/src/batch/korvessa-batch");
  if (!fs.existsSync(command)) throw new Error(`no korvessa-batch at ${command} (set KORVESSA_BATCH)`);
  return command;
}

/**
 * What korvessa-batch gives for the file with these options, in the C
 * locale: its standard output, standard error and exit status.
 * @param {string} file @param {string[]} args
 */
function nativeRun(file, args) {
  const run = spawnSync(nativeCommand(), [...args, file], { maxBuffer: 1 << 30, env: { ...process.env, LC_ALL: "C" } });
  return { out: run.stdout, err: run.stderr, status: run.status };
}

/**
 * count generated cases (tests/windows/generate_cases.sh with seed) written
 * to file, which it returns.
 * @param {string} file @param {number} count @param {number} seed
 */
function writeGeneratedCases(file, count, seed) {
  const text = execFileSync("bash", [path.join(repo, "tests/windows/generate_cases.sh"), String(count), String(seed)], { maxBuffer: 1 << 30 });
  fs.writeFileSync(file, text);
  return file;
}

/**
 * What the page says of a run that the command's last line says stopped:
 * the line's message in the page's words.
 * @param {string} line
 */
function stoppedReason(line) {
  return `${texts.StoppedPrefix}${line.replace(/^korvessa-batch: /, "")}`;
}

/**
 * 1,500 bad rows (more messages than the page lists), then 120,000
 * generated cases (written to goodFile first; more than a worker keeps of a
 * file, 3 MiB), in file, which it returns.
 * @param {string} file @param {string} goodFile
 */
function writeManyBadRows(file, goodFile) {
  const [header, ...good] = fs.readFileSync(writeGeneratedCases(goodFile, 120000, 31), "utf8").split("\n");
  fs.writeFileSync(file, [header, ...Array(1500).fill("P-bad,100,abc,100,100,,,"), ...good].join("\n"));
  return file;
}

/**
 * The file changed as another program changes it: a byte near its end, a
 * later modification time.
 * @param {string} file
 */
function changeFile(file) {
  const at = Math.max(0, fs.statSync(file).size - 10);
  const fd = fs.openSync(file, "r+");
  const byte = Buffer.alloc(1);
  fs.readSync(fd, byte, 0, 1, at);
  fs.writeSync(fd, Buffer.from([byte[0] === 0x39 ? 0x38 : 0x39]), 0, 1, at);
  fs.closeSync(fd);
  const future = new Date(Date.now() + 5000);
  fs.utimesSync(file, future, future);
}

/**
 * A file whose header stops the run: a column named like one of ours but
 * for a letter.
 * @param {string} file
 */
function writeMisnamedColumn(file) {
  fs.writeFileSync(file, "vc,pr,wm,ps,critrion\n100,100,100,100,1\n");
  return file;
}

/**
 * Checks what the page showed and saved of a run of writeMisnamedColumn's
 * file: the reason in the status and as the only item listed, no results,
 * the command's messages saved under the file's name.
 * @param {{ status: string | null, listed: string[], results: unknown, messages: { name: string, bytes: Buffer } | null }} run
 * @param {string} file
 */
function assertStoppedByHeader(run, file) {
  const expected = nativeRun(file, []).err.toString("utf8");
  const reason = stoppedReason(expected.trimEnd());
  assert.equal(run.status, reason);
  assert.deepEqual(run.listed, [reason]);
  assert.equal(run.results, null, "nothing to save");
  assert.equal(run.messages?.name, `${path.basename(file, ".csv")}-messages.txt`);
  assert.equal(run.messages?.bytes.toString("utf8"), expected, "the command's messages");
}

/**
 * Checks a run of the file in Firefox or WebKit against korvessa-batch's
 * with args: the results saved are its standard output, the messages saved
 * (under the file's name) its standard error, and the first MessagesListed
 * of them are listed.
 * @param {{ listed: string[], results: { bytes: Buffer } | null, messages: { name: string, bytes: Buffer } | null }} run
 * @param {string} file @param {string[]} args
 */
function assertLikeNativeRun(run, file, args) {
  const expected = nativeRun(file, args);
  const messages = expected.err.toString("utf8");
  assert.ok(run.results, "results to save");
  assert.ok(Buffer.compare(run.results.bytes, expected.out) === 0,
    `results differ from korvessa-batch's (${run.results.bytes.length} and ${expected.out.length} bytes)`);
  assert.equal(run.messages ? run.messages.bytes.toString("utf8") : "", messages);
  // Named after the file scored.
  const messagesName = `${path.basename(file, ".csv")}-messages.txt`;
  assert.equal(run.messages ? run.messages.name : messagesName, messagesName);
  assert.deepEqual(run.listed, messages.split("\n").filter((line) => line !== "").slice(0, MessagesListed));
}

/**
 * Run in the page before a run: the Web Workers it starts from then on are
 * counted (window.korvessaWorkersStarted). A function, for the drivers that
 * take one, and its text, for WebDriver's scripts.
 */
function countStartedWorkers() {
  const w = /** @type {any} */ (window);
  w.korvessaWorkersStarted = 0;
  const RealWorker = w.Worker;
  w.Worker = class extends RealWorker {
    /** @param {any[]} args */
    constructor(...args) {
      super(...args);
      w.korvessaWorkersStarted += 1;
    }
  };
}

/**
 * A context in which the page saves through downloads or, with picker, into
 * a save-file picker's file kept in the page (window.korvessaPicked; with
 * picker "count", only its size is kept, as a file on disk would hold it);
 * live workers are counted (window.korvessaBatchWorkers).
 * @param {import("playwright-core").Browser} browser
 * @param {{ picker?: boolean | "count", bypassCSP?: boolean }} [options]
 */
async function newContext(browser, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, locale: "en-US", bypassCSP: Boolean(options.bypassCSP) });
  await context.addInitScript((picker) => {
    const w = /** @type {any} */ (window);
    delete w.showSaveFilePicker;
    if (picker) {
      w.showSaveFilePicker = async (/** @type {any} */ options) => {
        const picked = { suggestedName: options.suggestedName, chunks: /** @type {Blob[]} */ ([]), size: 0, writes: 0, closed: false, aborted: false };
        w.korvessaPicked = picked;
        return {
          createWritable: async () => ({
            write: async (/** @type {Blob | Uint8Array} */ data) => {
              const blob = data instanceof Blob ? data : new Blob([/** @type {Uint8Array<ArrayBuffer>} */ (data)]);
              if (picker !== "count") picked.chunks.push(blob);
              picked.size += blob.size;
              picked.writes += 1;
            },
            close: async () => { picked.closed = true; },
            abort: async () => { picked.aborted = true; },
          }),
        };
      };
    }
    w.korvessaBatchWorkers = 0;
    const RealWorker = w.Worker;
    w.Worker = class extends RealWorker {
      /** @param {any[]} args */
      constructor(...args) {
        super(...args);
        w.korvessaBatchWorkers += 1;
      }
      terminate() {
        w.korvessaBatchWorkers -= 1;
        super.terminate();
      }
    };
  }, options.picker || false);
  return context;
}

/**
 * The page with its batch section open; page errors are kept in errors.
 * @param {import("playwright-core").BrowserContext} context
 * @param {string} [url]
 */
async function openBatch(context, url = pageUrl) {
  const page = /** @type {import("playwright-core").Page & { errors: string[] }} */ (await context.newPage());
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  page.on("console", (message) => { if (message.type() === "error") page.errors.push(message.text()); });
  await page.goto(url);
  // The button opens the section once the page is ready.
  await page.waitForSelector("html[data-ready=true]");
  const opener = page.locator("#cmdBatch");
  if (await opener.count() > 0 && await page.locator("#batchSection").isHidden()) await opener.click();
  await page.waitForSelector("#batchScore");
  return page;
}

/**
 * Scores a file as a user does: chosen (or dropped), the options set, Score;
 * then saves the results and the messages where there are some.
 * @param {import("playwright-core").Page} page
 * @param {{ file: string, dropped?: boolean, output?: string, delimiter?: string, decimalSeparator?: string, workers?: string, wait?: boolean }} run
 */
async function score(page, run) {
  if (run.dropped) {
    await page.evaluate(({ name, data }) => {
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], name, { type: "text/csv" }));
      const zone = /** @type {HTMLElement} */ (document.getElementById("batchDrop"));
      zone.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      zone.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, { name: path.basename(run.file), data: fs.readFileSync(run.file).toString("base64") });
  } else {
    await page.setInputFiles("#batchFile", run.file);
  }
  await page.check(`#batchOutput_${run.output || "report"}`);
  await page.selectOption("#batchDelimiter", run.delimiter || "");
  await page.selectOption("#batchDecimalSeparator", run.decimalSeparator || ".");
  await page.locator("#batchWorkers").fill(run.workers || String(await page.evaluate(() => navigator.hardwareConcurrency)));
  await runToTheEnd(page, () => page.click("#batchScore"));
  const messagesListed = await page.locator("#batchMessages li").allTextContents();
  const status = await page.textContent("#batchStatus");
  if (run.wait) return { outcome: { results: null, messages: null }, messagesListed, status };
  return { outcome: { results: await saved(page, "#batchSaveResults"), messages: await saved(page, "#batchSaveMessages") }, messagesListed, status };
}

/**
 * Run in the page before a run: window.korvessaRunEnded, a promise, is
 * settled and window.korvessaRunOver true once the run has ended (the
 * section is busy while it runs). A function, for the drivers that take
 * one, and its text, for WebDriver's scripts (which poll the flag).
 */
function watchRunEnd() {
  const w = /** @type {any} */ (window);
  const section = /** @type {HTMLElement} */ (document.getElementById("batchSection"));
  w.korvessaRunOver = false;
  w.korvessaRunEnded = new Promise((resolve) => {
    let busy = false;
    new MutationObserver((_, observer) => {
      if (section.getAttribute("aria-busy") === "true") {
        busy = true;
      } else if (busy) {
        observer.disconnect();
        w.korvessaRunOver = true;
        resolve(null);
      }
    }).observe(section, { attributes: true, attributeFilter: ["aria-busy"] });
  });
}

/**
 * Starts a run with start() and waits until it has ended. page:
 * Playwright's or Puppeteer's.
 * @param {{ evaluate(fn: () => unknown): Promise<unknown> }} page @param {() => Promise<unknown>} start
 */
async function runToTheEnd(page, start) {
  await page.evaluate(watchRunEnd);
  await start();
  await page.evaluate(() => /** @type {any} */ (window).korvessaRunEnded);
}

/**
 * What the button saves, or null when it is disabled.
 * @param {import("playwright-core").Page} page @param {string} button
 */
async function saved(page, button) {
  if (await page.isDisabled(button)) return null;
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(button)]);
  const file = await download.path();
  return fs.readFileSync(/** @type {string} */ (file));
}

/**
 * The save-file picker's last file as the page left it.
 * @param {import("playwright-core").Page} page
 */
async function pickedFile(page) {
  const picked = await page.evaluate(async () => {
    const p = /** @type {any} */ (window).korvessaPicked;
    const bytes = new Uint8Array(await new Blob(p.chunks).arrayBuffer());
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { suggestedName: p.suggestedName, writes: p.writes, closed: p.closed, aborted: p.aborted, data: btoa(binary) };
  });
  return { ...picked, bytes: Buffer.from(picked.data, "base64") };
}

module.exports = { launch, serve, chromiumForTests, newContext, openBatch, score, watchRunEnd, runToTheEnd, saved, pickedFile, nativeCommand, nativeRun, writeGeneratedCases, countStartedWorkers, stoppedReason, writeMisnamedColumn, assertStoppedByHeader, assertLikeNativeRun, writeManyBadRows, changeFile, texts, webDir, pageUrl, MessagesListed };
