// @ts-check
// axe-core finds no violation on the worksheet, a message box, the results
// window and the profile chart.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");

const axeSource = require.resolve("axe-core/axe.min.js");

const { browser } = w.chromiumForTests();

/**
 * The violations axe finds on the page as it is.
 * @param {import("playwright-core").Page} page
 */
async function violations(page) {
  await page.addScriptTag({ path: axeSource });
  const found = await page.evaluate(async () => {
    const axe = /** @type {any} */ (window).axe;
    const result = await axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((/** @type {any} */ v) => `${v.id}: ${v.nodes.map((/** @type {any} */ n) => n.target.join(" ")).join(", ")}`);
  });
  return found;
}

test("no violation on the worksheet, a message, the results and the chart", async () => {
  // axe is injected as a script of the test's own, which the page's policy
  // would refuse.
  const context = await w.newContext(browser(), { bypassCSP: true });
  const { page } = await w.openPage(context);
  assert.deepEqual(await violations(page), [], "worksheet");

  await page.click("#cmdCompute");
  await w.messageBox(page);
  assert.deepEqual(await violations(page), [], "message box");
  await w.answer(page);

  await w.compute(page, ["100", "95", "110", "87"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.deepEqual(await violations(page), [], "results");

  await page.click("#mnuChart");
  await page.click("#mnuProfileChart");
  await page.waitForSelector("#chartWindow[open] svg");
  assert.deepEqual(await violations(page), [], "chart");
  await context.close();
});
