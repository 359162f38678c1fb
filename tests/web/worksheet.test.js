// @ts-check
// The worksheet in the page, driven by keys and clicks: the Tab order, the
// option groups, the key filter, the six-character cut, the notes, Compute's
// messages, the saved worksheet across a reload, Clear Data and Exit.
"use strict";

const fs = require("fs");
const path = require("path");
const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");

const { browser, freshPage } = w.chromiumForTests();

/**
 * Pastes text into the notes where the caret is, as the browser hands a
 * paste to the page.
 * @param {import("playwright-core").Page} page
 * @param {string} text
 */
async function pasteIntoNotes(page, text) {
  await page.evaluate((pasted) => {
    const notes = /** @type {HTMLTextAreaElement} */ (document.getElementById("memoComments"));
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    notes.dispatchEvent(new InputEvent("beforeinput", { inputType: "insertFromPaste", dataTransfer: data, cancelable: true, bubbles: true }));
  }, text);
}

const VC = "Verbal Comprehension Index score:";
const PR = "Perceptual Reasoning Index score:";
const WM = "Working Memory Index score:";
const PS = "Processing Speed Index score:";

test("the caption is the page's title and the first field has the focus", async () => {
  const { context, page, errors } = await freshPage();
  assert.equal(await page.title(), "Korvessa.EXE: Analysis of WISC-IV Index Scores");
  assert.equal(await w.focusedId(page), "txtInput1");
  assert.equal(await page.textContent("#Label1"), VC);
  assert.equal(await page.textContent("#btnclearData"), "Clear Data ");
  assert.match(await page.textContent("#DescripFld") ?? "", /^This program accompanies the paper by .*abnormal differences\.$/s);
  assert.deepEqual(errors, []);
  await context.close();
});

// Places in the client area (parents' offsets added) and sizes, in CSS pixels.
/** @type {[string, number, number, number, number][]} */
const places = [
  ["DescripFld", 12, 7, 768, 94],
  ["memoComments", 112, 110, 666, 25],
  ["Panel1", 12, 143, 768, 346],
  ["txtInput1", 12 + 696, 143 + 8, 56, 24],
  ["txtInput4", 12 + 696, 143 + 128, 56, 24],
  ["RadioGroup3", 12 + 16, 143 + 8, 329, 97],
  ["RadioGroup1", 12 + 16, 143 + 160, 737, 177],
  ["cmdCompute", 28, 506, 165, 37],
  ["btnclearData", 220, 506, 161, 37],
  ["ExitBtn", 603, 506, 161, 37],
];

test("the footer names the version of CMakeLists.txt and the commit the page was built from", async () => {
  const { context, page } = await freshPage();
  const lists = fs.readFileSync(path.join(__dirname, "../../CMakeLists.txt"), "utf8");
  const version = /^project\(Korvessa VERSION ([0-9.]+)/m.exec(lists)?.[1];
  assert.ok(version, "no version in CMakeLists.txt");
  const footer = await page.textContent("#pageVersion") ?? "";
  assert.match(footer, new RegExp(`^Korvessa ${version.split(".").join("\\.")}( \\(commit [0-9a-f]+(-dirty)?\\))?$`));
  await context.close();
});

test("the worksheet's controls lie at the layout's places, 792 x 573 pixels in all", async () => {
  const { context, page } = await freshPage();
  const measured = await page.evaluate((ids) => {
    const client = /** @type {HTMLElement} */ (document.querySelector("#frmTemplate .client")).getBoundingClientRect();
    const of = (/** @type {string} */ id) => {
      const r = /** @type {HTMLElement} */ (document.getElementById(id)).getBoundingClientRect();
      return [id, r.left - client.left, r.top - client.top, r.width, r.height];
    };
    return { client: [client.width, client.height], controls: ids.map(of) };
  }, places.map(([id]) => id));
  assert.deepEqual(measured.client, [792, 573]);
  assert.deepEqual(measured.controls, places);
  await context.close();
});

test("Tab and Shift+Tab go round the worksheet in its order, each option group one stop", async () => {
  const { context, page } = await freshPage();
  const order = ["txtInput1", "txtInput2", "txtInput3", "txtInput4", "RadioGroup1:4", "RadioGroup3:1",
    "memoComments", "cmdCompute", "btnclearData", "ExitBtn"];
  const seen = [await w.focusedId(page)];
  for (let i = 1; i < order.length; ++i) {
    await page.keyboard.press("Tab");
    seen.push(await w.focusedId(page));
  }
  assert.deepEqual(seen, order);
  const back = [];
  for (let i = 0; i < order.length - 1; ++i) {
    await page.keyboard.press("Shift+Tab");
    back.push(await w.focusedId(page));
  }
  assert.deepEqual(back, order.slice(0, -1).reverse());
  await context.close();
});

test("a field selects its text when Tab gives it the focus, not when a click does", async () => {
  const { context, page } = await freshPage();
  await w.setScores(page, ["100", "95", "", ""]);
  const selection = () => page.evaluate(() => {
    const input = /** @type {HTMLInputElement} */ (document.activeElement);
    return [input.id, input.selectionStart, input.selectionEnd];
  });
  await page.keyboard.press("Tab");
  assert.deepEqual(await selection(), ["txtInput2", 0, 2]);
  await page.click("#txtInput1", { position: { x: 40, y: 12 } });
  assert.deepEqual(await selection(), ["txtInput1", 3, 3]);
  await context.close();
});

test("arrow keys move each option group's selection", async () => {
  const { context, page } = await freshPage();
  await page.focus("input[name=RadioGroup1][value='4']");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  assert.equal(await page.inputValue("input[name=RadioGroup1]:checked"), "6");
  await page.keyboard.press("ArrowUp");
  assert.equal(await page.inputValue("input[name=RadioGroup1]:checked"), "5");
  await page.keyboard.press("Tab");
  assert.equal(await w.focusedId(page), "RadioGroup3:1");
  await page.keyboard.press("ArrowUp");
  assert.equal(await page.inputValue("input[name=RadioGroup3]:checked"), "0");
  await context.close();
});

test("a key outside the filter beeps, shows its message and leaves the text unchanged", async () => {
  const { context, page } = await freshPage();
  for (const key of ["a", " ", ",", "Control+v"]) {
    await w.setScores(page, ["", "12", "", ""]);
    await page.focus("#txtInput2");
    await page.keyboard.press("End");
    const beeps = await page.evaluate(() => /** @type {any} */ (window).korvessaBeeps);
    await page.keyboard.press(key);
    const box = await w.messageBox(page);
    assert.deepEqual(box, { caption: "Warning", text: "INPUT ERROR\n\nEnter numeric data only." }, key);
    await w.answer(page);
    assert.equal(await page.inputValue("#txtInput2"), "12", key);
    assert.equal(await w.focusedId(page), "txtInput2", key);
    assert.equal(await page.evaluate(() => /** @type {any} */ (window).korvessaBeeps), beeps + 1, key);
  }
  // Digits, the minus sign and the point pass anywhere, any number of times.
  await w.setScores(page, ["", "", "", ""]);
  await w.typeInto(page, "#txtInput2", "--5..");
  assert.equal(await page.inputValue("#txtInput2"), "--5..");
  await context.close();
});

test("a seventh character is cut with its message; the first six stay, selected", async () => {
  const { context, page } = await freshPage();
  await w.typeInto(page, "#txtInput1", "1234567");
  assert.equal((await w.messageBox(page)).text, "Maximum length of input is 6 characters.");
  await w.answer(page);
  assert.equal(await page.inputValue("#txtInput1"), "123456");
  assert.deepEqual(await page.evaluate(() => {
    const input = /** @type {HTMLInputElement} */ (document.activeElement);
    return [input.id, input.selectionStart, input.selectionEnd];
  }), ["txtInput1", 0, 6]);
  // Typed into the middle of a full field, the character stays and the last goes.
  await w.setScores(page, ["", "", "123456", ""]);
  await page.focus("#txtInput3");
  await page.evaluate(() => /** @type {HTMLInputElement} */ (document.activeElement).setSelectionRange(2, 2));
  await page.keyboard.type("9");
  await w.answer(page);
  assert.equal(await page.inputValue("#txtInput3"), "129345");
  // Exactly six characters bring no message.
  await w.typeInto(page, "#txtInput4", "100.25");
  await page.waitForTimeout(100);
  assert.equal(await page.isVisible("#messageBox"), false);
  await context.close();
});

/** @type {[string[], string, string][]} */
const computeMessages = [
  [["", "95", "110", "87"], `INPUT ERROR\n\n(  ${VC}  )\n\nData have not been entered in this field.`, "txtInput1"],
  [["100", "12a", "110", "87"], `INPUT ERROR\n(  ${PR}  12a  )\n\nEnter numeric data only.`, "txtInput2"],
  [["100", "1.2.3", "110", "87"], `INPUT ERROR\n(  ${PR}  1.2.3  )\n\nEnter numeric data only.`, "txtInput2"],
  [["100", "44.9", "110", "87"], `INPUT ERROR\n(  ${PR}  44.900  )\nThe valid range for this WISC-IV Index score is 45 to 155  `, "txtInput2"],
  [["100", "95", "151", "87"], `INPUT ERROR\n(  ${WM}  151.000  )\nThe valid range for this WISC-IV Index score is 50 to 150 `, "txtInput3"],
  [["100", "95", "110", "-"], `INPUT ERROR\n(  ${PS}  0.000  )\nThe valid range for this WISC-IV Index score is 50 to 150 `, "txtInput4"],
  [["100", "95", "110", "49"], `INPUT ERROR\n(  ${PS}  49.000  )\nThe valid range for this WISC-IV Index score is 50 to 150 `, "txtInput4"],
];

test("Compute shows the first rejection's message and puts the focus into its field, text selected", async () => {
  const { context, page } = await freshPage();
  for (const [scores, message, field] of computeMessages) {
    await w.compute(page, scores);
    const box = await w.messageBox(page);
    assert.deepEqual(box, { caption: "Warning", text: message }, scores.join(" "));
    await w.answer(page);
    assert.equal(await w.focusedId(page), field);
    const selected = await page.evaluate(() => {
      const input = /** @type {HTMLInputElement} */ (document.activeElement);
      return input.value.slice(input.selectionStart ?? 0, input.selectionEnd ?? 0);
    });
    assert.equal(selected, await page.inputValue(`#${field}`));
    assert.equal(await page.isVisible("#frmTemplate"), true);
    assert.equal(await page.evaluate(() => localStorage.getItem("wisc4_index.txt")), null);
  }
  await context.close();
});

test("the bounds of each range are accepted", async () => {
  const { context, page } = await freshPage();
  await w.compute(page, ["45", "155", "50", "150"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.equal(await page.title(), "Results viewer: Korvessa.EXE: Analysis of WISC-IV Index Scores");
  await context.close();
});

test("the notes take 250 characters, a line end counting as two, and grow while they hold more than a line", async () => {
  const { context, page } = await freshPage();
  await page.focus("#memoComments");
  await page.keyboard.type("x".repeat(260));
  assert.equal((await page.inputValue("#memoComments")).length, 250);
  await page.fill("#memoComments", "");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.type("abc");
  const height = () => page.evaluate(() => document.getElementById("memoComments")?.getBoundingClientRect().height);
  assert.equal(await height(), 25);
  await page.keyboard.press("Enter");
  assert.equal(await height(), 70);
  await page.keyboard.type("y".repeat(300));
  // 3 + 2 for the line end + 245.
  assert.equal((await page.inputValue("#memoComments")).length, 249);
  await page.keyboard.press("Tab");
  assert.equal(await height(), 25);
  await page.keyboard.press("Shift+Tab");
  assert.equal(await height(), 70);
  // A pasted text is cut to what fits.
  await page.fill("#memoComments", "z".repeat(248));
  await page.focus("#memoComments");
  await page.keyboard.press("End");
  await pasteIntoNotes(page, "12345");
  assert.equal(await page.inputValue("#memoComments"), `${"z".repeat(248)}12`);
  // Its line breaks become the field's; a line end that does not fit is left out whole.
  await page.fill("#memoComments", "z".repeat(240));
  await page.focus("#memoComments");
  await page.keyboard.press("End");
  await pasteIntoNotes(page, "ab\r\ncd\u2028efgh\r\n");
  assert.equal(await page.inputValue("#memoComments"), `${"z".repeat(240)}ab\ncd\nef`);
  await context.close();
});

test("the saved worksheet is kept in the file's format and restored at the next visit", async () => {
  const { context, page } = await freshPage();
  await w.compute(page, ["100", "95", "110", "87"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.equal(await page.evaluate(() => localStorage.getItem("wisc4_index.txt")), "100 95 110 87     ");
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  assert.deepEqual(await Promise.all([1, 2, 3, 4].map((i) => page.inputValue(`#txtInput${i}`))), ["100", "95", "110", "87"]);
  assert.equal(await w.focusedId(page), "txtInput4");
  await context.close();
});

/** @type {[string, string[], string | null][]} */
const restoreCases = [
  ["099.50 1 00 +100 ", ["99.5", "1", "0", "100"], null],
  ["100 95", ["100", "95", "0", "0"], null],
  ["", ["0", "0", "0", "0"], null],
  ["1e2\t0.00001\n87 120", ["100", "1E-5", "87", "120"], null],
  ["100,95,110,87", ["", "", "", ""], "Invalid numeric input."],
  ["100 abc 90 80", ["100", "", "", ""], "Invalid numeric input."],
];

test("restoring follows the file's rules and reports what cannot be read", async () => {
  for (const [stored, fields, message] of restoreCases) {
    const context = await w.newContext(browser());
    await context.addInitScript((value) => {
      if (!sessionStorage.getItem("seeded")) {
        localStorage.setItem("wisc4_index.txt", value);
        sessionStorage.setItem("seeded", "1");
      }
    }, stored);
    const page = await context.newPage();
    await page.goto(w.pageUrl());
    await page.waitForSelector("html[data-ready=true]");
    if (message) {
      assert.deepEqual(await w.messageBox(page), { caption: "Error", text: message }, stored);
      await w.answer(page);
    }
    assert.deepEqual(await Promise.all([1, 2, 3, 4].map((i) => page.inputValue(`#txtInput${i}`))), fields, stored);
    await context.close();
  }
});

test("a restored text longer than six characters is cut when a key is released in its field", async () => {
  const context = await w.newContext(browser());
  await context.addInitScript(() => {
    if (!sessionStorage.getItem("seeded")) localStorage.setItem("wisc4_index.txt", "100 123.4567 110 87 ");
    sessionStorage.setItem("seeded", "1");
  });
  const { page } = await w.openPage(context);
  assert.equal(await page.inputValue("#txtInput2"), "123.457");
  // A key released in another field leaves it alone.
  await page.focus("#txtInput1");
  await page.keyboard.press("Shift");
  assert.equal(await page.isVisible("#messageBox"), false);
  await page.focus("#txtInput2");
  await page.keyboard.press("ArrowLeft");
  assert.equal((await w.messageBox(page)).text, "Maximum length of input is 6 characters.");
  await w.answer(page);
  assert.equal(await page.inputValue("#txtInput2"), "123.45");
  await context.close();
});

test("a saved worksheet the browser cannot store is reported, and Compute ends before any analysis", async () => {
  const context = await w.newContext(browser());
  await context.addInitScript(() => {
    Storage.prototype.setItem = function () {
      throw new DOMException("The quota has been exceeded", "QuotaExceededError");
    };
  });
  const { page } = await w.openPage(context);
  await w.compute(page, ["100", "95", "110", "87"]);
  assert.deepEqual(await w.messageBox(page), { caption: "Error", text: "The quota has been exceeded." });
  await w.answer(page);
  assert.equal(await page.isVisible("#frmTemplate"), true);
  assert.equal(await w.resultsText(page), "");
  await context.close();
});

test("Clear Data empties the fields and the notes, keeps the options and forgets the saved worksheet", async () => {
  const { context, page } = await freshPage();
  await w.compute(page, ["100", "95", "110", "87"], { criterion: 2, notes: "note" });
  await page.click("#cmdReturn");
  await page.click("#btnclearData");
  assert.equal(await page.isVisible("#messageBox"), false);
  assert.deepEqual(await Promise.all([1, 2, 3, 4].map((i) => page.inputValue(`#txtInput${i}`))), ["", "", "", ""]);
  assert.equal(await page.inputValue("#memoComments"), "");
  assert.equal(await page.inputValue("input[name=RadioGroup1]:checked"), "2");
  assert.equal(await w.focusedId(page), "txtInput1");
  assert.equal(await page.evaluate(() => localStorage.getItem("wisc4_index.txt")), null);
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  assert.equal(await page.inputValue("#txtInput1"), "");
  await context.close();
});

test("Exit asks; No changes nothing, Yes ends the session and offers to start again", async () => {
  const { context, page } = await freshPage();
  await w.setScores(page, ["100", "", "", ""]);
  await page.click("#ExitBtn");
  assert.deepEqual(await w.messageBox(page), { caption: "Confirm", text: "Exit from program?" });
  await w.answer(page, "No");
  assert.equal(await page.inputValue("#txtInput1"), "100");
  assert.equal(await page.isVisible("#frmTemplate"), true);
  await page.click("#ExitBtn");
  await w.answer(page, "Yes");
  assert.equal(await page.isVisible("#frmTemplate"), false);
  assert.equal(await page.isVisible("#sessionEnded"), true);
  await page.click("#cmdStartAgain");
  await page.waitForSelector("html[data-ready=true]");
  assert.equal(await page.isVisible("#frmTemplate"), true);
  await context.close();
});
