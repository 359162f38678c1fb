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

  /** @type {Promise<any>} */
  const ready = scope.createKorvessaBatch({
    /** @param {number} offset @param {number} size */
    readSlice(offset, size) {
      try {
        return new Uint8Array(reader.readAsArrayBuffer(/** @type {File} */ (file).slice(offset, offset + size)));
      } catch {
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
      // The results go back as a Blob, which the browser may keep on disk,
      // when they are to be kept; as bytes when they are written straight
      // to a file, so that they are freed as soon as they are written.
      const out = job.keep ? new Blob([scored.out]) : scored.out;
      scope.postMessage({
        kind: "scored", index: job.index, out, err: scored.err,
        scored: scored.scored, skipped: scored.skipped,
      }, job.keep ? [scored.err.buffer] : [scored.out.buffer, scored.err.buffer]);
    } else if (job.kind === "summary") {
      scope.postMessage({ kind: "summary", text: core.batchSummary(job.scored, job.skipped) });
    }
  };
})();
