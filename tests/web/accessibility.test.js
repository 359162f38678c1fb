// @ts-check
// axe-core finds no violation on the worksheet, a message box, the results
// window and the profile chart; Chromium's accessibility tree, as a screen
// reader gets it, names and describes what a sighted user reads.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");

const axeSource = require.resolve("axe-core/axe.min.js");

const { browser, freshPage } = w.chromiumForTests();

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

/**
 * Chromium's accessibility tree of the page as it is: role, name and
 * description of each node that is not ignored.
 * @param {import("playwright-core").Page} page
 */
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Accessibility.enable");
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  await cdp.detach();
  return nodes.filter((node) => !node.ignored).map((node) => ({
    role: String(node.role?.value ?? ""),
    name: String(node.name?.value ?? ""),
    description: String(node.description?.value ?? ""),
  }));
}

/**
 * The one node of the tree with the role and name given.
 * @param {{ role: string, name: string, description: string }[]} tree
 * @param {string} role
 * @param {string} name
 */
function nodeOf(tree, role, name) {
  const found = tree.filter((node) => node.role === role && node.name === name);
  assert.equal(found.length, 1, `${role} "${name}" in ${JSON.stringify(tree.filter((n) => n.role === role))}`);
  return found[0];
}

test("the tree names the score fields, their ranges, the description, Clear Data and the chart", async () => {
  const { context, page, errors } = await freshPage();
  const worksheet = await accessibilityTree(page);
  const fields = [
    ["Verbal Comprehension Index score:", "45 to 155"],
    ["Perceptual Reasoning Index score:", "45 to 155"],
    ["Working Memory Index score:", "50 to 150"],
    ["Processing Speed Index score:", "50 to 150"],
  ];
  for (const [name, range] of fields) assert.equal(nodeOf(worksheet, "textbox", name).description, range);
  nodeOf(worksheet, "region", "Description");
  nodeOf(worksheet, "button", "Clear Data");
  assert.equal(await page.textContent("#btnclearData"), "Clear Data ");
  // The ranges are for screen readers: nothing new on screen.
  for (let i = 1; i <= 4; i += 1) assert.equal(await page.isVisible(`#txtInput${i}Range`), false);

  await w.compute(page, ["100", "95", "110", "87"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  await page.click("#mnuChart");
  await page.click("#mnuProfileChart");
  await page.waitForSelector("#chartWindow[open] svg");
  const chart = await accessibilityTree(page);
  const words = await page.textContent("#chartDesc");
  assert.ok(words);
  const lines = words.split("\n");
  assert.equal(lines[1], "5% cut-off score (75.33). Scores 85 to 115 shaded.");
  assert.equal(lines[2].split(", critical size ").length, 5, lines[2]);
  const dialog = nodeOf(chart, "dialog", "Profile chart: Korvessa.EXE: Analysis of WISC-IV Index Scores");
  const image = nodeOf(chart, "image", "Korvessa profile chart");
  // The tree keeps the text's words; its line breaks read as blanks.
  const spoken = words.replace(/\s+/g, " ").trim();
  assert.equal(dialog.description.replace(/\s+/g, " ").trim(), spoken);
  assert.equal(image.description.replace(/\s+/g, " ").trim(), spoken);
  assert.deepEqual(errors, []);
  await context.close();
});
