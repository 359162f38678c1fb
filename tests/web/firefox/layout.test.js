// @ts-check
// In Firefox: the page on screens of every width (the design's layout where
// it fits, one column with nothing cut and no sideways scrolling where it
// does not), the results text edited as a textarea is, and after each
// Compute the new report in view from its first line.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const f = require("./support");
const s = require("../screens");

const { freshPage } = f.firefoxForTests();

for (const [name, viewport, deviceScaleFactor] of s.screens) {
  test(`${name} px wide: every window whole, no sideways scrolling`, async () => {
    const { context, page, errors } = await freshPage();
    await page.setViewport({ ...viewport, deviceScaleFactor });
    const narrow = viewport.width < s.designWidth;
    assert.deepEqual(await page.evaluate(s.overflowOf, s.controls), { sideways: false, cut: [] }, "worksheet");
    if (narrow) {
      assert.ok(await page.evaluate(s.topsInOrder, ["txtInput1", "txtInput4", "RadioGroup1", "RadioGroup3", "memoComments", "cmdCompute", "DescripFld"]));
    }
    await f.screenshot(page, `firefox-layout-${name.replace(/[^0-9]+/g, "-")}-worksheet`);
    await f.compute(page, ["100", "95", "110", "87"]);
    await page.waitForSelector("#frmTemplateResults:not([hidden])");
    assert.deepEqual(await page.evaluate(s.overflowOf, s.controls), { sideways: false, cut: [] }, "results");
    const lines = await page.evaluate(s.resultsLines);
    assert.equal(lines.unbroken, true);
    if (narrow) assert.equal(lines.scrollsSideways, true);
    await f.screenshot(page, `firefox-layout-${name.replace(/[^0-9]+/g, "-")}-results`);
    await page.click("#mnuChart");
    await page.click("#mnuProfileChart");
    await page.waitForSelector("#chartWindow[open] svg");
    assert.deepEqual(await page.evaluate(s.overflowOf, "#chartWindow, #chartWindow svg, #chartWindow button"), { sideways: false, cut: [] }, "chart");
    await page.click("#cmdClose");
    await page.click("#cmdExit");
    await f.messageBox(page);
    assert.deepEqual(await page.evaluate(s.overflowOf, "#messageBox, #messageBox button"), { sideways: false, cut: [] }, "message box");
    await f.answer(page, "No");
    assert.deepEqual(errors, []);
    await context.close();
  });
}

for (const [name, keys] of s.editing) {
  test(`the results text as a textarea: ${name}`, async () => {
    const { context, page } = await freshPage();
    await s.assertEditedAsTextarea(page, keys, async (scores) => {
      await f.compute(page, scores);
      await page.waitForSelector("#frmTemplateResults:not([hidden])");
    });
    await context.close();
  });
}

test("after each Compute the new report is in view from its first line, the caret at the text's end", async () => {
  const { context, page, errors } = await freshPage();
  /** @type {number[]} */
  const starts = [];
  const cases = [["126", "100", "100", "100"], ["70", "85", "100", "115"], ["100", "95", "110", "87"]];
  for (const [i, scores] of cases.entries()) {
    const before = await f.valueOf(page, "#memoResults");
    if (i > 0) await page.click("#cmdReturn");
    await f.compute(page, scores);
    await page.waitForSelector("#frmTemplateResults:not([hidden])");
    starts.push(s.reportFirstLine(before, await f.valueOf(page, "#memoResults"), 0));
    const seen = await page.evaluate(s.viewLines);
    assert.equal(seen.top, starts[i], `Compute ${i + 1}`);
    assert.equal(seen.caret, seen.last, `Compute ${i + 1}`);
    assert.equal(await f.focusedId(page), "cmdReturn");
  }
  assert.ok(starts[2] > starts[1] && starts[1] > starts[0]);
  assert.deepEqual(errors, []);
  await context.close();
});
