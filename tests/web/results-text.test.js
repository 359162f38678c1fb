// @ts-check
// The results text as a user edits it: the same keys give the same text and
// selection as a textarea holding the same text; after each Compute the new
// report is in view from its first line, the caret at the text's end.
"use strict";

const { test } = require("node:test");
const assert = require("node:assert/strict");
const w = require("./support");
const s = require("./screens");

const { freshPage } = w.chromiumForTests();

for (const [name, keys] of s.editing) {
  test(`the results text as a textarea: ${name}`, async () => {
    const { context, page } = await freshPage();
    await s.assertEditedAsTextarea(page, keys, (scores) => w.compute(page, scores));
    await context.close();
  });
}

test("after each Compute the new report is in view from its first line, the caret at the text's end", async () => {
  const { context, page, errors } = await freshPage();
  /** @type {number[]} */
  const starts = [];
  const cases = [["126", "100", "100", "100"], ["70", "85", "100", "115"], ["100", "95", "110", "87"]];
  const typing = "Seen on 2 January ";
  for (const [i, scores] of cases.entries()) {
    const before = await w.resultsText(page);
    if (i === 1) {
      // The user scrolled the text to its end and sideways.
      await page.$eval("#memoResults", (e) => e.scrollTo(300, e.scrollHeight));
    } else if (i === 2) {
      // The user went back to the top and typed there.
      await page.focus("#memoResults");
      await page.keyboard.press("Control+Home");
      await page.keyboard.type(typing);
    }
    if (i > 0) await page.click("#cmdReturn");
    await w.compute(page, scores);
    await page.waitForSelector("#frmTemplateResults:not([hidden])");
    starts.push(s.reportFirstLine(before, await w.resultsText(page), i === 2 ? typing.length : 0));
    const seen = await page.evaluate(s.viewLines);
    assert.equal(seen.top, starts[i], `Compute ${i + 1}`);
    assert.equal(seen.caret, seen.last, `Compute ${i + 1}`);
    assert.equal(await w.focusedId(page), "cmdReturn");
  }
  assert.ok(starts[2] > starts[1] && starts[1] > starts[0]);
  // Back into the text by the keyboard: the caret is still at its end.
  for (let i = 0; i < 3; ++i) await page.keyboard.press("Shift+Tab");
  assert.equal(await w.focusedId(page), "memoResults");
  await page.keyboard.type("end");
  assert.ok((await w.resultsText(page)).endsWith("\nend"));
  assert.deepEqual(errors, []);
  await context.close();
});
