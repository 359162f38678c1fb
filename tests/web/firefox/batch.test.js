// @ts-check
// Batch scoring in Firefox against korvessa-batch: the example file and
// generated cases, scored by Web Workers, give the command's bytes and
// messages, from the page's folder and from a local server.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const f = require("./support");
const { writeGeneratedCases, runToTheEnd, countStartedWorkers, writeMisnamedColumn, assertStoppedByHeader, assertLikeNativeRun,
  writeManyBadRows, changeFile, stoppedReason, texts } = require("../batch/batchSupport");

const repo = path.join(__dirname, "../../..");
const exampleCases = path.join(repo, "examples/cases.csv");

const { freshPage, downloads } = f.firefoxForTests();
/** @type {Awaited<ReturnType<typeof f.serve>>} */
let server;
/** @type {string} */
let generated;
/** @type {string} */
let scratch;
before(async () => {
  server = await f.serve();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-firefox-batch-"));
  generated = path.join(scratch, "generated.csv");
  writeGeneratedCases(generated, 3000, 41);
});
after(async () => {
  await server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

/**
 * The page with its batch section open, the Web Workers it starts counted
 * (window.korvessaWorkersStarted).
 * @param {string} url
 */
async function openBatch(url) {
  const opened = await freshPage(url, countStartedWorkers);
  const { page } = opened;
  if (await page.$eval("#batchSection", (e) => /** @type {HTMLElement} */ (e).hidden)) await page.click("#cmdBatch");
  await page.waitForSelector("#batchScore");
  return opened;
}

/**
 * Scores the file as a user does: chosen, the output and the workers set,
 * Score; then saves the results and the messages where there are some.
 * @param {import("puppeteer-core").Page} page
 * @param {{ file: string, output: "report" | "csv", workers: number }} run
 */
async function score(page, run) {
  const input = /** @type {import("puppeteer-core").ElementHandle<HTMLInputElement>} */ (await page.$("#batchFile"));
  await input.uploadFile(run.file);
  await page.click(`#batchOutput_${run.output}`);
  await page.$eval("#batchWorkers", (e, workers) => { /** @type {HTMLInputElement} */ (e).value = workers; }, String(run.workers));
  await runToTheEnd(page, () => page.click("#batchScore"));
  const listed = await page.$$eval("#batchMessages li", (items) => items.map((item) => item.textContent ?? ""));
  const saved = async (/** @type {string} */ button) =>
    (await page.$eval(button, (e) => /** @type {HTMLButtonElement} */ (e).disabled)) ? null : f.save(downloads, () => page.click(button));
  const status = await page.$eval("#batchStatus", (e) => e.textContent);
  return { results: await saved("#batchSaveResults"), messages: await saved("#batchSaveMessages"), listed, status };
}

/** @type {[string, () => string, string, "report" | "csv", string[], number][]} */
const runs = [
  ["the example file's report, from the page's folder", () => f.pageUrl(), exampleCases, "report", [], 2],
  ["the example file as CSV, from a local server", () => server.url, exampleCases, "csv", ["--csv"], 2],
  ["3,000 generated cases' report by three workers", () => f.pageUrl(), "generated", "report", [], 3],
];

for (const [what, url, fileName, output, args, workers] of runs) {
  test(`${what}: korvessa-batch's bytes and messages`, async () => {
    const file = fileName === "generated" ? generated : fileName;
    const { context, page, errors } = await openBatch(url());
    const run = await score(page, { file, output, workers });
    assertLikeNativeRun(run, file, args);
    assert.ok(await page.evaluate(() => /** @type {any} */ (window).korvessaWorkersStarted) >= 1, "scored in Web Workers");
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test("a run the file stops says why, in the status and first in the list; its messages are named after it", async () => {
  const file = writeMisnamedColumn(path.join(scratch, "misnamed.csv"));
  const { context, page, errors } = await openBatch(f.pageUrl());
  const run = await score(page, { file, output: "report", workers: 1 });
  assertStoppedByHeader(run, file);
  assert.deepEqual(errors, []);
  await context.close();
});

// Bad rows first (more of them than the page lists), then good ones; the
// file changes on disk while its good rows are scored, by one worker (Firefox
// would read the changed bytes: the workers find them changed).
test("a run stopped after more row messages than the page lists says why, in the status and first", async () => {
  const file = writeManyBadRows(path.join(scratch, "many-bad-rows.csv"), path.join(scratch, "good.csv"));
  const { context, page, errors } = await openBatch(f.pageUrl());
  const input = /** @type {import("puppeteer-core").ElementHandle<HTMLInputElement>} */ (await page.$("#batchFile"));
  await input.uploadFile(file);
  await page.$eval("#batchWorkers", (e) => { /** @type {HTMLInputElement} */ (e).value = "1"; });
  await runToTheEnd(page, async () => {
    await page.click("#batchScore");
    await page.waitForFunction(() => document.querySelectorAll("#batchMessages li").length >= 1000);
    changeFile(file);
  });
  const listed = await page.$$eval("#batchMessages li", (items) => items.map((item) => item.textContent ?? ""));
  const reason = stoppedReason(`korvessa-batch: cannot read many-bad-rows.csv: ${texts.FileUnreadableText}`);
  assert.equal(await page.$eval("#batchStatus", (e) => e.textContent), reason);
  assert.equal(listed[0], reason);
  assert.equal(listed.length, 1001);
  assert.equal(await page.$eval("#batchSaveResults", (e) => /** @type {HTMLButtonElement} */ (e).disabled), true, "nothing to save");
  assert.deepEqual(errors, []);
  await context.close();
});
