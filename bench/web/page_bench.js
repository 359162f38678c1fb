// @ts-check
// The browser page's size and speed, in headless Chromium from a local
// server: everything the page loads, compressed; its first paint against a
// bare page with five inputs, in interleaved rounds; and the time from a
// click on Compute to the report on screen.
//
// A first paint is the browser's own "first-paint" entry: the time, from the
// start of the navigation, at which the first frame with anything painted
// was presented. The worksheet is markup and styles alone, painted in one
// frame (its "first-contentful-paint" comes at the same time, which the
// benchmark checks); the bare page has no text, so its first paint is that
// of its five empty inputs. Each round loads both in new browser contexts,
// in alternating order.
//
// A Compute is a real click (the browser's own mouse events) on a worksheet
// with four scores, in new pages (--pages) of --computes each, so that the
// results text grows as a session's does; the first a second after the page
// is ready, as a user types the scores. Its report is on screen when the
// frame that paints it has been drawn; measured two ways from the click's
// own time stamp: "painted" when the page's thread has finished that frame
// (its animation frame callback, then a task after it), and "presented" by
// the browser's event timing (the click's duration to the next frame
// presented, which the browser rounds to 8 ms and reports only from 16 ms).
// "next frame" is the start of the frame after that one, as this benchmark
// measured it before (up to a frame more than the report takes).
//
//   node bench/web/page_bench.js [--rounds N] [--pages N] [--computes N]
// KORVESSA_WEB_DIR names the built page (default build-web/web). Pin it to a
// few idle cores (taskset -c ...): the figures are a machine's.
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

/** @param {number[]} values */
function summary(values) {
  return `median ${median(values).toFixed(1)} ms, max ${Math.max(...values).toFixed(1)} ms`;
}

/**
 * @param {import("playwright-core").Browser} browser
 * @param {string} url
 * @returns {Promise<{ paint: number, contentful: number }>} the first paint and
 *   first contentful paint in ms since navigation start (NaN: none)
 */
async function firstPaint(browser, url) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url, { waitUntil: "load" });
  const times = await page.evaluate(() => new Promise((resolve) => {
    const look = () => {
      const paint = performance.getEntriesByName("first-paint")[0];
      const contentful = performance.getEntriesByName("first-contentful-paint")[0];
      if (paint) resolve({ paint: paint.startTime, contentful: contentful ? contentful.startTime : Number.NaN });
      else setTimeout(look, 10);
    };
    look();
  }));
  await context.close();
  return /** @type {{ paint: number, contentful: number }} */ (times);
}

/**
 * Watches the next click on Compute: the click's time stamp, the end of the
 * page's work on the frame that paints the grown results, and the start of
 * the frame after it; the browser's event timing of the click is read later.
 * @param {import("playwright-core").Page} page
 */
function watchCompute(page) {
  return page.evaluate(() => {
    const w = /** @type {any} */ (window);
    const results = /** @type {HTMLTextAreaElement} */ (document.getElementById("memoResults"));
    const before = results.value.length;
    w.korvessaCompute = new Promise((resolve) => {
      document.addEventListener("click", (event) => {
        const clicked = event.timeStamp;
        const look = () => {
          if (results.value.length > before && !document.getElementById("frmTemplateResults")?.hidden) {
            // This frame paints it: a task queued now runs after its rendering.
            /** @type {{ clicked: number, painted?: number, nextFrame?: number }} */
            const times = { clicked };
            setTimeout(() => {
              times.painted = performance.now() - clicked;
            });
            requestAnimationFrame(() => setTimeout(() => {
              times.nextFrame = performance.now() - clicked;
              resolve(times);
            }));
          } else {
            requestAnimationFrame(look);
          }
        };
        requestAnimationFrame(look);
      }, { capture: true, once: true });
    });
  });
}

/**
 * @param {import("playwright-core").Page} page
 * @param {number} clicked the click's time stamp
 * @returns {Promise<number>} the click's event-timing duration (ms), or NaN
 *   when the browser reported none (under 16 ms)
 */
function presented(page, clicked) {
  return page.evaluate((stamp) => new Promise((resolve) => {
    // Entries come with the frame after the one presented: wait two frames.
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => {
      const entry = /** @type {any[]} */ (/** @type {any} */ (window).korvessaEvents)
        .find((e) => e.name === "click" && Math.abs(e.startTime - stamp) < 1);
      resolve(entry ? entry.duration : Number.NaN);
    }, 50)));
  }), clicked);
}

/**
 * @param {import("playwright-core").Browser} browser
 * @param {string} url
 * @param {number} computes
 */
async function computeTimes(browser, url, computes) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => {
    const w = /** @type {any} */ (window);
    w.korvessaEvents = [];
    new PerformanceObserver((list) => {
      w.korvessaEvents.push(...list.getEntries().map((e) => e.toJSON()));
    }).observe(/** @type {any} */ ({ type: "event", durationThreshold: 16, buffered: true }));
  });
  await page.goto(url);
  await page.waitForSelector("html[data-ready=true]");
  // A user takes longer than this to type the first scores.
  await page.waitForTimeout(1000);
  /** @type {{ painted: number, presented: number, nextFrame: number }[]} */
  const times = [];
  for (let i = 0; i < computes; ++i) {
    await w.setScores(page, ["100", "95", "110", "87"]);
    await watchCompute(page);
    await page.click("#cmdCompute");
    const measured = /** @type {{ clicked: number, painted: number, nextFrame: number }} */ (
      await page.evaluate(() => /** @type {any} */ (window).korvessaCompute));
    times.push({ painted: measured.painted, nextFrame: measured.nextFrame, presented: await presented(page, measured.clicked) });
    await page.click("#cmdReturn");
  }
  await context.close();
  return times;
}

/**
 * @param {string} what
 * @param {{ painted: number, presented: number, nextFrame: number }[]} times
 */
function printComputes(what, times) {
  const reported = times.map((t) => t.presented).filter((t) => !Number.isNaN(t));
  console.log(`  ${what} (${times.length}): painted ${summary(times.map((t) => t.painted))}; presented ` +
    `${reported.length ? summary(reported) : "-"} (${times.length - reported.length} under 16 ms); ` +
    `next frame ${summary(times.map((t) => t.nextFrame))}`);
}

async function main() {
  const rounds = option("rounds", 30);
  const pages = option("pages", 6);
  const computes = option("computes", 20);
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
    let contentfulLater = 0;
    for (let round = 0; round < rounds; ++round) {
      const load = async (/** @type {boolean} */ bareFirst) => {
        if (bareFirst) return [await firstPaint(browser, bareServer.url), await firstPaint(browser, `${pageServer.url}index.html`)];
        const pageFirst = await firstPaint(browser, `${pageServer.url}index.html`);
        return [await firstPaint(browser, bareServer.url), pageFirst];
      };
      const [bare, page] = await load(round % 2 === 0);
      if (!(page.contentful <= page.paint)) ++contentfulLater;
      bareTimes.push(bare.paint);
      pageTimes.push(page.paint);
      ratios.push(page.paint / bare.paint);
    }
    console.log(`first paint, ${rounds} rounds: page ${summary(pageTimes)}; bare page ${summary(bareTimes)}; ` +
      `ratio of medians ${(median(pageTimes) / median(bareTimes)).toFixed(2)}, median ratio ${median(ratios).toFixed(2)}` +
      (contentfulLater ? `; ${contentfulLater} rounds painted the worksheet's text after the first paint` : ""));
    /** @type {{ painted: number, presented: number, nextFrame: number }[][]} */
    const sessions = [];
    for (let i = 0; i < pages; ++i) sessions.push(await computeTimes(browser, `${pageServer.url}index.html`, computes));
    console.log(`Compute to the report on screen, ${pages} pages of ${computes} Computes:`);
    printComputes("every Compute", sessions.flat());
    printComputes("a page's first", sessions.map((s) => s[0]));
    printComputes(`a page's last, with ${computes} reports`, sessions.map((s) => s[s.length - 1]));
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
