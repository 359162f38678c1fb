// @ts-check
// Batch scoring in the page against korvessa-batch: the same results bytes,
// the same messages (listed by row and saved) for the same options, from a
// chosen and from a dropped file, opened from the folder and served; Cancel
// stops a run and leaves nothing to save; the save-file picker's file gets
// the results as they are written, and is left alone when a run stops; what
// stops a run is said in the status and first in the list, after any number
// of row messages; a run's file stays while it runs, and what it saves is
// named after it.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const batch = require("./batchSupport.js");

const repo = path.join(__dirname, "../../..");
const exampleCases = path.join(repo, "examples/cases.csv");

const { browser } = batch.chromiumForTests();
/** @type {string} */
let scratch;
/** @type {{ url: string, close: () => Promise<void> }} */
let server;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-web-batch-"));
  server = await batch.serve();
});

after(async () => {
  await server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

/** @param {string} name @param {number} count @param {number} seed */
function generatedCases(name, count, seed) {
  return batch.writeGeneratedCases(path.join(scratch, name), count, seed);
}

/**
 * @param {{ outcome: any, messagesListed: string[], status: string | null }} run
 * @param {{ out: Buffer, err: Buffer, status: number | null }} expected
 * @param {string} what
 */
function assertSame(run, expected, what) {
  const { outcome, messagesListed } = run;
  const expectedMessages = expected.err.toString("utf8");
  const lines = expectedMessages.split("\n").filter((line) => line !== "");
  if (expected.status === 2) {
    assert.strictEqual(outcome.results, null, `${what}: nothing to save after a failed run`);
    // The command's last line is what stopped it: the page says it first.
    const reason = batch.stoppedReason(/** @type {string} */ (lines.pop()));
    assert.strictEqual(run.status, reason, `${what}: the status says what stopped the run`);
    lines.unshift(reason);
  } else {
    assert.ok(outcome.results, `${what}: results to save`);
    assert.ok(Buffer.compare(outcome.results, expected.out) === 0,
      `${what}: results differ from korvessa-batch's (${outcome.results.length} and ${expected.out.length} bytes)`);
  }
  assert.strictEqual(outcome.messages ? outcome.messages.toString("utf8") : "", expectedMessages, `${what}: saved messages`);
  assert.deepStrictEqual(messagesListed, lines.slice(0, batch.MessagesListed + (expected.status === 2 ? 1 : 0)), `${what}: messages listed`);
}

// Each option of the page as korvessa-batch takes it.
const optionSets = [
  { choices: {}, args: [] },
  { choices: { output: "csv" }, args: ["--csv"] },
  { choices: { decimalSeparator: "," }, args: ["--decimal-separator", ","] },
  { choices: { output: "csv", delimiter: "," }, args: ["--csv", "--delimiter", ","] },
  // The example uses commas: with semicolons its header names no column.
  { choices: { delimiter: ";" }, args: ["--delimiter", ";"] },
];

test("the example file gives korvessa-batch's bytes with every option", async () => {
  const context = await batch.newContext(browser());
  const page = await batch.openBatch(context);
  for (const { choices, args } of optionSets) {
    const run = await batch.score(page, { file: exampleCases, ...choices });
    assertSame(run, batch.nativeRun(exampleCases, args), `example ${args.join(" ")}`);
  }
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

// More messages than the page lists: the first are listed, all are saved.
test("generated cases give korvessa-batch's bytes, by any number of workers", async () => {
  const file = generatedCases("generated.csv", 10000, 29);
  const context = await batch.newContext(browser());
  const page = await batch.openBatch(context);
  for (const [choices, args] of [[{ workers: "3" }, []], [{ output: "csv", workers: "1" }, ["--csv"]],
    [{ output: "csv" }, ["--csv"]], [{ decimalSeparator: "," }, ["--decimal-separator", ","]]]) {
    const run = await batch.score(page, { file, ...choices });
    assertSame(run, batch.nativeRun(file, /** @type {string[]} */ (args)), `generated ${JSON.stringify(choices)}`);
    assert.strictEqual(run.messagesListed.length, batch.MessagesListed, "as many messages listed as the page lists");
  }
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test("a dropped file is scored as a chosen one", async () => {
  const file = generatedCases("dropped.csv", 200, 3);
  const context = await batch.newContext(browser());
  const page = await batch.openBatch(context);
  const run = await batch.score(page, { file, dropped: true, output: "csv" });
  assertSame(run, batch.nativeRun(file, ["--csv"]), "dropped");
  await context.close();
});

test("the served page scores with workers from its own origin", async () => {
  const file = generatedCases("served.csv", 500, 5);
  const context = await batch.newContext(browser());
  const page = await batch.openBatch(context, `${server.url}index.html`);
  const run = await batch.score(page, { file });
  assertSame(run, batch.nativeRun(file, []), "served");
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test("the save-file picker's file gets the results; a failed run leaves it alone", async () => {
  const file = generatedCases("picked.csv", 1500, 11);
  const context = await batch.newContext(browser(), { picker: true });
  const page = await batch.openBatch(context);
  await batch.score(page, { file, output: "csv", wait: true });
  const picked = await batch.pickedFile(page);
  assert.deepStrictEqual(picked.suggestedName, "picked-results.csv", "named after the file scored");
  assert.ok(picked.closed && !picked.aborted);
  assert.ok(picked.writes > 1, "written part by part");
  assert.ok(Buffer.compare(picked.bytes, batch.nativeRun(file, ["--csv"]).out) === 0, "picked file's bytes");

  const broken = path.join(scratch, "broken.csv");
  fs.writeFileSync(broken, "vc,pr,wm,ps,critrion\n100,100,100,100,1\n");
  await batch.score(page, { file: broken, wait: true });
  const second = await batch.pickedFile(page);
  assert.ok(second.aborted && !second.closed, "aborted, the chosen file untouched");
  assert.deepStrictEqual(await page.locator("#batchMessages li").allTextContents(),
    [batch.stoppedReason(batch.nativeRun(broken, []).err.toString("utf8").trimEnd())]);
  await context.close();
});

test("Cancel stops a run: nothing to save, and the page can score again", async () => {
  const file = generatedCases("long.csv", 40000, 13);
  const context = await batch.newContext(browser());
  const page = await batch.openBatch(context);
  await page.setInputFiles("#batchFile", file);
  await page.locator("#batchWorkers").fill("1");
  await page.click("#batchScore");
  await page.waitForFunction(() => /** @type {HTMLProgressElement} */ (document.getElementById("batchProgress")).value > 0);
  assert.ok(await page.locator("#batchCancel").evaluate((b) => b === document.activeElement), "Cancel has the focus");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !(/** @type {HTMLButtonElement} */ (document.getElementById("batchScore"))).disabled);
  assert.strictEqual(await page.textContent("#batchStatus"), batch.texts.CancelledText);
  assert.ok(await page.isDisabled("#batchSaveResults"));
  assert.strictEqual(await page.evaluate(() => /** @type {any} */ (window).korvessaBatchWorkers), 0, "workers ended");
  const small = await batch.score(page, { file: exampleCases });
  assertSame(small, batch.nativeRun(exampleCases, []), "after Cancel");
  await context.close();
});

test("a file changed after it was chosen stops the run with the core's message", async () => {
  const file = generatedCases("changing.csv", 100, 17);
  const context = await batch.newContext(browser());
  const page = await batch.openBatch(context);
  // Scored once, the file as it was chosen is known to the browser.
  await batch.score(page, { file, wait: true });
  batch.changeFile(file);
  await batch.runToTheEnd(page, () => page.click("#batchScore"));
  const reason = batch.stoppedReason(`korvessa-batch: cannot read changing.csv: ${batch.texts.FileUnreadableText}`);
  assert.deepStrictEqual(await page.locator("#batchMessages li").allTextContents(), [reason]);
  assert.strictEqual(await page.textContent("#batchStatus"), reason);
  assert.ok(await page.isDisabled("#batchSaveResults"), "nothing to save");
  await context.close();
});

// Bad rows first (more of them than the page lists), then good ones; the
// file changes while its good rows are scored, by one worker, so that the run
// stops after it has listed all the row messages it lists.
test("a run stopped after more row messages than the page lists says why, in the status and first", async () => {
  const file = batch.writeManyBadRows(path.join(scratch, "many-bad-rows.csv"), path.join(scratch, "good.csv"));
  const context = await batch.newContext(browser());
  const page = await batch.openBatch(context);
  await page.setInputFiles("#batchFile", file);
  await page.locator("#batchWorkers").fill("1");
  await batch.runToTheEnd(page, async () => {
    await page.click("#batchScore");
    await page.waitForFunction(() => document.querySelectorAll("#batchMessages li").length >= 1000);
    batch.changeFile(file);
  });
  const reason = batch.stoppedReason(`korvessa-batch: cannot read many-bad-rows.csv: ${batch.texts.FileUnreadableText}`);
  assert.strictEqual(await page.textContent("#batchStatus"), reason);
  assert.strictEqual(await page.getAttribute("#batchStatus", "role"), "status", "a live region");
  const listed = await page.locator("#batchMessages li").allTextContents();
  assert.strictEqual(listed[0], reason);
  assert.strictEqual(listed.length, batch.MessagesListed + 1);
  assert.match(listed[1], /^korvessa-batch: row 2 \(id P-bad\) skipped: /);
  assert.ok(await page.isDisabled("#batchSaveResults"), "nothing to save");
  // The saved messages are the command's: the row messages, then its last line.
  const messages = (await batch.saved(page, "#batchSaveMessages"))?.toString("utf8").split("\n") ?? [];
  assert.strictEqual(messages.filter((line) => line.includes("(id P-bad) skipped")).length, 1500);
  assert.strictEqual(messages[messages.length - 2], `korvessa-batch: cannot read many-bad-rows.csv: ${batch.texts.FileUnreadableText}`);
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test("while a run goes on its file stays; what it saves is named after it", async () => {
  const file = generatedCases("first.csv", 40000, 37);
  const other = generatedCases("second.csv", 20, 41);
  const context = await batch.newContext(browser());
  const page = await batch.openBatch(context);
  await page.setInputFiles("#batchFile", file);
  await page.locator("#batchWorkers").fill("1");
  /** @type {string[]} */
  const saying = [];
  await batch.runToTheEnd(page, async () => {
    await page.click("#batchScore");
    // Scoring (the status says so, and says nothing else till the end).
    await page.waitForFunction((scoring) => document.getElementById("batchStatus")?.textContent === scoring, batch.texts.ScoringText);
    assert.ok(await page.isDisabled("#batchFile"), "the field is disabled");
    // Dropped on the section while the first is scored.
    await page.evaluate(({ name, text }) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], name, { type: "text/csv" }));
      const zone = /** @type {HTMLElement} */ (document.getElementById("batchDrop"));
      zone.dispatchEvent(new DragEvent("dragover", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      zone.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, { name: "second.csv", text: fs.readFileSync(other, "utf8") });
    saying.push(/** @type {string} */ (await page.textContent("#batchStatus")));
  });
  assert.deepStrictEqual(saying, [batch.texts.FileLockedText]);
  assert.strictEqual(await page.evaluate(() => /** @type {HTMLInputElement} */ (document.getElementById("batchFile")).files?.[0]?.name), "first.csv");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#batchSaveResults")]);
  assert.strictEqual(download.suggestedFilename(), "first-results.txt");
  assert.ok(Buffer.compare(fs.readFileSync(/** @type {string} */ (await download.path())), batch.nativeRun(file, []).out) === 0,
    "the first file's results");
  const [messages] = await Promise.all([page.waitForEvent("download"), page.click("#batchSaveMessages")]);
  assert.strictEqual(messages.suggestedFilename(), "first-messages.txt");
  // Once the run has ended, another file may be chosen, and its results
  // carry its name.
  await batch.score(page, { file: other, output: "csv", wait: true });
  const [second] = await Promise.all([page.waitForEvent("download"), page.click("#batchSaveResults")]);
  assert.strictEqual(second.suggestedFilename(), "second-results.csv");
  assert.deepStrictEqual(page.errors, []);
  await context.close();
});

test("axe finds no violation in the section, before and after a run with messages", async () => {
  const file = generatedCases("accessible.csv", 300, 23);
  // axe is a script of the test's own, which the page's policy would refuse.
  const context = await batch.newContext(browser(), { bypassCSP: true });
  const page = await batch.openBatch(context);
  const violations = async () => {
    await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
    return page.evaluate(async () => {
      const result = await /** @type {any} */ (window).axe.run("#batchSection", { resultTypes: ["violations"] });
      return result.violations.map((/** @type {any} */ v) => `${v.id}: ${v.nodes.map((/** @type {any} */ n) => n.target.join(" ")).join(", ")}`);
    });
  };
  assert.deepStrictEqual(await violations(), [], "before a run");
  await batch.score(page, { file });
  assert.ok(await page.locator("#batchMessages li").count() > 0);
  assert.deepStrictEqual(await violations(), [], "after a run");
  await context.close();
});

// The worker's code as the page makes it into a Blob, with its core made to
// throw when it scores a part, as the WebAssembly does when it aborts.
function breakWorkersCore() {
  const RealBlob = window.Blob;
  window.Blob = class extends RealBlob {
    /** @param {BlobPart[]} [parts] @param {BlobPropertyBag} [options] */
    constructor(parts = [], options = undefined) {
      const worker = options && options.type === "text/javascript" && typeof parts[0] === "string";
      super(worker ? [String(parts[0]).replace("scorer.scorePart(", "((...args) => { throw new Error(\"the core broke\"); })(")] : parts, options);
    }
  };
}

test("a worker whose core throws stops the run and says so, rather than waiting for ever", async () => {
  const context = await batch.newContext(browser());
  await context.addInitScript(breakWorkersCore);
  const page = await batch.openBatch(context);
  await page.setInputFiles("#batchFile", exampleCases);
  await page.locator("#batchWorkers").fill("2");
  /** @type {NodeJS.Timeout | undefined} */
  let timer;
  const endless = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error("the run did not end")), 30000); });
  await Promise.race([batch.runToTheEnd(page, () => page.click("#batchScore")), endless]);
  clearTimeout(timer);
  const status = /** @type {string} */ (await page.textContent("#batchStatus"));
  assert.ok(status.startsWith(batch.texts.StoppedPrefix) && status.includes("the core broke"), status);
  assert.deepStrictEqual(await page.locator("#batchMessages li").allTextContents(), [status]);
  assert.ok(await page.isDisabled("#batchSaveResults"), "nothing to save");
  assert.strictEqual(await page.evaluate(() => /** @type {any} */ (window).korvessaBatchWorkers), 0, "workers ended");
  await context.close();
});
