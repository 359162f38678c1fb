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
// With --held N, further pages first hold N reports (Computes clicked by the
// page's own script, as fast as it shows them), then measure --computes more
// real clicks: a Compute with that many reports in the results text.
//
//   node bench/web/page_bench.js [--rounds N] [--pages N] [--computes N] [--held N] [--before DIR]
// KORVESSA_WEB_DIR names the built page (default build-web/web); --before
// names another build of it (an earlier version's web/), measured in the
// same run, page by page in turn with this one. Pin it to a few idle cores
// (taskset -c ...): the figures are a machine's.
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
/** @param {string} webDir */
function servedFiles(webDir) {
  const sw = fs.readFileSync(path.join(webDir, "sw.js"), "utf8");
  const match = /const Files = (\[.*\]);/.exec(sw);
  if (!match) throw new Error("no file list in sw.js");
  return /** @type {string[]} */ (JSON.parse(match[1])).filter((file) => file !== "./");
}

/** @param {string} webDir */
function sizes(webDir) {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const file of servedFiles(webDir)) {
    const bytes = fs.readFileSync(path.join(webDir, file));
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
 * Fills the results text with reports: Computes clicked by a script in the
 * page, each once the one before it is on screen.
 * @param {import("playwright-core").Page} page
 * @param {number} reports
 */
function holdReports(page, reports) {
  return page.evaluate(async (count) => {
    const results = /** @type {HTMLElement} */ (document.getElementById("frmTemplateResults"));
    const scores = ["100", "95", "110", "87"];
    for (let i = 0; i < count; ++i) {
      scores.forEach((text, field) => {
        /** @type {HTMLInputElement} */ (document.getElementById(`txtInput${field + 1}`)).value = text;
      });
      /** @type {HTMLElement} */ (document.getElementById("cmdCompute")).click();
      while (results.hidden) await new Promise((resolve) => setTimeout(resolve));
      /** @type {HTMLElement} */ (document.getElementById("cmdReturn")).click();
    }
  }, reports);
}

/**
 * @param {import("playwright-core").Browser} browser
 * @param {string} url
 * @param {number} computes
 * @param {number} held reports in the text before the first measured Compute
 */
async function computeTimes(browser, url, computes, held = 0) {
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
  if (held > 0) {
    await holdReports(page, held);
    await page.waitForTimeout(1000);
  }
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

/**
 * Sizes, first paints and Computes of one build of the page, its pages
 * measured in turn with those of the others.
 * @param {string[]} dirs the builds' web/ folders
 * @param {{ rounds: number, pages: number, computes: number, held: number }} counts
 */
async function measure(dirs, counts) {
  const bareDir = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-bare-"));
  fs.writeFileSync(path.join(bareDir, "index.html"), barePage);
  const servers = await Promise.all(dirs.map((dir) => w.serve(dir)));
  const bareServer = await w.serve(bareDir);
  const browser = await w.launch();
  try {
    const builds = dirs.map((dir, i) => ({
      dir, url: `${servers[i].url}index.html`,
      /** @type {{ paint: number, contentful: number }[]} */ pages: [],
      /** @type {number[]} */ bare: [],
      /** @type {{ painted: number, presented: number, nextFrame: number }[][]} */ sessions: [],
      /** @type {{ painted: number, presented: number, nextFrame: number }[][]} */ heldSessions: [],
    }));
    for (let round = 0; round < counts.rounds; ++round) {
      for (const build of round % 2 === 0 ? builds : [...builds].reverse()) {
        const bareFirst = round % 4 < 2;
        if (bareFirst) build.bare.push((await firstPaint(browser, bareServer.url)).paint);
        build.pages.push(await firstPaint(browser, build.url));
        if (!bareFirst) build.bare.push((await firstPaint(browser, bareServer.url)).paint);
      }
    }
    for (let i = 0; i < counts.pages; ++i) {
      for (const build of builds) build.sessions.push(await computeTimes(browser, build.url, counts.computes));
    }
    if (counts.held > 0) {
      for (let i = 0; i < Math.max(1, Math.ceil(counts.pages / 3)); ++i) {
        for (const build of builds) build.heldSessions.push(await computeTimes(browser, build.url, 5, counts.held));
      }
    }
    for (const build of builds) {
      console.log(`\n== ${build.dir}`);
      sizes(build.dir);
      const pageTimes = build.pages.map((p) => p.paint);
      const ratios = pageTimes.map((t, i) => t / build.bare[i]);
      const contentfulLater = build.pages.filter((p) => !(p.contentful <= p.paint)).length;
      console.log(`first paint, ${counts.rounds} rounds: page ${summary(pageTimes)}; bare page ${summary(build.bare)}; ` +
        `ratio of medians ${(median(pageTimes) / median(build.bare)).toFixed(2)}, median ratio ${median(ratios).toFixed(2)}` +
        (contentfulLater ? `; ${contentfulLater} rounds painted the worksheet's text after the first paint` : ""));
      console.log(`Compute to the report on screen, ${counts.pages} pages of ${counts.computes} Computes:`);
      printComputes("every Compute", build.sessions.flat());
      printComputes("a page's first", build.sessions.map((s) => s[0]));
      printComputes(`a page's last, with ${counts.computes} reports`, build.sessions.map((s) => s[s.length - 1]));
      if (build.heldSessions.length) printComputes(`with ${counts.held} reports held`, build.heldSessions.flat());
    }
  } finally {
    await browser.close();
    await Promise.all(servers.map((server) => server.close()));
    await bareServer.close();
    fs.rmSync(bareDir, { recursive: true, force: true });
  }
}

async function main() {
  const counts = {
    rounds: option("rounds", 30), pages: option("pages", 6), computes: option("computes", 20), held: option("held", 0),
  };
  const at = process.argv.indexOf("--before");
  const dirs = at > 0 ? [path.resolve(process.argv[at + 1]), w.webDir] : [w.webDir];
  console.log(`Chromium, ${dirs.join(" and ")}`);
  await measure(dirs, counts);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
