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

const { browser } = w.chromiumForTests();

// A 200% zoom halves the CSS pixels a window has: a 1366 x 768 window at
// 200% is 683 x 384 CSS pixels of two device pixels each.
/** @type {[string, { width: number, height: number }, number][]} */
const screens = [
  ["320", { width: 320, height: 640 }, 1],
  ["400", { width: 400, height: 800 }, 1],
  ["768", { width: 768, height: 1024 }, 1],
  ["1366", { width: 1366, height: 768 }, 1],
  ["1366 at 200%", { width: 683, height: 384 }, 2],
];

/**
 * What lies outside the page's width, or outside its window (the visible
 * controls a user must reach), and whether the page scrolls sideways.
 * @param {import("playwright-core").Page} page
 * @param {string} selector the controls to look at
 */
function overflow(page, selector) {
  return page.evaluate((s) => {
    const width = document.documentElement.clientWidth;
    const cut = Array.from(document.querySelectorAll(s))
      .filter((e) => e.getClientRects().length > 0)
      .filter((e) => {
        const r = e.getBoundingClientRect();
        return r.left < -0.5 || r.right > width + 0.5;
      })
      .map((e) => e.id || e.textContent?.trim().slice(0, 20));
    return { sideways: document.documentElement.scrollWidth > width, cut };
  }, selector);
}

/**
 * Whether the visible controls of a window come one below another (none
 * beside another that comes later) in the order given.
 * @param {import("playwright-core").Page} page
 * @param {string[]} ids
 */
function topsInOrder(page, ids) {
  return page.evaluate((list) => {
    const tops = list.map((id) => /** @type {HTMLElement} */ (document.getElementById(id)).getBoundingClientRect().top);
    return tops.every((top, i) => i === 0 || top >= tops[i - 1] - 0.5);
  }, ids);
}

const Controls = "button, input, textarea, select, fieldset, label, #memoResults, #DescripFld, .caption, legend, h1, h2, p, progress, svg";

/**
 * @param {import("playwright-core").Page} page
 * @param {string} name
 */
async function shot(page, name) {
  if (process.env.KORVESSA_WEB_SHOTS) await page.screenshot({ path: `${process.env.KORVESSA_WEB_SHOTS}/layout-${name.replace(/[^0-9a-z]+/gi, "-")}.png`, fullPage: true });
}

for (const [name, viewport, deviceScaleFactor] of screens) {
  test(`${name} px wide: every window whole, no sideways scrolling`, async () => {
    const context = await w.newContext(browser(), { viewport, deviceScaleFactor });
    const { page, errors } = await w.openPage(context);
    const narrow = viewport.width < 843;
    const design = await page.evaluate(() => document.getElementById("txtInput1")?.getBoundingClientRect().left);
    assert.equal(await page.evaluate(() => getComputedStyle(/** @type {HTMLElement} */ (document.getElementById("txtInput1"))).position),
      narrow ? "static" : "absolute");
    assert.ok(typeof design === "number");

    assert.deepEqual(await overflow(page, Controls), { sideways: false, cut: [] }, "worksheet");
    if (narrow) {
      assert.ok(await topsInOrder(page, ["txtInput1", "txtInput2", "txtInput3", "txtInput4", "RadioGroup1", "RadioGroup3",
        "memoComments", "cmdCompute", "DescripFld"]), "worksheet in the Tab order");
    }
    await shot(page, `${name}-worksheet`);

    await page.click("#cmdCompute");
    await w.messageBox(page);
    assert.deepEqual(await overflow(page, "#messageBox, #messageBox button, #messageText"), { sideways: false, cut: [] }, "message box");
    await shot(page, `${name}-message`);
    await w.answer(page);

    await w.compute(page, ["100", "95", "110", "87"]);
    await page.waitForSelector("#frmTemplateResults:not([hidden])");
    assert.deepEqual(await overflow(page, Controls), { sideways: false, cut: [] }, "results");
    const lines = await w.resultsLines(page);
    assert.equal(lines.unbroken, true, "the results' lines");
    if (narrow) {
      assert.equal(lines.scrollsSideways, true, "the results text scrolls sideways");
      assert.ok(await topsInOrder(page, ["memoResults", "cmdSaveOutput", "cmdReturn"]), "results in the Tab order");
    }
    await shot(page, `${name}-results`);

    await page.click("#mnuChart");
    await page.click("#mnuProfileChart");
    await page.waitForSelector("#chartWindow[open] svg");
    assert.deepEqual(await overflow(page, "#chartWindow, #chartWindow svg, #chartWindow button"), { sideways: false, cut: [] }, "chart");
    await page.locator("#chartWindow").scrollIntoViewIfNeeded();
    await shot(page, `${name}-chart`);
    await page.click("#cmdClose");

    if (await page.isVisible("#cmdBatch")) {
      await page.click("#cmdBatch");
      await page.waitForSelector("#batchSection:not([hidden]) button");
      assert.deepEqual(await overflow(page, `#batchSection, #batchSection *`), { sideways: false, cut: [] }, "batch section");
      await page.locator("#batchSection").scrollIntoViewIfNeeded();
      await shot(page, `${name}-batch`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
}
