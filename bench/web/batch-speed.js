// @ts-check
// The batch page's speed beside korvessa-batch's: generated cases scored by
// the page in headless Chromium (from its folder, the results saved as
// Blob parts) and by the command, with the same number of workers as jobs,
// report and --csv; the rate of each (cases a second, the median of the
// rounds) and the page's share of the command's. With --rows 1000000 it is
// also the check that a file of a million rows goes through: the page's
// processes' peak memory is printed beside the file's and the results' size.
// The longest task of the page's own thread during a run tells whether it
// stayed responsive (0: none over 50 ms).
//
//   node bench/web/batch-speed.js [--rows N] [--jobs 1,4,...] [--rounds N] [--kinds report,csv] [--picker]
//
// --picker: the results go to a save-file picker's file, as in Chromium,
// rather than into Blob parts (the file is a stand-in that keeps only its
// size, as a file on disk would).
//
// KORVESSA_WEB_DIR and KORVESSA_BATCH name another build's page and command.
// Run it on an otherwise idle machine.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const batch = require("../../tests/web/batch/batchSupport.js");

/** @param {string} name @param {string} fallback */
function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const rows = Number(option("--rows", "40000"));
const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
const jobsList = option("--jobs", `1,${cores}`).split(",").map(Number);
const rounds = Number(option("--rounds", "3"));
const kinds = option("--kinds", "report,csv").split(",");
const picker = process.argv.includes("--picker");

/** @param {number[]} values */
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The resident memory of the processes this benchmark started (Chromium:
// the browser, its renderers and workers), in bytes, from /proc.
function chromiumMemory() {
  /** @type {Map<number, number[]>} */
  const children = new Map();
  /** @type {Map<number, number>} */
  const resident = new Map();
  for (const name of fs.readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      const pid = Number(name);
      children.set(parent, [...(children.get(parent) || []), pid]);
      const match = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${name}/status`, "utf8"));
      resident.set(pid, match ? Number(match[1]) * 1024 : 0);
    } catch {
      // the process has ended
    }
  }
  let total = 0;
  const waiting = [...(children.get(process.pid) || [])];
  while (waiting.length > 0) {
    const pid = /** @type {number} */ (waiting.pop());
    total += resident.get(pid) || 0;
    waiting.push(...(children.get(pid) || []));
  }
  return total;
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-batch-speed-"));
  const file = path.join(scratch, "cases.csv");
  fs.writeFileSync(file, execFileSync("bash", [path.join(__dirname, "../../tests/windows/generate_cases.sh"),
    String(rows), "41"], { maxBuffer: 2 ** 31 }));
  const fileSize = fs.statSync(file).size;
  console.log(`${rows} generated rows (${(fileSize / 1e6).toFixed(1)} MB), ${cores} cores, ${rounds} rounds, `
    + `results ${picker ? "to a save-file picker's file" : "in Blob parts"}`);
  const browser = await batch.launch();
  const context = await batch.newContext(browser, picker ? { picker: "count" } : {});
  const page = await batch.openBatch(context);
  try {
    for (const kind of kinds) {
      for (const jobs of jobsList) {
        const args = kind === "csv" ? ["--csv"] : [];
        const nativeTimes = [];
        const pageTimes = [];
        let peak = 0;
        let resultsSize = 0;
        let longest = 0;
        for (let round = 0; round < rounds; round += 1) {
          let start = process.hrtime.bigint();
          const messages = fs.openSync(path.join(scratch, "native.err"), "w");
          const run = spawnSync(batch.nativeCommand(), [...args, "--jobs", String(jobs), "-o", path.join(scratch, "native.out"), file],
            { stdio: ["ignore", "ignore", messages] });
          fs.closeSync(messages);
          nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
          if (run.status !== 0 && run.status !== 1) throw new Error(`korvessa-batch ended with ${run.status}`);
          resultsSize = fs.statSync(path.join(scratch, "native.out")).size;

          await page.setInputFiles("#batchFile", file);
          await page.check(`#batchOutput_${kind}`);
          await page.locator("#batchWorkers").fill(String(jobs));
          // Tasks of the page's own thread over 50 ms while it runs: what
          // would keep it from answering the keyboard and the mouse.
          await page.evaluate(() => {
            const w = /** @type {any} */ (window);
            w.korvessaLongTasks = [];
            new PerformanceObserver((list) => {
              for (const entry of list.getEntries()) w.korvessaLongTasks.push(entry.duration);
            }).observe({ type: "longtask" });
          });
          const sampler = setInterval(() => { peak = Math.max(peak, chromiumMemory()); }, 250);
          start = process.hrtime.bigint();
          await batch.runToTheEnd(page, () => page.click("#batchScore"));
          pageTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
          clearInterval(sampler);
          longest = Math.max(longest, ...await page.evaluate(() => /** @type {any} */ (window).korvessaLongTasks));
          const status = await page.textContent("#batchStatus");
          if (!status || !/scored/.test(status)) throw new Error(`the page did not finish: ${status}`);
        }
        const nativeRate = rows / median(nativeTimes);
        const pageRate = rows / median(pageTimes);
        console.log(`${kind.padEnd(6)} jobs ${String(jobs).padStart(3)}: korvessa-batch ${Math.round(nativeRate)} rows/s `
          + `(${median(nativeTimes).toFixed(2)} s), page ${Math.round(pageRate)} rows/s (${median(pageTimes).toFixed(2)} s), `
          + `page/command ${(pageRate / nativeRate).toFixed(3)}; results ${(resultsSize / 1e6).toFixed(1)} MB, `
          + `Chromium's peak memory ${(peak / 1e6).toFixed(0)} MB, the page's longest task ${Math.round(longest)} ms`);
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
