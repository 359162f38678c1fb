// @ts-check
// In WebKit: the page in windows of every width (the design's layout where
// it fits, one column with nothing cut and no sideways scrolling where it
// does not), and after each Compute the new report in view from its first
// line, the caret at the text's end.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");
const s = require("../screens");

const { freshPage } = w.webkitForTests();

const resultsShown = "!document.getElementById('frmTemplateResults').hidden";

/**
 * What a function of ../screens.js returns in the page.
 * @param {{ evaluate(body: string, args?: unknown[]): Promise<any> }} page
 * @param {Function} check
 * @param {unknown[]} [args]
 */
const inPage = (page, check, args = []) => page.evaluate(`return (${check.toString()})(...arguments);`, args);

// The MiniBrowser's window, as wide as a screen, or its narrowest (about 450 px).
for (const [name, viewport] of s.screens.filter(([, , scale]) => scale === 1)) {
  test(`a window ${name} px wide, or the narrowest: every window whole, no sideways scrolling`, async () => {
    const { page, errors, close } = await freshPage();
    await page.send("POST", "/window/rect", { width: viewport.width, height: viewport.height });
    const width = await page.evaluate("return document.documentElement.clientWidth;");
    assert.deepEqual(await inPage(page, s.overflowOf, [s.controls]), { sideways: false, cut: [] }, `worksheet at ${width}`);
    if (width < s.designWidth) {
      assert.ok(await inPage(page, s.topsInOrder, [["txtInput1", "txtInput4", "RadioGroup1", "RadioGroup3", "memoComments", "cmdCompute", "DescripFld"]]));
    }
    await w.screenshot(page, `webkit-layout-${name}-worksheet`);
    await w.compute(page, ["100", "95", "110", "87"]);
    await page.waitFor(resultsShown);
    assert.deepEqual(await inPage(page, s.overflowOf, [s.controls]), { sideways: false, cut: [] }, `results at ${width}`);
    assert.equal((await inPage(page, s.resultsLines)).unbroken, true);
    await w.screenshot(page, `webkit-layout-${name}-results`);
    assert.deepEqual(await errors(), []);
    await close();
  });
}

test("after each Compute the new report is in view from its first line, the caret at the text's end", async () => {
  const { page, errors, close } = await freshPage();
  /** @type {number[]} */
  const starts = [];
  const cases = [["126", "100", "100", "100"], ["70", "85", "100", "115"], ["100", "95", "110", "87"]];
  const text = () => page.evaluate("return document.getElementById('memoResults').value;");
  for (const [i, scores] of cases.entries()) {
    const before = await text();
    if (i > 0) await page.click("#cmdReturn");
    await w.compute(page, scores);
    await page.waitFor(resultsShown);
    starts.push(s.reportFirstLine(before, await text(), 0));
    const seen = await inPage(page, s.viewLines);
    assert.equal(seen.top, starts[i], `Compute ${i + 1}`);
    assert.equal(seen.caret, seen.last, `Compute ${i + 1}`);
    assert.equal(await w.focusedId(page), "cmdReturn");
  }
  assert.ok(starts[2] > starts[1] && starts[1] > starts[0]);
  assert.deepEqual(await errors(), []);
  await close();
});
