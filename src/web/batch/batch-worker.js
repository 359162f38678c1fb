// @ts-check
// A batch worker: its own copy of the core (createKorvessaBatch, which the
// build puts before this code, after the worker messages) reading the chosen
// file in slices, one job at a time: the plan of the run, a part of it to
// score, or the run's summary. Where it can read no Blob, it reads the
// blocks of the file that the page read for it.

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
  /** @typedef {BatchSource} Source */
  /** @type {Source | null} */
  let file = null;

  // The file is read in blocks of BlockBytes from its start, the last
  // BlocksKept kept: each read of a File costs the browser about a
  // millisecond whatever its size, as much as scoring 40 rows, and the core
  // asks for 64 KiB at a time (the header's and the part's at every part):
  // the header's block, and the two a part may span.
  const BlockBytes = Message.BlockBytes;
  const BlocksKept = 3;
  /** @type {{ index: number, bytes: Uint8Array }[]} */
  let blocks = [];
  // Where the worker can read no Blob: the blocks the page read for it, those
  // of the plan not yet read past or those of the job at hand; null where
  // the page could not read one, or it reads otherwise than the plan read it.
  /** @type {Map<number, Uint8Array | null>} */
  let given = new Map();
  const BlocksAhead = Message.PlanBlocksAhead;
  // Each block's fingerprint as the run's plan read it. A browser may read a
  // file changed on disk since it was chosen as it is now (Firefox does)
  // rather than refuse it: a block that reads otherwise is refused here.
  /** @type {number[]} */
  let fingerprints = [];

  /** @param {Source | null | undefined} source @param {number[] | null} [planned] */
  function useFile(source, planned) {
    if (!source || source === file) return;
    file = source;
    blocks = [];
    given = new Map();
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
    if (!asPlanned(index, bytes)) throw new Error("the file has changed");
    blocks = [{ index, bytes }, ...blocks.slice(0, BlocksKept - 1)];
    return bytes;
  }

  // Whether the block reads as the plan read it (the first reading of it
  // sets that).
  /** @param {number} index @param {Uint8Array} bytes */
  function asPlanned(index, bytes) {
    const fingerprint = fingerprintOf(bytes);
    if (fingerprints[index] === undefined) fingerprints[index] = fingerprint;
    return fingerprints[index] === fingerprint;
  }

  // A block the page read, checked as one read here is.
  /** @param {BatchBlock} read */
  function take(read) {
    given.set(read.index, read.bytes && asPlanned(read.index, read.bytes) ? read.bytes : null);
  }

  // A block the page read; none where it has not come yet.
  /** @param {number} index */
  function givenBlock(index) {
    const bytes = given.get(index);
    if (bytes === undefined) return new Uint8Array(0);
    if (bytes === null) throw new Error("the file cannot be read");
    return bytes;
  }

  // Up to size bytes from offset on, within one block (a read may give
  // fewer bytes than asked; none at the end, and where the page has not sent
  // them yet).
  /** @param {Source} f @param {number} offset @param {number} size */
  function readCached(f, offset, size) {
    const end = Math.min(offset + size, f.size);
    if (offset >= end) return new Uint8Array(0);
    const index = Math.floor(offset / BlockBytes);
    const start = index * BlockBytes;
    const bytes = f instanceof Blob ? block(f, index) : givenBlock(index);
    return bytes.subarray(offset - start, end - start);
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

  // The plan of a file whose blocks the page reads, made as they come.
  /** @type {any} */
  let planner = null;
  // The latest run the worker was given a job of: the blocks and jobs of an
  // earlier one, sent before it ended, are not for it (a worker may serve
  // the next run).
  let latestRun = -1;

  // Reads on as far as the blocks have come; the plan made, it goes back.
  function planOn() {
    const step = planner.step();
    if (step.waiting) {
      const first = Math.floor(step.from / BlockBytes);
      for (const index of given.keys()) if (index < first) given.delete(index);
      return;
    }
    planner.delete();
    planner = null;
    given = new Map();
    scope.postMessage(Message.planned(step, fingerprints));
  }

  // The blocks the worker holds for a job: those of the job before that it
  // still needs, and those the job brings.
  /** @param {BatchJobBlocks} blocksOfJob */
  function holdForJob(blocksOfJob) {
    const kept = given;
    given = new Map();
    for (const index of blocksOfJob.held) if (kept.has(index)) given.set(index, /** @type {any} */ (kept.get(index)));
    for (const read of blocksOfJob.given) take(read);
  }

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

  /** @param {MessageEvent} event */
  async function answer(event) {
    const core = await ready;
    /** @type {BatchJob} */
    const job = event.data;
    if (job.kind === Kind.Plan || job.kind === Kind.Blocks || job.kind === Kind.Score) {
      if (job.run < latestRun) return;
      latestRun = job.run;
    }
    if (job.kind === Kind.Plan) {
      useFile(job.file);
      const f = /** @type {Source} */ (file);
      if (!(f instanceof Blob)) {
        if (planner) planner.delete();
        planner = new core.BatchPlanner(f.name, f.size, job.choices, job.rowsPerPart);
        planOn();
        return;
      }
      if (!readable(f)) {
        scope.postMessage(Message.unreadable());
        return;
      }
      const plan = core.planBatch(f.name, f.size, job.choices, job.rowsPerPart);
      scope.postMessage(Message.planned(plan, fingerprints));
    } else if (job.kind === Kind.Blocks) {
      if (!planner) return;
      const f = /** @type {Source} */ (file);
      for (const read of job.blocks) {
        take(read);
        const ahead = read.index + BlocksAhead;
        if (ahead * BlockBytes < f.size) scope.postMessage(Message.wants(ahead));
      }
      planOn();
    } else if (job.kind === Kind.Score) {
      useFile(job.file, job.fingerprints);
      if (job.blocks) holdForJob(job.blocks);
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
  }

  // What the core throws (the WebAssembly aborting, memory running out) is
  // thrown again outside the promise, where it reaches the page as the
  // worker's error event: a rejected promise in a worker reaches no one, and
  // the run would wait for ever.
  scope.onmessage = (/** @type {MessageEvent} */ event) => {
    answer(event).catch((error) => setTimeout(() => { throw error; }));
  };
})();
