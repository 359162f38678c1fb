// @ts-check
// The page in WebKit, opened from its folder and from a local server: the
// Tab order, a series of Computes whose saved text is the golden reports byte for byte, a
// message box with its text and the focus back in the rejected field with its
// text selected, and the saved worksheet across a reload.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");

const { freshPage } = w.webkitForTests();
/** @type {Awaited<ReturnType<typeof w.serve>>} */
let server;
before(async () => {
  server = await w.serve();
});
after(async () => {
  await server.close();
});

/** @type {[string, string, () => string][]} */
const origins = [["from its folder", "folder", () => w.pageUrl()], ["from a local server", "server", () => server.url]];

const resultsShown = "!document.getElementById('frmTemplateResults').hidden";

for (const [where, tag, url] of origins) {
  test(`${where}: a series of Computes saves the golden reports, each after its separator`, async () => {
    const { page, errors, close } = await freshPage(url());
    assert.equal(await page.title(), "Korvessa.EXE: Analysis of WISC-IV Index Scores");
    await w.screenshot(page, `webkit-${tag}-worksheet`);
    await w.compute(page, ["126", "100", "100", "100"]);
    await page.waitFor(resultsShown);
    assert.equal(await page.title(), "Results viewer: Korvessa.EXE: Analysis of WISC-IV Index Scores");
    assert.equal(await w.focusedId(page), "cmdReturn");
    await w.screenshot(page, `webkit-${tag}-results`);
    let saved = await w.save(page, "#cmdSaveOutput");
    assert.equal(saved.name, "results.txt");
    assert.equal(saved.bytes.toString("latin1"), w.golden("report_126_100_100_100_deviation.txt"));

    await page.click("#cmdReturn");
    assert.equal(await w.focusedId(page), "txtInput4");
    await w.compute(page, ["70", "85", "100", "115"], { basis: 0 });
    await page.waitFor(resultsShown);
    saved = await w.save(page, "#cmdSaveOutput");
    assert.equal(saved.bytes.toString("latin1"),
      w.golden("report_126_100_100_100_deviation.txt") + w.golden("report_second_appended.txt"));

    await page.click("#cmdClearResults");
    await page.click("#cmdReturn");
    await w.compute(page, ["85", "100", "100", "100"], { criterion: 1, basis: 0, notes: "First line of notes\nsecond line" });
    await page.waitFor(resultsShown);
    assert.equal((await w.save(page, "#cmdSaveOutput")).bytes.toString("latin1"), w.golden("report_notes.txt"));

    await page.click("#cmdClearResults");
    await page.click("#cmdReturn");
    await w.compute(page, ["100", "100", "100", "100"], { criterion: 0, basis: 1, notes: "" });
    await page.waitFor(resultsShown);
    assert.equal((await w.save(page, "#cmdSaveOutput")).bytes.toString("latin1"), w.golden("report_100_100_100_100_criterion0.txt"));
    assert.deepEqual(await errors(), []);
    await close();
  });

  test(`${where}: Tab and Shift+Tab go round the worksheet in its order, each option group one stop`, async () => {
    const { page, errors, close } = await freshPage(url());
    const order = ["txtInput1", "txtInput2", "txtInput3", "txtInput4", "RadioGroup1:4", "RadioGroup3:1",
      "memoComments", "cmdCompute", "btnclearData", "ExitBtn"];
    const seen = [await w.focusedId(page)];
    for (let i = 1; i < order.length; ++i) {
      await page.press(w.Keys.Tab);
      seen.push(await w.focusedId(page));
    }
    assert.deepEqual(seen, order);
    const back = [];
    for (let i = 0; i < order.length - 1; ++i) {
      await page.shiftTab();
      back.push(await w.focusedId(page));
    }
    assert.deepEqual(back, order.slice(0, -1).reverse());
    assert.deepEqual(await errors(), []);
    await close();
  });

  test(`${where}: a rejected score's message, then the focus in its field with its text selected`, async () => {
    const { page, errors, close } = await freshPage(url());
    await w.compute(page, ["100", "44.9", "110", "87"]);
    assert.deepEqual(await w.messageBox(page), {
      caption: "Warning",
      text: "INPUT ERROR\n(  Perceptual Reasoning Index score:  44.900  )\nThe valid range for this WISC-IV Index score is 45 to 155  ",
    });
    // A modal dialog: the worksheet behind it is inert.
    assert.equal(await page.evaluate("const box = document.getElementById('messageBox'); return box.open && box.matches(':modal');"), true);
    await w.screenshot(page, `webkit-${tag}-message`);
    await w.answer(page);
    const selection = () => page.evaluate(`const input = document.activeElement;
      return { id: input.id, selected: input.value.slice(input.selectionStart, input.selectionEnd), value: input.value };`);
    assert.deepEqual(await selection(), { id: "txtInput2", selected: "44.9", value: "44.9" });
    // A key outside the filter: its message, and the text as it was.
    await page.press(w.Keys.End, "a");
    assert.deepEqual(await w.messageBox(page), { caption: "Warning", text: "INPUT ERROR\n\nEnter numeric data only." });
    await w.answer(page);
    assert.equal(await w.focusedId(page), "txtInput2");
    assert.equal(await page.evaluate("return document.getElementById('txtInput2').value;"), "44.9");
    assert.equal(await page.evaluate("return localStorage.getItem('wisc4_index.txt');"), null);
    assert.deepEqual(await errors(), []);
    await close();
  });

  test(`${where}: the saved worksheet is kept in local storage and restored after a reload, nothing else`, async () => {
    const { page, errors, close } = await freshPage(url());
    await w.compute(page, ["100", "95", "110", "87"], { criterion: 2, basis: 0, notes: "a note" });
    await page.waitFor(resultsShown);
    assert.equal(await page.evaluate("return localStorage.getItem('wisc4_index.txt');"), "100 95 110 87     ");
    assert.deepEqual(await errors(), []);
    await page.reload();
    await w.watch(page);
    assert.deepEqual(await page.evaluate("return [1, 2, 3, 4].map((i) => document.getElementById('txtInput' + i).value);"),
      ["100", "95", "110", "87"]);
    assert.equal(await w.focusedId(page), "txtInput4");
    // The page starts afresh as the program does, whatever form state the browser kept.
    assert.deepEqual(await page.evaluate(`return [
      document.querySelector("input[name=RadioGroup1]:checked").value,
      document.querySelector("input[name=RadioGroup3]:checked").value,
      document.getElementById("memoComments").value,
      document.getElementById("memoResults").value];`), ["4", "1", "", ""]);
    // Clear Data forgets it.
    await page.click("#btnclearData");
    assert.equal(await page.evaluate("return localStorage.getItem('wisc4_index.txt');"), null);
    assert.deepEqual(await errors(), []);
    await close();
  });
}
