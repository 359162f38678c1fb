// @ts-check
// The results in Firefox: a series of Computes whose text, saved by Firefox
// as a download, is the golden reports byte for byte, and the results text's
// face and unbroken lines.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const f = require("./support");

const { freshPage, downloads } = f.firefoxForTests();

/** @param {import("puppeteer-core").Page} page */
const saveOutput = (page) => f.save(downloads, () => page.click("#cmdSaveOutput"));

test("a series of Computes saves the golden reports, each after its separator", async () => {
  const { context, page, errors } = await freshPage();
  await f.screenshot(page, "firefox-worksheet");
  await f.compute(page, ["126", "100", "100", "100"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.equal(await page.title(), "Results viewer: Korvessa.EXE: Analysis of WISC-IV Index Scores");
  assert.equal(await f.focusedId(page), "cmdReturn");
  await f.screenshot(page, "firefox-results");
  let saved = await saveOutput(page);
  assert.equal(saved.name, "results.txt");
  assert.equal(saved.bytes.toString("latin1"), f.golden("report_126_100_100_100_deviation.txt"));

  await page.click("#cmdReturn");
  assert.equal(await f.focusedId(page), "txtInput4");
  await f.compute(page, ["70", "85", "100", "115"], { basis: 0 });
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  saved = await saveOutput(page);
  assert.equal(saved.bytes.toString("latin1"),
    f.golden("report_126_100_100_100_deviation.txt") + f.golden("report_second_appended.txt"));

  await page.click("#cmdClearResults");
  await page.click("#cmdReturn");
  await f.compute(page, ["85", "100", "100", "100"], { criterion: 1, basis: 0, notes: "First line of notes\nsecond line" });
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.equal((await saveOutput(page)).bytes.toString("latin1"), f.golden("report_notes.txt"));

  await page.click("#cmdClearResults");
  await page.click("#cmdReturn");
  await f.compute(page, ["100", "100", "100", "100"], { criterion: 0, basis: 1, notes: "" });
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.equal((await saveOutput(page)).bytes.toString("latin1"), f.golden("report_100_100_100_100_criterion0.txt"));
  assert.deepEqual(errors, []);
  await context.close();
});

test("the results text keeps its lines unbroken, in a fixed-pitch face of 12 px", async () => {
  const { context, page } = await freshPage();
  await f.compute(page, ["100", "95", "110", "87"], { basis: 0 });
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  const style = await page.$eval("#memoResults", (e) => {
    const results = /** @type {HTMLTextAreaElement} */ (e);
    const computed = getComputedStyle(results);
    // A line longer than the box, unbroken, takes one line's height as a short one does.
    const report = results.value;
    results.value = `x\n${report}`;
    const shortLine = results.scrollHeight;
    results.value = `${"x".repeat(150)}\n${report}`;
    return { font: computed.fontFamily, size: computed.fontSize, whiteSpace: computed.whiteSpace, scrollWidth: results.scrollWidth,
      heights: [results.scrollHeight, shortLine] };
  });
  assert.equal(style.whiteSpace, "pre");
  assert.equal(style.size, "12px");
  assert.match(style.font, /Courier New/);
  // 150 characters of a 12 px fixed-pitch face, 7.2 px each, on one line.
  assert.ok(style.scrollWidth >= 150 * 7.2 - 1, String(style.scrollWidth));
  assert.equal(style.heights[0], style.heights[1]);
  await context.close();
});

test("the printer menu opens by F10; Print All prints the text, Print Selection without a selection warns", async () => {
  const { context, page, errors } = await freshPage();
  await f.compute(page, ["100", "95", "110", "87"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  const text = await f.valueOf(page, "#memoResults");
  await page.keyboard.press("F10");
  assert.equal(await f.focusedId(page), "File1");
  await page.keyboard.press("ArrowDown");
  assert.equal(await f.focusedId(page), "mnuPrint");
  await page.keyboard.press("Enter");
  assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).korvessaPrinted), [`${text}\n`]);

  // The caret in the first report's text.
  await page.$eval("#memoResults", (e) => {
    const range = document.createRange();
    range.setStart(/** @type {Node} */ (e.firstElementChild?.firstChild), 5);
    document.getSelection()?.removeAllRanges();
    document.getSelection()?.addRange(range);
  });
  await page.keyboard.press("F10");
  await page.keyboard.press("Enter");
  await page.keyboard.press("ArrowDown");
  assert.equal(await f.focusedId(page), "mnuPrintSelection");
  await page.keyboard.press("Enter");
  assert.deepEqual(await f.messageBox(page), { caption: "Warning", text: "You have not selected any text." });
  await f.answer(page);
  assert.equal(await page.evaluate(() => /** @type {any} */ (window).korvessaPrinted.length), 1);
  assert.deepEqual(errors, []);
  await context.close();
});
