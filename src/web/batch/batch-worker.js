// @ts-check
// A batch worker: its own copy of the core (createKorvessaBatch, which the
// build puts before this code, after the worker messages) reading the chosen
// file in slices, one job at a time: the plan of the run, a part of it to
// score, or the run's summary.

(function () {
  "use strict";
  const Message = KorvessaBatchMessages;
  const Kind = Message.Kind;
  /** @type {any} */
  const scope = self;
  /** @type {{ readAsArrayBuffer(blob: Blob): ArrayBuffer }} */
  const reader = new scope.FileReaderSync();
  // The run's file: the first job a worker gets brings it (each copy of a
  // File sent to a worker costs the browser work of its own), the others
  // use it.
  // Where the worker can read no Blob, the page reads the file and sends its
  // bytes instead.
  /** @typedef {BatchSource} Source */
  /** @type {Source | null} */
  let file = null;

  // The file is read in windows of WindowBytes, the last two kept: each read
  // of a File costs the browser about a millisecond whatever its size, as
  // much as scoring 40 rows, and the core asks for 64 KiB at a time (the
  // header's and the part's at every part). Two: the header's window and
  // the part's.
  const WindowBytes = 1 << 20;
  /** @type {{ start: number, bytes: Uint8Array }[]} */
  let windows = [];

  /** @param {Source | null | undefined} given */
  function useFile(given) {
    if (!given || given === file) return;
    file = given;
    windows = [];
  }

  /** @param {Source} f @param {number} offset @param {number} size */
  function readCached(f, offset, size) {
    const end = Math.min(offset + size, f.size);
    if (!(f instanceof Blob)) return f.bytes.subarray(offset, end);
    let window = windows.find((w) => w.start <= offset && end <= w.start + w.bytes.length);
    if (!window) {
      const windowEnd = Math.min(f.size, offset + Math.max(size, WindowBytes));
      window = { start: offset, bytes: new Uint8Array(reader.readAsArrayBuffer(f.slice(offset, windowEnd))) };
      windows = [window, ...windows.slice(0, 1)];
    }
    return window.bytes.subarray(offset - window.start, end - window.start);
  }

  // Whether the file's first bytes can be read here: WebKit's worker started
  // from a Blob by a page opened from a folder can read no Blob at all.
  /** @param {Source} f */
  function readable(f) {
    try {
      readCached(f, 0, 1);
      return true;
    } catch {
      windows = [];
      return false;
    }
  }

  /** @type {Promise<any>} */
  const ready = createKorvessaBatch({
    /** @param {number} offset @param {number} size */
    readSlice(offset, size) {
      try {
        return readCached(/** @type {Source} */ (file), offset, size);
      } catch {
        windows = [];
        return null;
      }
    },
    /** @param {number} rows @param {number} bytes */
    planProgress(rows, bytes) {
      scope.postMessage(Message.planning(rows, bytes));
    },
  });

  /** @type {any} */
  let scorer = null;
  // The run the scorer is for: a worker may serve another run after this one.
  let scorerRun = -1;

  /** @param {Uint8Array<ArrayBuffer>[]} pieces */
  function joined(pieces) {
    if (pieces.length === 1) return pieces[0];
    const whole = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
      whole.set(piece, at);
      at += piece.length;
    }
    return whole;
  }

  scope.onmessage = async (/** @type {MessageEvent} */ event) => {
    const core = await ready;
    /** @type {BatchJob} */
    const job = event.data;
    if (job.kind === Kind.Plan) {
      useFile(job.file);
      const f = /** @type {Source} */ (file);
      if (!job.checked && !readable(f)) {
        scope.postMessage(Message.unreadable());
        return;
      }
      const plan = core.planBatch(f.name, f.size, job.choices, job.rowsPerPart);
      scope.postMessage(Message.planned(plan));
    } else if (job.kind === Kind.Score) {
      useFile(job.file);
      const f = /** @type {Source} */ (file);
      // One scorer for all the worker's parts of a run, which share what it
      // remembers.
      if (!scorer || scorerRun !== job.run) {
        if (scorer) scorer.delete();
        scorer = new core.BatchPartScorer();
        scorerRun = job.run;
      }
      // A job is a run of consecutive parts, whose results go back as one.
      const outs = [];
      const errs = [];
      let scoredRows = 0;
      let skippedRows = 0;
      for (const part of job.parts) {
        const scored = scorer.scorePart(f.name, f.size, job.choices, job.delimiter, part);
        if (!scored.ok) {
          scope.postMessage(Message.scoreFailed(job.index, { message: scored.message, reason: scored.reason }));
          return;
        }
        outs.push(scored.out);
        errs.push(scored.err);
        scoredRows += scored.scored;
        skippedRows += scored.skipped;
      }
      const bytes = joined(outs);
      const err = joined(errs);
      // The results go back as a Blob, which the browser may keep on disk,
      // when they are to be kept, so that the page's own thread never
      // handles their bytes; as bytes (handed over, not copied) when they
      // are written straight to a file, so that they are freed as soon as
      // they are written.
      const out = job.keep ? new Blob([bytes]) : bytes;
      scope.postMessage(Message.scored(job.index, out, err, scoredRows, skippedRows),
        job.keep ? [err.buffer] : [bytes.buffer, err.buffer]);
    } else if (job.kind === Kind.Summary) {
      scope.postMessage(Message.summaryText(core.batchSummary(job.scored, job.skipped)));
    } else if (job.kind === Kind.Names) {
      scope.postMessage(Message.savedNames(core.savedNames(job.fileName)));
    }
  };
})();
