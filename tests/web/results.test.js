// @ts-check
// The results window in the page: a series of Computes whose saved text is
// the golden reports byte for byte, Save Output, Clear Results, Return to
// Worksheet, the printer menu from the keyboard, Print Selection's warning,
// and the profile chart with its images.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");
const { resultsLines } = require("./screens");

const { browser, freshPage } = w.chromiumForTests();

/** @param {import("playwright-core").Page} page */
const saveOutput = (page) => w.download(page, () => page.click("#cmdSaveOutput"));

test("a series of Computes saves the golden reports, each after its separator", async () => {
  const { context, page, errors } = await freshPage();
  await w.compute(page, ["126", "100", "100", "100"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.equal(await w.focusedId(page), "cmdReturn");
  let saved = await saveOutput(page);
  assert.equal(saved.name, "results.txt");
  assert.equal(saved.bytes.toString("latin1"), w.golden("report_126_100_100_100_deviation.txt"));

  await page.click("#cmdReturn");
  assert.equal(await w.focusedId(page), "txtInput4");
  await w.compute(page, ["70", "85", "100", "115"], { basis: 0 });
  saved = await saveOutput(page);
  assert.equal(saved.bytes.toString("latin1"),
    w.golden("report_126_100_100_100_deviation.txt") + w.golden("report_second_appended.txt"));

  await page.click("#cmdClearResults");
  assert.equal((await saveOutput(page)).bytes.length, 0);
  await page.click("#cmdReturn");
  await w.compute(page, ["85", "100", "100", "100"], { criterion: 1, basis: 0, notes: "First line of notes\nsecond line" });
  assert.equal((await saveOutput(page)).bytes.toString("latin1"), w.golden("report_notes.txt"));

  await page.click("#cmdClearResults");
  await page.click("#cmdReturn");
  await w.compute(page, ["100", "100", "100", "100"], { criterion: 0, basis: 1, notes: "" });
  assert.equal((await saveOutput(page)).bytes.toString("latin1"), w.golden("report_100_100_100_100_criterion0.txt"));
  assert.deepEqual(errors, []);
  await context.close();
});

test("the notes' lines are the lines as the field shows them, a wrapped line counting as two", async () => {
  const { context, page } = await freshPage();
  const long = `${"word ".repeat(20)}end`;
  await w.compute(page, ["100", "95", "110", "87"], { notes: long });
  const text = await w.resultsText(page);
  const lines = text.split("\n").filter((line) => line.startsWith(" User's Notes:") || line.startsWith("               "));
  assert.equal(lines.length, 2, text);
  assert.equal(lines.map((line) => line.slice(15)).join(""), long);
  await context.close();
});

test("typed text is saved with the reports, and a report after it starts on a line of its own", async () => {
  const { context, page } = await freshPage();
  await w.compute(page, ["100", "95", "110", "87"]);
  await page.click("#cmdClearResults");
  await page.focus("#memoResults");
  await page.keyboard.type("Seen on 2 January");
  await page.click("#cmdReturn");
  await w.compute(page, ["100", "95", "110", "87"]);
  const saved = (await saveOutput(page)).bytes.toString("latin1");
  const report = w.golden("report_100_95_110_87_deviation.txt");
  assert.ok(saved.startsWith("Seen on 2 January\r\n"), saved.slice(0, 40));
  assert.ok(saved.endsWith(report));
  await context.close();
});

test("the results text keeps its 103-character lines unbroken, in a fixed-pitch face", async () => {
  const { context, page } = await freshPage();
  await w.compute(page, ["100", "95", "110", "87"], { basis: 0 });
  const style = await page.evaluate(() => {
    const results = /** @type {HTMLElement} */ (document.getElementById("memoResults"));
    const computed = getComputedStyle(results);
    return { whiteSpace: computed.whiteSpace, font: computed.fontFamily, size: computed.fontSize };
  });
  assert.equal(style.whiteSpace, "pre");
  assert.equal(style.size, "12px");
  assert.match(style.font, /Courier New/);
  assert.equal((await page.evaluate(resultsLines)).unbroken, true);
  await context.close();
});

test("the printer menu opens from the keyboard; Print All prints the text, Print Selection the selection or warns", async () => {
  const { context, page } = await freshPage();
  await w.compute(page, ["100", "95", "110", "87"]);
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  const text = await w.resultsText(page);
  await page.keyboard.press("F10");
  assert.equal(await w.focusedId(page), "File1");
  await page.keyboard.press("ArrowDown");
  assert.equal(await w.focusedId(page), "mnuPrint");
  await page.keyboard.press("Enter");
  assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).korvessaPrinted), [`${text}\n`]);

  // Nothing selected: the warning, and nothing printed.
  await w.selectResults(page, 5, 5);
  await page.keyboard.press("F10");
  await page.keyboard.press("Enter");
  await page.keyboard.press("ArrowDown");
  assert.equal(await w.focusedId(page), "mnuPrintSelection");
  await page.keyboard.press("Enter");
  assert.deepEqual(await w.messageBox(page), { caption: "Warning", text: "You have not selected any text." });
  await w.answer(page);
  assert.equal(await page.evaluate(() => /** @type {any} */ (window).korvessaPrinted.length), 1);

  // A selection from the middle of one line to the middle of another.
  await w.selectResults(page, 3, 80);
  await page.click("#File1");
  await page.click("#mnuPrintSelection");
  assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).korvessaPrinted[1]), `${text.slice(3, 80)}\n`);
  // Escape leaves the menu bar.
  await page.keyboard.press("F10");
  await page.keyboard.press("Escape");
  assert.equal(await w.focusedId(page), "memoResults");
  await context.close();
});

test("printing shows the text alone, Courier New 8 pt, 15 mm from the edges", async () => {
  const { context, page } = await freshPage();
  await w.compute(page, ["100", "95", "110", "87"]);
  await page.evaluate(() => {
    const area = document.getElementById("printArea");
    if (area) area.textContent = "printed text\n";
  });
  await page.emulateMedia({ media: "print" });
  const shown = await page.evaluate(() => {
    const visible = Array.from(document.body.children).filter((e) => getComputedStyle(e).display !== "none").map((e) => e.id);
    const area = /** @type {HTMLElement} */ (document.getElementById("printArea"));
    return { visible, font: getComputedStyle(area).fontFamily, size: getComputedStyle(area).fontSize };
  });
  assert.deepEqual(shown.visible, ["printArea"]);
  assert.match(shown.font, /Courier New/);
  assert.ok(Math.abs(parseFloat(shown.size) - (8 * 96) / 72) < 0.01, shown.size);
  const pdf = await page.pdf({ preferCSSPageSize: true });
  assert.ok(pdf.length > 0);
  await context.close();
});

test("Exit in the results window asks, and Yes ends the session with the results gone", async () => {
  const { context, page } = await freshPage();
  await w.compute(page, ["100", "95", "110", "87"]);
  await page.click("#cmdExit");
  await w.answer(page, "No");
  assert.notEqual(await w.resultsText(page), "");
  await page.click("#cmdExit");
  await w.answer(page, "Yes");
  assert.equal(await w.resultsText(page), "");
  assert.equal(await page.isVisible("#sessionEnded"), true);
  await context.close();
});

test("the profile chart follows each Compute and saves as SVG and PNG", async () => {
  const { context, page, errors } = await freshPage();
  await w.compute(page, ["70", "85", "100", "115"], { basis: 0 });
  await page.keyboard.press("F10");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("Enter");
  assert.equal(await w.focusedId(page), "mnuProfileChart");
  await page.keyboard.press("Enter");
  await page.waitForSelector("#chartWindow[open] svg");
  const first = await page.evaluate(() => ({
    markers: document.querySelectorAll("#chartView polygon, #chartView circle").length,
    label: document.querySelector("#chartView svg")?.getAttribute("aria-labelledby"),
    described: document.querySelector("#chartView svg")?.getAttribute("aria-describedby"),
    desc: document.getElementById("chartDesc")?.textContent,
  }));
  assert.equal(first.label, "chartTitle");
  assert.equal(first.described, "chartDesc");
  assert.ok(first.desc && first.desc.length > 0);
  assert.ok(first.markers >= 4);
  if (process.env.KORVESSA_WEB_SHOTS) await page.screenshot({ path: `${process.env.KORVESSA_WEB_SHOTS}/chart.png` });

  const svg = await w.download(page, async () => {
    await page.click("#cmdSaveImage");
    await page.click("#mnuSaveSvg");
  });
  assert.equal(svg.name, "profile-chart.svg");
  assert.match(svg.bytes.toString("utf8"), /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg /);
  const png = await w.download(page, async () => {
    await page.click("#cmdSaveImage");
    await page.click("#mnuSavePng");
  });
  assert.equal(png.name, "profile-chart.png");
  assert.deepEqual([...png.bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.equal(png.bytes.readUInt32BE(16), 900);

  // Another Compute redraws the open chart: four rows of deviations now.
  await page.click("#cmdReturn");
  const before = await page.innerHTML("#chartView");
  await w.compute(page, ["126", "100", "100", "100"], { basis: 1 });
  await page.waitForSelector("#frmTemplateResults:not([hidden])");
  assert.notEqual(await page.innerHTML("#chartView"), before);
  await page.focus("#cmdClose");
  await page.keyboard.press("Escape");
  assert.equal(await page.isVisible("#chartWindow"), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test("with a save-file picker, Save Output offers results.txt first and then the file chosen last", async () => {
  const context = await w.newContext(browser());
  // A picker that records what it is offered and hands back a file that
  // keeps what is written to it.
  await context.addInitScript(() => {
    const page = /** @type {any} */ (window);
    page.korvessaOffers = [];
    page.korvessaWritten = [];
    page.showSaveFilePicker = async (/** @type {any} */ options) => {
      page.korvessaOffers.push({ name: options.suggestedName, startIn: options.startIn ? options.startIn.name : null });
      const handle = {
        name: page.korvessaOffers.length === 1 ? "case-17.txt" : options.suggestedName,
        createWritable: async () => {
          /** @type {BlobPart[]} */
          const parts = [];
          return {
            write: async (/** @type {Blob} */ blob) => parts.push(await blob.arrayBuffer()),
            close: async () => page.korvessaWritten.push(await new Blob(parts).text()),
          };
        },
      };
      return handle;
    };
  });
  const { page } = await w.openPage(context);
  await w.compute(page, ["100", "95", "110", "87"]);
  await page.click("#cmdSaveOutput");
  await page.waitForFunction(() => /** @type {any} */ (window).korvessaWritten.length === 1);
  await page.click("#cmdSaveOutput");
  await page.waitForFunction(() => /** @type {any} */ (window).korvessaWritten.length === 2);
  const seen = await page.evaluate(() => {
    const p = /** @type {any} */ (window);
    return { offers: p.korvessaOffers, written: p.korvessaWritten };
  });
  assert.deepEqual(seen.offers, [{ name: "results.txt", startIn: null }, { name: "case-17.txt", startIn: "case-17.txt" }]);
  assert.equal(seen.written[0], w.golden("report_100_95_110_87_deviation.txt"));
  assert.equal(seen.written[1], seen.written[0]);
  await context.close();
});

test("numbers follow the browser's language: a German page writes a decimal comma", async () => {
  const context = await w.newContext(browser(), { locale: "de-DE" });
  const { page } = await w.openPage(context);
  await w.compute(page, ["44.5", "95", "110", "87"]);
  assert.equal((await w.messageBox(page)).text,
    "INPUT ERROR\n(  Verbal Comprehension Index score:  44,500  )\nThe valid range for this WISC-IV Index score is 45 to 155  ");
  await w.answer(page);
  await w.compute(page, ["100", "95", "110", "87"]);
  assert.ok((await w.resultsText(page)).includes("  Verbal Comprehension Index   :    100                50,00%"));
  await context.close();
});
