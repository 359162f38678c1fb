// @ts-check
// The results text as a user edits it: the same keys give the same text and
// selection as a textarea holding the same text; after each Compute the new
// report is in view from its first line, the caret at the text's end.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");

const { freshPage } = w.chromiumForTests();

/**
 * A textarea beside the results text, as wide and high, in the same font,
 * holding the same text.
 * @param {import("playwright-core").Page} page
 */
function addTextarea(page) {
  return page.evaluate(() => {
    const results = /** @type {HTMLElement} */ (document.getElementById("memoResults"));
    const area = document.createElement("textarea");
    area.id = "sameText";
    area.wrap = "off";
    const style = getComputedStyle(results);
    for (const name of ["font-family", "font-size", "line-height", "padding", "border", "width", "height", "white-space", "box-sizing"]) {
      area.style.setProperty(name, style.getPropertyValue(name));
    }
    area.value = /** @type {HTMLTextAreaElement} */ (/** @type {unknown} */ (results)).value;
    document.body.prepend(area);
  });
}

/**
 * The text and the selection of a field after the keys, from the start of
 * its text.
 * @param {import("playwright-core").Page} page
 * @param {string} selector
 * @param {(string | { type: string })[]} keys
 */
async function afterKeys(page, selector, keys) {
  await page.focus(selector);
  await page.keyboard.press("Control+Home");
  for (const key of keys) {
    if (typeof key === "string") await page.keyboard.press(key);
    else await page.keyboard.type(key.type);
  }
  return page.evaluate((s) => {
    const field = /** @type {HTMLTextAreaElement} */ (document.querySelector(s));
    const focused = document.activeElement === field ? "" : document.activeElement?.id;
    return { text: field.value, start: field.selectionStart, end: field.selectionEnd, focused };
  }, selector);
}

/** @param {string} key @param {number} times */
const repeat = (key, times) => Array.from({ length: times }, () => key);

// Keys from the start of a text of two reports, whose second begins on line
// `second` (the line after the first's last).
/** @type {[string, (second: number) => (string | { type: string })[]][]} */
const editing = [
  ["typing at the end of a line", () => [...repeat("ArrowDown", 3), "End", { type: "X y" }]],
  ["Enter and typing at the text's end", () => ["Control+End", { type: "Seen" }, "Enter", { type: "again" }]],
  ["Backspace at the text's end", () => ["Control+End", "Backspace", "Backspace", { type: "Z" }]],
  ["Backspace at the second report's first line", (second) => [...repeat("ArrowDown", second), "Home", "Backspace", "Backspace"]],
  ["Delete at the end of the first report's last line", (second) => [...repeat("ArrowDown", second - 1), "End", "Delete", "Delete"]],
  ["a selection across both reports deleted", (second) => [...repeat("ArrowDown", second - 2), "ArrowRight", ...repeat("Shift+ArrowDown", 4), "Delete"]],
  ["a selection replaced by typing", () => ["ArrowDown", ...repeat("Shift+ArrowRight", 30), "Shift+ArrowDown", { type: "new" }]],
  ["Enter at the text's start", () => ["Enter", "Enter", { type: "a" }]],
  ["Ctrl+A and typing", () => ["Control+a", { type: "x" }, "Enter", { type: "y" }]],
  ["Ctrl+A and Delete", () => ["Control+a", "Delete"]],
  ["Ctrl+Shift+End and typing", () => [...repeat("ArrowDown", 5), "End", "Control+Shift+End", { type: "z" }]],
  ["a word deleted", () => [...repeat("ArrowDown", 2), "End", "Control+Backspace"]],
  ["typing undone", () => [...repeat("ArrowDown", 2), { type: "abc" }, "Control+z"]],
  ["Page Down, End and typing", () => ["PageDown", "End", { type: "!" }]],
  ["Tab leaves the text", () => ["ArrowDown", "Tab"]],
];

for (const [name, keys] of editing) {
  test(`the results text as a textarea: ${name}`, async () => {
    const { context, page } = await freshPage();
    await w.compute(page, ["126", "100", "100", "100"]);
    await page.click("#cmdReturn");
    await w.compute(page, ["70", "85", "100", "115"]);
    await addTextarea(page);
    const second = (await w.resultsText(page)).indexOf("\n---") + 1;
    const line = (await w.resultsText(page)).slice(0, second).split("\n").length - 1;
    const expected = await afterKeys(page, "#sameText", keys(line));
    const seen = await afterKeys(page, "#memoResults", keys(line));
    assert.deepEqual(seen, { ...expected, focused: expected.focused === "" ? "" : "cmdSaveOutput" });
    await context.close();
  });
}

/**
 * The line at the top of the results text's view, by its number in the
 * text, and the line of the caret.
 * @param {import("playwright-core").Page} page
 */
function lines(page) {
  return page.evaluate(() => {
    const results = /** @type {HTMLTextAreaElement} */ (/** @type {unknown} */ (document.getElementById("memoResults")));
    const box = results.getBoundingClientRect();
    const style = getComputedStyle(results);
    const x = box.left + results.clientLeft + parseFloat(style.paddingLeft) + 1;
    const y = box.top + results.clientTop + parseFloat(style.paddingTop) + 2;
    const doc = /** @type {any} */ (document);
    /** @type {{ node: Node, offset: number }} */
    let point;
    if (doc.caretPositionFromPoint) {
      const at = doc.caretPositionFromPoint(x, y);
      point = { node: at.offsetNode, offset: at.offset };
    } else {
      const at = doc.caretRangeFromPoint(x, y);
      point = { node: at.startContainer, offset: at.startOffset };
    }
    const range = document.createRange();
    range.setStart(point.node, point.offset);
    const lineOf = (/** @type {number} */ offset) => results.value.slice(0, offset).split("\n").length - 1;
    // The caret, then the place at the top read as the text's selection:
    // the text focused, its caret kept and put back afterwards.
    const caret = lineOf(results.selectionStart);
    const focused = /** @type {HTMLElement | null} */ (document.activeElement);
    results.focus();
    const selection = /** @type {Selection} */ (document.getSelection());
    const kept = selection.getRangeAt(0).cloneRange();
    selection.removeAllRanges();
    selection.addRange(range);
    const top = lineOf(results.selectionStart);
    selection.removeAllRanges();
    selection.addRange(kept);
    focused?.focus();
    return { top, caret, last: results.value.split("\n").length - 1 };
  });
}

test("after each Compute the new report is in view from its first line, the caret at the text's end", async () => {
  const { context, page, errors } = await freshPage();
  /** @type {number[]} */
  const starts = [];
  const cases = [["126", "100", "100", "100"], ["70", "85", "100", "115"], ["100", "95", "110", "87"]];
  for (const [i, scores] of cases.entries()) {
    const before = await w.resultsText(page);
    if (i === 2) {
      // The user scrolled back to the top and typed there.
      await page.focus("#memoResults");
      await page.keyboard.press("Control+Home");
      await page.keyboard.type("Seen on 2 January ");
      await page.click("#cmdReturn");
    } else if (i > 0) {
      await page.click("#cmdReturn");
    }
    const typed = i === 2 ? "Seen on 2 January ".length : 0;
    await w.compute(page, scores);
    await page.waitForSelector("#frmTemplateResults:not([hidden])");
    const text = await w.resultsText(page);
    // The report's first line: the line after the separator's rule, if any.
    const added = text.slice(before.length + typed);
    const rule = added.indexOf("---");
    const first = before.length + typed + (rule < 0 ? 0 : added.indexOf("\n", added.indexOf("\n", rule) + 1) + 1);
    starts.push(text.slice(0, first).split("\n").length - 1);
    const seen = await lines(page);
    assert.equal(seen.top, starts[i], `Compute ${i + 1}`);
    assert.equal(seen.caret, seen.last, `Compute ${i + 1}`);
    assert.equal(await w.focusedId(page), "cmdReturn");
  }
  assert.ok(starts[2] > starts[1] && starts[1] > starts[0]);
  // Tab back into the text: the caret is still at its end.
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Shift+Tab");
  assert.equal(await w.focusedId(page), "memoResults");
  await page.keyboard.type("end");
  assert.ok((await w.resultsText(page)).endsWith("\nend"));
  assert.deepEqual(errors, []);
  await context.close();
});
