// @ts-check
// The messages between the batch section and its workers, each made by one
// function here, which both sides call: the build puts this file before the
// section's code (batch.js) and inside the worker's (batch-worker.js).
//
// The page asks a worker for a run's plan, for jobs of its parts to score,
// and for the run's summary; the worker answers each, and tells how far the
// plan has read meanwhile. Where a worker can read no Blob, the page reads
// the file's blocks for it: those the plan asks for, one after another, and
// with each job those its parts are in.

/**
 * A file as a worker reads it: the File chosen, or its name and size where
 * the worker can read no Blob (the page reads its blocks).
 * @typedef {File | { name: string, size: number }} BatchSource
 * A block of the file, BlockBytes long but the last, read by the page: null
 * where the page could not read it.
 * @typedef {{ index: number, bytes: Uint8Array<ArrayBuffer> | null }} BatchBlock
 * The blocks a job's worker holds while it scores the job: held, their
 * indices; given, those of them the page sends with the job (it sent the
 * others with the worker's job before).
 * @typedef {{ held: number[], given: BatchBlock[] }} BatchJobBlocks
 * @typedef {{ csv: boolean, delimiter: string, decimalSeparator: string }} BatchChoices
 * @typedef {{ offset: number, line: number, rows: number, anyScoredBefore: boolean }} BatchPart
 * A plan, or why the run cannot go on: message is the command's line for
 * the saved messages, reason the page's words for the status.
 * @typedef {{ ok: true, delimiter: string, rows: number, prologue: Uint8Array<ArrayBuffer>, parts: BatchPart[] }
 *   | { ok: false, message: Uint8Array<ArrayBuffer>, reason: string }} BatchPlan
 *
 * To a worker. file: null where the worker has it from an earlier job of
 * the run (fingerprints then too). blocks: where the page reads the file.
 * names: what the run of a file will save is named after it.
 * @typedef {{ kind: "plan", run: number, file: BatchSource, choices: BatchChoices, rowsPerPart: number }} BatchPlanJob
 * @typedef {{ kind: "blocks", run: number, blocks: BatchBlock[] }} BatchBlocksJob
 * @typedef {{ kind: "score", run: number, file: BatchSource | null, fingerprints: number[] | null, choices: BatchChoices, delimiter: string, parts: BatchPart[], index: number, keep: boolean, blocks: BatchJobBlocks | null }} BatchScoreJob
 * @typedef {{ kind: "summary", scored: number, skipped: number }} BatchSummaryJob
 * @typedef {{ kind: "names", fileName: string }} BatchNamesJob
 * @typedef {BatchPlanJob | BatchBlocksJob | BatchScoreJob | BatchSummaryJob | BatchNamesJob} BatchJob
 *
 * From a worker. A scored job carries its results (a Blob where they are
 * kept, else bytes), its messages and its counts, or why it stopped.
 * @typedef {{ kind: "planning", rows: number, bytes: number }} BatchPlanning
 * @typedef {{ kind: "unreadable" }} BatchUnreadable
 * The block the plan asks the page for (it has asked for those before).
 * @typedef {{ kind: "wants", index: number }} BatchWants
 * The plan, and the fingerprints of the file's blocks as it read them,
 * which the workers that score it check the blocks they read against.
 * @typedef {{ kind: "planned", plan: BatchPlan, fingerprints: number[] }} BatchPlanned
 * @typedef {{ kind: "scored", index: number, out: Blob | Uint8Array<ArrayBuffer>, err: Uint8Array<ArrayBuffer>, scored: number, skipped: number }
 *   | { kind: "scored", index: number, failure: { message: Uint8Array<ArrayBuffer>, reason: string } }} BatchScored
 * @typedef {{ kind: "summary", text: string }} BatchSummary
 * The names of what a run of the file saves.
 * @typedef {{ report: string, csv: string, messages: string }} BatchSavedNames
 * @typedef {{ kind: "names", names: BatchSavedNames }} BatchNames
 * @typedef {BatchPlanning | BatchUnreadable | BatchWants | BatchPlanned | BatchScored | BatchSummary | BatchNames} BatchReply
 */

/* exported KorvessaBatchMessages */
const KorvessaBatchMessages = (() => {
  // Each message's kind, which tells it from the others.
  const Kind = Object.freeze({
    Plan: "plan", Blocks: "blocks", Score: "score", Summary: "summary", Names: "names",
    Planning: "planning", Unreadable: "unreadable", Wants: "wants", Planned: "planned", Scored: "scored",
    SummaryText: "summary", SavedNames: "names",
  });
  return Object.freeze({
    Kind,
    // The file is read in blocks of BlockBytes from its start, by a worker
    // or, for a worker that can read no Blob, by the page.
    BlockBytes: 1 << 20,
    // Blocks of the plan the page reads ahead of the one the plan reads, for
    // a worker that can read no Blob: the first ones unasked, then each when
    // the worker has the one so many before it.
    PlanBlocksAhead: 2,
    // To a worker.
    /** @returns {BatchPlanJob} @param {number} run @param {BatchSource} file @param {BatchChoices} choices @param {number} rowsPerPart */
    plan: (run, file, choices, rowsPerPart) => ({ kind: Kind.Plan, run, file, choices, rowsPerPart }),
    /** @returns {BatchBlocksJob} @param {number} run @param {BatchBlock[]} blocks */
    blocks: (run, blocks) => ({ kind: Kind.Blocks, run, blocks }),
    /**
     * @returns {BatchScoreJob}
     * @param {number} run @param {BatchSource | null} file @param {number[] | null} fingerprints
     * @param {BatchChoices} choices @param {string} delimiter @param {BatchPart[]} parts @param {number} index @param {boolean} keep
     * @param {BatchJobBlocks | null} blocks
     */
    score: (run, file, fingerprints, choices, delimiter, parts, index, keep, blocks) =>
      ({ kind: Kind.Score, run, file, fingerprints, choices, delimiter, parts, index, keep, blocks }),
    /** @returns {BatchSummaryJob} @param {number} scored @param {number} skipped */
    summary: (scored, skipped) => ({ kind: Kind.Summary, scored, skipped }),
    /** @returns {BatchNamesJob} @param {string} fileName */
    names: (fileName) => ({ kind: Kind.Names, fileName }),

    // From a worker.
    /** @returns {BatchPlanning} @param {number} rows @param {number} bytes */
    planning: (rows, bytes) => ({ kind: Kind.Planning, rows, bytes }),
    /** @returns {BatchUnreadable} */
    unreadable: () => ({ kind: Kind.Unreadable }),
    /** @returns {BatchWants} @param {number} index */
    wants: (index) => ({ kind: Kind.Wants, index }),
    /** @returns {BatchPlanned} @param {BatchPlan} plan @param {number[]} fingerprints */
    planned: (plan, fingerprints) => ({ kind: Kind.Planned, plan, fingerprints }),
    /**
     * @returns {BatchScored} @param {number} index @param {Blob | Uint8Array<ArrayBuffer>} out
     * @param {Uint8Array<ArrayBuffer>} err @param {number} scored @param {number} skipped
     */
    scored: (index, out, err, scored, skipped) => ({ kind: Kind.Scored, index, out, err, scored, skipped }),
    /** @returns {BatchScored} @param {number} index @param {{ message: Uint8Array<ArrayBuffer>, reason: string }} failure */
    scoreFailed: (index, failure) => ({ kind: Kind.Scored, index, failure }),
    /** @returns {BatchSummary} @param {string} text */
    summaryText: (text) => ({ kind: Kind.SummaryText, text }),
    /** @returns {BatchNames} @param {BatchSavedNames} names */
    savedNames: (names) => ({ kind: Kind.SavedNames, names }),
  });
})();
