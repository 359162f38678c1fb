// @ts-check
// Batch scoring in WebKit against korvessa-batch: the example file and
// generated cases, chosen as a user chooses them and scored by Web Workers,
// give the command's bytes and messages, from the page's folder (where
// WebKit's workers read no Blob, so the page reads the file's blocks for
// them) and from a local server.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const w = require("./support");
const { nativeRun, writeGeneratedCases, countStartedWorkers, watchRunEnd, writeMisnamedColumn, assertStoppedByHeader,
  assertLikeNativeRun, writeManyBadRows, changeFile, stoppedReason, texts, MessagesListed } = require("../batch/batchSupport");

const repo = path.join(__dirname, "../../..");
const exampleCases = path.join(repo, "examples/cases.csv");

const { freshPage } = w.webkitForTests();
/** @type {Awaited<ReturnType<typeof w.serve>>} */
let server;
/** @type {string} */
let scratch;
before(async () => {
  server = await w.serve();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-webkit-batch-"));
  writeGeneratedCases(path.join(scratch, "generated.csv"), 3000, 43);
  // Several of the blocks a file is read in (1 MiB).
  writeGeneratedCases(path.join(scratch, "blocks.csv"), 120000, 47);
});
after(async () => {
  await server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

/**
 * Run in the page: from then on the bytes of each message posted to a
 * worker are counted, as the browser copies them (a view's whole buffer);
 * window.korvessaMostPosted is the most one message carried.
 */
function countPostedBytes() {
  const w = /** @type {any} */ (window);
  w.korvessaMostPosted = 0;
  const post = Worker.prototype.postMessage;
  /** @param {unknown} value @param {Set<ArrayBufferLike>} seen */
  const bytesIn = (value, seen) => {
    if (value instanceof ArrayBuffer) seen.add(value);
    else if (ArrayBuffer.isView(value)) seen.add(value.buffer);
    else if (value && typeof value === "object" && !(value instanceof Blob)) for (const item of Object.values(value)) bytesIn(item, seen);
  };
  /** @this {Worker} @param {any} message @param {any} [transfer] */
  Worker.prototype.postMessage = function (message, transfer) {
    /** @type {Set<ArrayBufferLike>} */
    const seen = new Set();
    bytesIn(message, seen);
    let bytes = 0;
    for (const buffer of seen) bytes += buffer.byteLength;
    w.korvessaMostPosted = Math.max(w.korvessaMostPosted, bytes);
    return post.call(this, message, transfer);
  };
}

/**
 * Chooses the file and sets the output and the workers as a user does, the
 * batch section opened; the Web Workers started are counted from then on.
 * @param {Awaited<ReturnType<typeof freshPage>>["page"]} page
 * @param {{ file: string, output: "report" | "csv", workers: number }} run
 */
async function choose(page, run) {
  if (await page.evaluate("return document.getElementById('batchSection').hidden;")) await page.click("#cmdBatch");
  await page.waitFor("document.getElementById('batchScore')");
  await page.type("#batchFile", run.file);
  await page.click(`#batchOutput_${run.output}`);
  await page.evaluate(`document.getElementById("batchWorkers").value = "${run.workers}";
    (${countStartedWorkers})();`);
}

/**
 * Scores the file as a user does (choose(), then Score), then saves the
 * results and the messages where there are some. While: what to do once the
 * run has started.
 * @param {Awaited<ReturnType<typeof freshPage>>["page"]} page
 * @param {{ file: string, output: "report" | "csv", workers: number }} run
 * @param {() => Promise<unknown>} [meanwhile]
 */
async function score(page, run, meanwhile = async () => {}) {
  await choose(page, run);
  await page.evaluate(`(${watchRunEnd})();`);
  await page.click("#batchScore");
  await meanwhile();
  await page.waitFor("window.korvessaRunOver", 120000);
  /** @type {string[]} */
  const listed = await page.evaluate("return Array.from(document.querySelectorAll('#batchMessages li'), (item) => item.textContent);");
  const saved = async (/** @type {string} */ button) =>
    (await page.evaluate(`return document.querySelector("${button}").disabled;`)) ? null : w.save(page, button);
  /** @type {string} */
  const status = await page.evaluate("return document.getElementById('batchStatus').textContent;");
  return { results: await saved("#batchSaveResults"), messages: await saved("#batchSaveMessages"), listed, status };
}

/** @type {[string, string, () => string, () => string, "report" | "csv", string[], number][]} */
const runs = [
  ["the example file's report, from the page's folder", "folder", () => w.pageUrl(), () => exampleCases, "report", [], 2],
  ["the example file as CSV, from a local server", "server", () => server.url, () => exampleCases, "csv", ["--csv"], 2],
  ["3,000 generated cases' report by three workers, from the page's folder", "generated", () => w.pageUrl(),
    () => path.join(scratch, "generated.csv"), "report", [], 3],
  ["120,000 generated cases (several blocks) as CSV by three workers, from the page's folder", "blocks", () => w.pageUrl(),
    () => path.join(scratch, "blocks.csv"), "csv", ["--csv"], 3],
];

for (const [what, tag, url, fileOf, output, args, workers] of runs) {
  test(`${what}: korvessa-batch's bytes and messages`, async () => {
    const file = fileOf();
    const { page, errors, close } = await freshPage(url());
    await page.evaluate(`(${countPostedBytes})();`);
    const run = await score(page, { file, output, workers });
    await w.screenshot(page, `webkit-${tag}-batch`);
    assertLikeNativeRun(run, file, args);
    assert.ok(await page.evaluate("return window.korvessaWorkersStarted;") >= 1, "scored in Web Workers");
    // From the page's folder the page reads the blocks of the file for
    // WebKit's workers, which read no Blob there: a worker is never sent
    // more than the blocks its job is in (1 MiB each: the header's and the
    // two a job may span), however large the file. Served, the workers read
    // the File themselves.
    const most = await page.evaluate("return window.korvessaMostPosted;");
    assert.ok(most <= (tag === "server" ? 0 : 3 << 20), `a message of ${most} bytes to a worker, for a file of ${fs.statSync(file).size}`);
    assert.deepEqual(await errors(), []);
    await close();
  });
}

test("a run the file stops says why, in the status and first in the list; its messages are named after it", async () => {
  const file = writeMisnamedColumn(path.join(scratch, "misnamed.csv"));
  const { page, errors, close } = await freshPage(w.pageUrl());
  const run = await score(page, { file, output: "report", workers: 1 });
  assertStoppedByHeader(run, file);
  assert.deepEqual(await errors(), []);
  await close();
});

test("Cancel stops a run from the page's folder, and the page can score again", async () => {
  const { page, errors, close } = await freshPage(w.pageUrl());
  await choose(page, { file: path.join(scratch, "blocks.csv"), output: "report", workers: 1 });
  await page.click("#batchScore");
  await page.waitFor(`document.getElementById("batchStatus").textContent === ${JSON.stringify(texts.ScoringText)}
    && document.getElementById("batchProgress").value > 0`, 60000);
  await page.click("#batchCancel");
  await page.waitFor("!document.getElementById('batchScore').disabled");
  assert.equal(await page.evaluate("return document.getElementById('batchStatus').textContent;"), texts.CancelledText);
  assert.equal(await page.evaluate("return document.getElementById('batchSaveResults').disabled;"), true, "nothing to save");
  const again = await score(page, { file: exampleCases, output: "report", workers: 2 });
  assert.ok(again.results && Buffer.compare(again.results.bytes, nativeRun(exampleCases, []).out) === 0, "korvessa-batch's bytes after Cancel");
  assert.deepEqual(await errors(), []);
  await close();
});

// Bad rows first (more of them than the page lists), then good ones; the
// file changes on disk while its good rows are scored, by one worker, from
// the page's folder: the page reads the changed file's blocks no more.
test("a file changed while it is scored from the page's folder stops the run with the core's message", async () => {
  const file = writeManyBadRows(path.join(scratch, "many-bad-rows.csv"), path.join(scratch, "good.csv"));
  const { page, errors, close } = await freshPage(w.pageUrl());
  const run = await score(page, { file, output: "report", workers: 1 }, async () => {
    await page.waitFor("document.querySelectorAll('#batchMessages li').length >= 1000", 60000);
    changeFile(file);
  });
  const reason = stoppedReason(`korvessa-batch: cannot read many-bad-rows.csv: ${texts.FileUnreadableText}`);
  assert.equal(run.status, reason);
  assert.equal(run.listed[0], reason);
  assert.equal(run.listed.length, MessagesListed + 1);
  assert.equal(run.results, null, "nothing to save");
  assert.deepEqual(await errors(), []);
  await close();
});
