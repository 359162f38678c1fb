// @ts-check
// A batch worker: its own copy of the core (createKorvessaBatch, which the
// build puts before this code) reading the chosen file in slices, one job at
// a time: the plan of the run, a part of it to score, or the run's summary.
"use strict";

(function () {
  /** @type {any} */
  const scope = self;
  /** @type {{ readAsArrayBuffer(blob: Blob): ArrayBuffer }} */
  const reader = new scope.FileReaderSync();
  /** @type {File | null} */
  let file = null;

  // The file is read in windows of WindowBytes, the last two kept: each read
  // of a File costs the browser about a millisecond whatever its size, as
  // much as scoring 40 rows, and the core asks for 64 KiB at a time (the
  // header's and the part's at every part). Two: the header's window and
  // the part's.
  const WindowBytes = 1 << 20;
  // Windows are of the file chosen for the run (each job brings a copy of
  // the same File, told by its name, size and time).
  /** @type {{ file: string, start: number, bytes: Uint8Array }[]} */
  let windows = [];

  /** @param {File} f @param {number} offset @param {number} size */
  function readCached(f, offset, size) {
    const key = `${f.name}\n${f.size}\n${f.lastModified}`;
    const end = Math.min(offset + size, f.size);
    let window = windows.find((w) => w.file === key && w.start <= offset && end <= w.start + w.bytes.length);
    if (!window) {
      const windowEnd = Math.min(f.size, offset + Math.max(size, WindowBytes));
      window = { file: key, start: offset, bytes: new Uint8Array(reader.readAsArrayBuffer(f.slice(offset, windowEnd))) };
      windows = [window, ...windows.slice(0, 1)];
    }
    return window.bytes.subarray(offset - window.start, end - window.start);
  }

  /** @type {Promise<any>} */
  const ready = scope.createKorvessaBatch({
    /** @param {number} offset @param {number} size */
    readSlice(offset, size) {
      try {
        return readCached(/** @type {File} */ (file), offset, size);
      } catch {
        windows = [];
        return null;
      }
    },
    /** @param {number} rows @param {number} bytes */
    planProgress(rows, bytes) {
      scope.postMessage({ kind: "planning", rows, bytes });
    },
  });

  /** @type {any} */
  let scorer = null;

  scope.onmessage = async (/** @type {MessageEvent} */ event) => {
    const core = await ready;
    const job = event.data;
    if (job.kind === "plan") {
      file = job.file;
      const f = /** @type {File} */ (file);
      const plan = core.planBatch(f.name, f.size, job.choices, job.rowsPerPart);
      scope.postMessage({ kind: "planned", plan });
    } else if (job.kind === "score") {
      file = job.file;
      const f = /** @type {File} */ (file);
      // One scorer for all the worker's parts, which share what it remembers.
      if (!scorer) scorer = new core.BatchPartScorer();
      const scored = scorer.scorePart(f.name, f.size, job.choices, job.delimiter, job.part);
      if (!scored.ok) {
        scope.postMessage({ kind: "scored", index: job.index, failure: scored.message });
        return;
      }
      // The results go back as bytes, handed over rather than copied; the
      // page gathers those it keeps into Blobs many parts at a time (the
      // browser makes each Blob in a call of its own).
      scope.postMessage({
        kind: "scored", index: job.index, out: scored.out, err: scored.err,
        scored: scored.scored, skipped: scored.skipped,
      }, [scored.out.buffer, scored.err.buffer]);
    } else if (job.kind === "summary") {
      scope.postMessage({ kind: "summary", text: core.batchSummary(job.scored, job.skipped) });
    }
  };
})();
