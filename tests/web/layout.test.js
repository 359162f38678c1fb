// @ts-check
// The page on screens of every width: the design's layout where the window
// is wide enough for it; in narrower ones (a phone, a tablet upright, a 200%
// zoom) the worksheet, the results, the chart, a message box and the batch
// section in one column, in the Tab order, nothing cut and no sideways
// scrolling, the results text's lines unbroken in a view that scrolls
// sideways itself. KORVESSA_WEB_SHOTS names a folder for screenshots.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");
const s = require("./screens");

const { browser } = w.chromiumForTests();

/**
 * @param {import("playwright-core").Page} page
 * @param {string} name
 */
async function shot(page, name) {
  if (process.env.KORVESSA_WEB_SHOTS) await page.screenshot({ path: `${process.env.KORVESSA_WEB_SHOTS}/layout-${name.replace(/[^0-9a-z]+/gi, "-")}.png`, fullPage: true });
}

for (const [name, viewport, deviceScaleFactor] of s.screens) {
  test(`${name} px wide: every window whole, no sideways scrolling`, async () => {
    const context = await w.newContext(browser(), { viewport, deviceScaleFactor });
    const { page, errors } = await w.openPage(context);
    const narrow = viewport.width < s.designWidth;
    const design = await page.evaluate(() => document.getElementById("txtInput1")?.getBoundingClientRect().left);
    assert.equal(await page.evaluate(() => getComputedStyle(/** @type {HTMLElement} */ (document.getElementById("txtInput1"))).position),
      narrow ? "static" : "absolute");
    assert.ok(typeof design === "number");

    assert.deepEqual(await page.evaluate(s.overflowOf, s.controls), { sideways: false, cut: [] }, "worksheet");
    if (narrow) {
      assert.ok(await page.evaluate(s.topsInOrder, ["txtInput1", "txtInput2", "txtInput3", "txtInput4", "RadioGroup1", "RadioGroup3",
        "memoComments", "cmdCompute", "DescripFld"]), "worksheet in the Tab order");
    }
    await shot(page, `${name}-worksheet`);

    await page.click("#cmdCompute");
    await w.messageBox(page);
    assert.deepEqual(await page.evaluate(s.overflowOf, "#messageBox, #messageBox button, #messageText"), { sideways: false, cut: [] }, "message box");
    await shot(page, `${name}-message`);
    await w.answer(page);

    await w.compute(page, ["100", "95", "110", "87"]);
    await page.waitForSelector("#frmTemplateResults:not([hidden])");
    assert.deepEqual(await page.evaluate(s.overflowOf, s.controls), { sideways: false, cut: [] }, "results");
    const lines = await page.evaluate(s.resultsLines);
    assert.equal(lines.unbroken, true, "the results' lines");
    if (narrow) {
      assert.equal(lines.scrollsSideways, true, "the results text scrolls sideways");
      assert.ok(await page.evaluate(s.topsInOrder, ["memoResults", "cmdSaveOutput", "cmdReturn"]), "results in the Tab order");
    }
    await shot(page, `${name}-results`);

    await page.click("#mnuChart");
    await page.click("#mnuProfileChart");
    await page.waitForSelector("#chartWindow[open] svg");
    assert.deepEqual(await page.evaluate(s.overflowOf, "#chartWindow, #chartWindow svg, #chartWindow button"), { sideways: false, cut: [] }, "chart");
    await page.locator("#chartWindow").scrollIntoViewIfNeeded();
    await shot(page, `${name}-chart`);
    await page.click("#cmdClose");

    if (await page.isVisible("#cmdBatch")) {
      await page.click("#cmdBatch");
      await page.waitForSelector("#batchSection:not([hidden]) button");
      assert.deepEqual(await page.evaluate(s.overflowOf, `#batchSection, #batchSection *`), { sideways: false, cut: [] }, "batch section");
      await page.locator("#batchSection").scrollIntoViewIfNeeded();
      await shot(page, `${name}-batch`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test("the same notes give the same report on a narrow screen as on a wide one", async () => {
  const notes = `${"word ".repeat(30)}end`;
  /** @param {{ width: number, height: number }} viewport */
  async function reportAt(viewport) {
    const context = await w.newContext(browser(), { viewport });
    const { page } = await w.openPage(context);
    await w.compute(page, ["100", "95", "110", "87"], { notes });
    await page.waitForSelector("#frmTemplateResults:not([hidden])");
    const text = await w.resultsText(page);
    await context.close();
    return text;
  }
  const wide = await reportAt({ width: 1366, height: 768 });
  assert.ok(wide.includes(" User's Notes:"), wide);
  for (const width of [320, 768]) assert.equal(await reportAt({ width, height: 800 }), wide, `${width} px wide`);
});

