// @ts-check
// Batch scoring in WebKit against korvessa-batch: the example file and
// generated cases, chosen as a user chooses them and scored by Web Workers,
// give the command's bytes and messages, from the page's folder (where
// WebKit's workers read no Blob, so the page reads the file for them) and
// from a local server.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const w = require("./support");
const { writeGeneratedCases, countStartedWorkers, watchRunEnd, writeMisnamedColumn, assertStoppedByHeader, assertLikeNativeRun } =
  require("../batch/batchSupport");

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
});
after(async () => {
  await server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

/**
 * Scores the file as a user does: the batch section opened, the file chosen,
 * the output and the workers set, Score; then saves the results and the
 * messages where there are some. The Web Workers started are counted.
 * @param {Awaited<ReturnType<typeof freshPage>>["page"]} page
 * @param {{ file: string, output: "report" | "csv", workers: number }} run
 */
async function score(page, run) {
  if (await page.evaluate("return document.getElementById('batchSection').hidden;")) await page.click("#cmdBatch");
  await page.waitFor("document.getElementById('batchScore')");
  await page.type("#batchFile", run.file);
  await page.click(`#batchOutput_${run.output}`);
  await page.evaluate(`document.getElementById("batchWorkers").value = "${run.workers}";
    (${countStartedWorkers})();
    (${watchRunEnd})();`);
  await page.click("#batchScore");
  await page.waitFor("window.korvessaRunOver", 60000);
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
];

for (const [what, tag, url, fileOf, output, args, workers] of runs) {
  test(`${what}: korvessa-batch's bytes and messages`, async () => {
    const file = fileOf();
    const { page, errors, close } = await freshPage(url());
    const run = await score(page, { file, output, workers });
    await w.screenshot(page, `webkit-${tag}-batch`);
    assertLikeNativeRun(run, file, args);
    assert.ok(await page.evaluate("return window.korvessaWorkersStarted;") >= 1, "scored in Web Workers");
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
