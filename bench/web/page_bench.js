// @ts-check
// The browser page's size and speed, in headless Chromium from a local
// server: everything the page loads, compressed; its first paint against a
// bare page with five inputs, in interleaved rounds; and the time from a
// click on Compute to the report on screen.
//
//   node bench/web/page_bench.js [--rounds N] [--computes N]
// KORVESSA_WEB_DIR names the built page (default build-web/web).
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const w = require("../../tests/web/support");

/** @param {string} name */
function option(name, fallback = 0) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
}

/** @param {number[]} values */
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// What the service worker keeps is what the page loads.
function servedFiles() {
  const sw = fs.readFileSync(path.join(w.webDir, "sw.js"), "utf8");
  const match = /const Files = (\[.*\]);/.exec(sw);
  if (!match) throw new Error("no file list in sw.js");
  return /** @type {string[]} */ (JSON.parse(match[1])).filter((file) => file !== "./");
}

function sizes() {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const file of servedFiles()) {
    const bytes = fs.readFileSync(path.join(w.webDir, file));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(bytes).length;
    console.log(`  ${file.padEnd(24)} ${String(bytes.length).padStart(8)} bytes, gzip ${zlib.gzipSync(bytes, { level: 9 }).length}`);
  }
  console.log(`everything the page loads: ${raw} bytes, gzip -9 ${gzip} (${(gzip / 1000).toFixed(1)} kB), brotli ${brotli}`);
}

const barePage = `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>bare</title></head>
<body><input><input><input><input><input></body></html>`;

/**
 * @param {import("playwright-core").Browser} browser
 * @param {string} url
 * @returns {Promise<number>} the first paint in ms since navigation start
 */
async function firstPaint(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url, { waitUntil: "load" });
  const paint = await page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const entry = performance.getEntriesByName("first-paint")[0];
      if (entry) resolve(entry.startTime);
      else setTimeout(look, 10);
    };
    look();
  }));
  await context.close();
  return /** @type {number} */ (paint);
}

/**
 * @param {import("playwright-core").Browser} browser
 * @param {string} url
 * @param {number} count
 */
async function computeTimes(browser, url, count) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForSelector("html[data-ready=true]");
  /** @type {number[]} */
  const times = [];
  for (let i = 0; i < count; ++i) {
    await w.setScores(page, ["100", "95", "110", "87"]);
    const time = await page.evaluate(() => new Promise((resolve) => {
      const results = /** @type {HTMLTextAreaElement} */ (document.getElementById("memoResults"));
      const before = results.value.length;
      const start = performance.now();
      /** @type {HTMLButtonElement} */ (document.getElementById("cmdCompute")).click();
      const look = () => {
        if (results.value.length > before && !document.getElementById("frmTemplateResults")?.hidden) {
          // On screen: after the frame that paints it.
          requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
        } else {
          requestAnimationFrame(look);
        }
      };
      look();
    }));
    times.push(/** @type {number} */ (time));
    await page.click("#cmdReturn");
  }
  await context.close();
  return times;
}

async function main() {
  const rounds = option("rounds", 15);
  const computes = option("computes", 30);
  console.log(`Chromium ${w.webDir}`);
  sizes();

  const bareDir = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-bare-"));
  fs.writeFileSync(path.join(bareDir, "index.html"), barePage);
  const pageServer = await w.serve();
  const bareServer = await w.serve(bareDir);
  const browser = await w.launch();
  try {
    /** @type {number[]} */
    const pageTimes = [];
    /** @type {number[]} */
    const bareTimes = [];
    /** @type {number[]} */
    const ratios = [];
    for (let round = 0; round < rounds; ++round) {
      const bare = await firstPaint(browser, bareServer.url);
      const page = await firstPaint(browser, `${pageServer.url}index.html`);
      bareTimes.push(bare);
      pageTimes.push(page);
      ratios.push(page / bare);
      console.log(`round ${round + 1}: page ${page.toFixed(1)} ms, bare page ${bare.toFixed(1)} ms`);
    }
    console.log(`first paint, median of ${rounds}: page ${median(pageTimes).toFixed(1)} ms, bare page ` +
      `${median(bareTimes).toFixed(1)} ms, ratio of medians ${(median(pageTimes) / median(bareTimes)).toFixed(2)}, ` +
      `median ratio ${median(ratios).toFixed(2)}`);
    const times = await computeTimes(browser, `${pageServer.url}index.html`, computes);
    console.log(`Compute to the report on screen, ${computes} times (the results text growing): median ` +
      `${median(times).toFixed(1)} ms, max ${Math.max(...times).toFixed(1)} ms`);
  } finally {
    await browser.close();
    await pageServer.close();
    await bareServer.close();
    fs.rmSync(bareDir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
