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

  // The file is read in blocks of BlockBytes from its start, the last
  // BlocksKept kept: each read of a File costs the browser about a
  // millisecond whatever its size, as much as scoring 40 rows, and the core
  // asks for 64 KiB at a time (the header's and the part's at every part):
  // the header's block, and the two a part may span.
  const BlockBytes = 1 << 20;
  const BlocksKept = 3;
  /** @type {{ index: number, bytes: Uint8Array }[]} */
  let blocks = [];
  // Each block's fingerprint as the run's plan read it. A browser may read a
  // file changed on disk since it was chosen as it is now (Firefox does)
  // rather than refuse it: a block that reads otherwise is refused here.
  /** @type {number[]} */
  let fingerprints = [];

  /** @param {Source | null | undefined} given @param {number[] | null} [planned] */
  function useFile(given, planned) {
    if (!given || given === file) return;
    file = given;
    blocks = [];
    fingerprints = planned ? [...planned] : [];
  }

  // FNV-1a, 32 bits.
  /** @param {Uint8Array} bytes */
  function fingerprintOf(bytes) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < bytes.length; i += 1) hash = Math.imul(hash ^ bytes[i], 0x01000193);
    return hash >>> 0;
  }

  /** @param {Blob} f @param {number} index */
  function block(f, index) {
    const kept = blocks.find((b) => b.index === index);
    if (kept) return kept.bytes;
    const start = index * BlockBytes;
    const bytes = new Uint8Array(reader.readAsArrayBuffer(f.slice(start, Math.min(f.size, start + BlockBytes))));
    const fingerprint = fingerprintOf(bytes);
    if (fingerprints[index] === undefined) fingerprints[index] = fingerprint;
    else if (fingerprints[index] !== fingerprint) throw new Error("the file has changed");
    blocks = [{ index, bytes }, ...blocks.slice(0, BlocksKept - 1)];
    return bytes;
  }

  // Up to size bytes from offset on, within one block (a read may give
  // fewer bytes than asked; none only at the end).
  /** @param {Source} f @param {number} offset @param {number} size */
  function readCached(f, offset, size) {
    const end = Math.min(offset + size, f.size);
    if (!(f instanceof Blob)) return f.bytes.subarray(offset, end);
    if (offset >= end) return new Uint8Array(0);
    const index = Math.floor(offset / BlockBytes);
    const start = index * BlockBytes;
    return block(f, index).subarray(offset - start, end - start);
  }

  // Whether the file's first bytes can be read here: WebKit's worker started
  // from a Blob by a page opened from a folder can read no Blob at all.
  /** @param {Source} f */
  function readable(f) {
    try {
      readCached(f, 0, 1);
      return true;
    } catch {
      blocks = [];
      fingerprints = [];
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
        blocks = [];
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
      scope.postMessage(Message.planned(plan, fingerprints));
    } else if (job.kind === Kind.Score) {
      useFile(job.file, job.fingerprints);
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
