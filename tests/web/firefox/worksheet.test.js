// @ts-check
// The worksheet in Firefox, opened from its folder and from a local server:
// the Tab order, the option groups by arrow keys, a message box with its text
// and the focus back in the rejected field with its text selected, and the
// saved worksheet across a reload.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const f = require("./support");

const { freshPage } = f.firefoxForTests();
/** @type {Awaited<ReturnType<typeof f.serve>>} */
let server;
before(async () => {
  server = await f.serve();
});
after(async () => {
  await server.close();
});

/** @type {[string, () => string][]} */
const origins = [["from its folder", () => f.pageUrl()], ["from a local server", () => server.url]];

for (const [where, url] of origins) {
  test(`${where}: Tab and Shift+Tab go round the worksheet in its order, each option group one stop`, async () => {
    const { context, page, errors } = await freshPage(url());
    assert.equal(await page.title(), "Korvessa.EXE: Analysis of WISC-IV Index Scores");
    const order = ["txtInput1", "txtInput2", "txtInput3", "txtInput4", "RadioGroup1:4", "RadioGroup3:1",
      "memoComments", "cmdCompute", "btnclearData", "ExitBtn"];
    const seen = [await f.focusedId(page)];
    for (let i = 1; i < order.length; ++i) {
      await page.keyboard.press("Tab");
      seen.push(await f.focusedId(page));
    }
    assert.deepEqual(seen, order);
    const back = [];
    for (let i = 0; i < order.length - 1; ++i) {
      await f.shiftTab(page);
      back.push(await f.focusedId(page));
    }
    assert.deepEqual(back, order.slice(0, -1).reverse());
    assert.deepEqual(errors, []);
    await context.close();
  });

  test(`${where}: arrow keys move each option group's selection`, async () => {
    const { context, page } = await freshPage(url());
    const checked = (/** @type {string} */ group) => f.valueOf(page, `input[name=${group}]:checked`);
    await page.focus("input[name=RadioGroup1][value='4']");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    assert.equal(await checked("RadioGroup1"), "6");
    assert.equal(await f.focusedId(page), "RadioGroup1:6");
    await page.keyboard.press("ArrowUp");
    assert.equal(await checked("RadioGroup1"), "5");
    // The group is one stop: Tab leaves it for the next group's checked button.
    await page.keyboard.press("Tab");
    assert.equal(await f.focusedId(page), "RadioGroup3:1");
    await page.keyboard.press("ArrowUp");
    assert.equal(await checked("RadioGroup3"), "0");
    await f.shiftTab(page);
    assert.equal(await f.focusedId(page), "RadioGroup1:5");
    await context.close();
  });

  test(`${where}: a rejected score's message, then the focus in its field with its text selected`, async () => {
    const { context, page, errors } = await freshPage(url());
    await f.compute(page, ["100", "44.9", "110", "87"]);
    assert.deepEqual(await f.messageBox(page), {
      caption: "Warning",
      text: "INPUT ERROR\n(  Perceptual Reasoning Index score:  44.900  )\nThe valid range for this WISC-IV Index score is 45 to 155  ",
    });
    // A modal dialog: the worksheet behind it is inert.
    assert.equal(await page.$eval("#messageBox", (e) => /** @type {HTMLDialogElement} */ (e).open && e.matches(":modal")), true);
    await f.screenshot(page, "firefox-message");
    await f.answer(page);
    assert.deepEqual(await f.focusedSelection(page), { id: "txtInput2", selected: "44.9", value: "44.9" });
    // A key outside the filter: its message, and the text as it was.
    await page.keyboard.press("End");
    await page.keyboard.press("a");
    assert.deepEqual(await f.messageBox(page), { caption: "Warning", text: "INPUT ERROR\n\nEnter numeric data only." });
    await f.answer(page);
    assert.equal(await f.focusedId(page), "txtInput2");
    assert.equal(await f.valueOf(page, "#txtInput2"), "44.9");
    assert.equal(await page.evaluate(() => localStorage.getItem("wisc4_index.txt")), null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test(`${where}: the saved worksheet is kept in local storage and restored after a reload, nothing else`, async () => {
    const { context, page, errors } = await freshPage(url());
    await f.compute(page, ["100", "95", "110", "87"], { criterion: 2, basis: 0, notes: "a note" });
    await page.waitForSelector("#frmTemplateResults:not([hidden])");
    assert.equal(await page.evaluate(() => localStorage.getItem("wisc4_index.txt")), "100 95 110 87     ");
    await page.reload();
    await page.waitForSelector("html[data-ready=true]");
    const fields = [];
    for (const i of [1, 2, 3, 4]) fields.push(await f.valueOf(page, `#txtInput${i}`));
    assert.deepEqual(fields, ["100", "95", "110", "87"]);
    assert.equal(await f.focusedId(page), "txtInput4");
    // Firefox keeps a reloaded page's form state; the page starts afresh as the program does.
    assert.deepEqual(await page.evaluate(() => [
      /** @type {HTMLInputElement} */ (document.querySelector("input[name=RadioGroup1]:checked")).value,
      /** @type {HTMLInputElement} */ (document.querySelector("input[name=RadioGroup3]:checked")).value,
      /** @type {HTMLTextAreaElement} */ (document.getElementById("memoComments")).value,
      /** @type {HTMLTextAreaElement} */ (document.getElementById("memoResults")).value,
    ]), ["4", "1", "", ""]);
    // Clear Data forgets it.
    await page.click("#btnclearData");
    assert.equal(await page.evaluate(() => localStorage.getItem("wisc4_index.txt")), null);
    assert.deepEqual(errors, []);
    await context.close();
  });
}
