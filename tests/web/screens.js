// @ts-check
// What the tests of the page's layout on every screen and of its results
// text share in every browser: the screens, the keys of a session's editing
// and the check of what they do, and functions run in the page
// (page.evaluate) that look at what it shows.
"use strict";

const assert = require("node:assert/strict");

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

// The narrowest window with the design's layout.
const designWidth = 843;

// What a user must see whole on a narrow screen.
const controls = "button, input, textarea, select, fieldset, label, #memoResults, #DescripFld, .caption, legend, h1, h2, p, progress, svg";

/**
 * In the page: the visible elements that lie beyond the page's width on
 * either side, and whether the page scrolls sideways.
 * @param {string} selector
 */
function overflowOf(selector) {
  const width = document.documentElement.clientWidth;
  const cut = Array.from(document.querySelectorAll(selector))
    .filter((e) => e.getClientRects().length > 0)
    .filter((e) => {
      const r = e.getBoundingClientRect();
      return r.left < -0.5 || r.right > width + 0.5;
    })
    .map((e) => e.id || (e.textContent ?? "").trim().slice(0, 20));
  return { sideways: document.documentElement.scrollWidth > width, cut };
}

/**
 * In the page: whether the elements come one below another in this order.
 * @param {string[]} ids
 */
function topsInOrder(ids) {
  const tops = ids.map((id) => /** @type {HTMLElement} */ (document.getElementById(id)).getBoundingClientRect().top);
  return tops.every((top, i) => i === 0 || top >= tops[i - 1] - 0.5);
}

/**
 * In the page: whether the results text shows each of its lines on one line
 * (each block as high as its lines), and whether it scrolls sideways to
 * show them.
 */
function resultsLines() {
  const results = /** @type {HTMLElement} */ (document.getElementById("memoResults"));
  const lineHeight = parseFloat(getComputedStyle(results).lineHeight);
  const blocks = Array.from(results.children);
  const unbroken = blocks.length > 0 && blocks.every((block) => {
    const lines = (block.textContent ?? "").split("\n").length;
    return Math.abs(block.getBoundingClientRect().height - lines * lineHeight) < 0.5;
  });
  return { unbroken, scrollsSideways: results.scrollWidth > results.clientWidth };
}

/**
 * In the page: the line at the top of the results text's view and the
 * caret's line, by their numbers in the text, and the text's last line.
 */
function viewLines() {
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
  // The caret, then the place at the top read as the text's selection: the
  // text focused, its caret kept and put back afterwards.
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
}

/**
 * In the page: a textarea as wide and high as the results text, in the same
 * font, holding the same text.
 */
function addTextarea() {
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
}

/**
 * In the page: a field's text and selection, and the focused element when
 * it is not the field.
 * @param {string} selector
 */
function fieldState(selector) {
  const field = /** @type {HTMLTextAreaElement} */ (document.querySelector(selector));
  const focused = document.activeElement === field ? "" : document.activeElement?.id;
  return { text: field.value, start: field.selectionStart, end: field.selectionEnd, focused };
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
  ["Ctrl+Shift+End and Backspace from a line's start", () => [...repeat("ArrowDown", 5), "Control+Shift+End", "Backspace"]],
  ["a selection from a line's start into the next report deleted", () => [...repeat("ArrowDown", 5), ...repeat("Shift+ArrowDown", 60), "Delete", { type: "w" }]],
  ["a word deleted", () => [...repeat("ArrowDown", 2), "End", "Control+Backspace"]],
  ["typing undone", () => [...repeat("ArrowDown", 2), { type: "abc" }, "Control+z"]],
  ["Page Down, End and typing", () => ["PageDown", "End", { type: "!" }]],
  ["Tab leaves the text", () => ["ArrowDown", "Tab"]],
];

/**
 * Presses a key or a chord ("Control+Shift+End"), with Playwright's or
 * Puppeteer's keyboard.
 * @param {{ down(key: any): Promise<unknown>, up(key: any): Promise<unknown>, press(key: any): Promise<unknown>, type(text: string): Promise<unknown> }} keyboard
 * @param {string | { type: string }} key
 */
async function pressKey(keyboard, key) {
  if (typeof key !== "string") {
    await keyboard.type(key.type);
    return;
  }
  const parts = key.split("+");
  const last = /** @type {string} */ (parts.pop());
  for (const modifier of parts) await keyboard.down(modifier);
  await keyboard.press(last);
  for (const modifier of parts.reverse()) await keyboard.up(modifier);
}

/**
 * Playwright's or Puppeteer's page, by the calls that are the same in both.
 * @typedef {{ focus(selector: string): Promise<unknown>, click(selector: string): Promise<unknown>,
 *   keyboard: Parameters<typeof pressKey>[0], evaluate(run: () => void): Promise<unknown>,
 *   evaluate(run: typeof fieldState, selector: string): Promise<ReturnType<typeof fieldState>> }} DriverPage
 */

/**
 * A field's text and selection after the keys, from the start of its text.
 * @param {DriverPage} page
 * @param {string} selector
 * @param {(string | { type: string })[]} keys
 */
async function afterKeys(page, selector, keys) {
  await page.focus(selector);
  await pressKey(page.keyboard, "Control+Home");
  for (const key of keys) await pressKey(page.keyboard, key);
  return page.evaluate(fieldState, selector);
}

/**
 * Checks that the keys (one of editing's) give the results text of two
 * reports the text and selection they give a textarea holding the same
 * text, but that Tab leaves the results text for Save Output.
 * @param {DriverPage} page
 * @param {(second: number) => (string | { type: string })[]} keys
 * @param {(scores: string[]) => Promise<unknown>} compute a Compute that
 *   returns once the results are shown
 */
async function assertEditedAsTextarea(page, keys, compute) {
  await compute(["126", "100", "100", "100"]);
  await page.click("#cmdReturn");
  await compute(["70", "85", "100", "115"]);
  await page.evaluate(addTextarea);
  const second = secondReportLine((await page.evaluate(fieldState, "#memoResults")).text);
  const expected = await afterKeys(page, "#sameText", keys(second));
  const seen = await afterKeys(page, "#memoResults", keys(second));
  assert.deepEqual(seen, { ...expected, focused: expected.focused === "" ? "" : "cmdSaveOutput" });
}

/**
 * The line of the text where its second report's separator begins.
 * @param {string} text
 */
function secondReportLine(text) {
  return text.slice(0, text.indexOf("\n---") + 1).split("\n").length - 1;
}

/**
 * The line at which the report added to before (after typed characters
 * put into it) begins: after the separator's rule and the line after it.
 * @param {string} before
 * @param {string} text
 * @param {number} typed
 */
function reportFirstLine(before, text, typed) {
  const added = text.slice(before.length + typed);
  const rule = added.indexOf("---");
  const first = before.length + typed + (rule < 0 ? 0 : added.indexOf("\n", added.indexOf("\n", rule) + 1) + 1);
  return text.slice(0, first).split("\n").length - 1;
}

module.exports = {
  screens, designWidth, controls, overflowOf, topsInOrder, resultsLines, viewLines, addTextarea, fieldState, editing,
  pressKey, assertEditedAsTextarea, secondReportLine, reportFirstLine,
};
