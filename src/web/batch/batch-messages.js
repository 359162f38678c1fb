// @ts-check
// The messages between the batch section and its workers, each made by one
// function here, which both sides call: the build puts this file before the
// section's code (batch.js) and inside the worker's (batch-worker.js).
//
// The page asks a worker for a run's plan, for jobs of its parts to score,
// and for the run's summary; the worker answers each, and tells how far the
// plan has read meanwhile.

/**
 * A file as a worker reads it: the File chosen, or its bytes where the
 * worker can read no Blob (the page read them).
 * @typedef {File | { name: string, size: number, bytes: Uint8Array }} BatchSource
 * @typedef {{ csv: boolean, delimiter: string, decimalSeparator: string }} BatchChoices
 * @typedef {{ offset: number, line: number, rows: number, anyScoredBefore: boolean }} BatchPart
 * A plan, or why the run cannot go on: message is the command's line for
 * the saved messages, reason the page's words for the status.
 * @typedef {{ ok: true, delimiter: string, rows: number, prologue: Uint8Array<ArrayBuffer>, parts: BatchPart[] }
 *   | { ok: false, message: Uint8Array<ArrayBuffer>, reason: string }} BatchPlan
 *
 * To a worker. file: null where the worker has it from an earlier job of
 * the run (fingerprints then too). checked: the page has read the file's
 * bytes itself, after the worker said it could not. names: what the run of
 * a file will save is named after it.
 * @typedef {{ kind: "plan", run: number, file: BatchSource, choices: BatchChoices, rowsPerPart: number, checked: boolean }} BatchPlanJob
 * @typedef {{ kind: "score", run: number, file: BatchSource | null, fingerprints: number[] | null, choices: BatchChoices, delimiter: string, parts: BatchPart[], index: number, keep: boolean }} BatchScoreJob
 * @typedef {{ kind: "summary", scored: number, skipped: number }} BatchSummaryJob
 * @typedef {{ kind: "names", fileName: string }} BatchNamesJob
 * @typedef {BatchPlanJob | BatchScoreJob | BatchSummaryJob | BatchNamesJob} BatchJob
 *
 * From a worker. A scored job carries its results (a Blob where they are
 * kept, else bytes), its messages and its counts, or why it stopped.
 * @typedef {{ kind: "planning", rows: number, bytes: number }} BatchPlanning
 * @typedef {{ kind: "unreadable" }} BatchUnreadable
 * The plan, and the fingerprints of the file's blocks as it read them,
 * which the workers that score it check the blocks they read against.
 * @typedef {{ kind: "planned", plan: BatchPlan, fingerprints: number[] }} BatchPlanned
 * @typedef {{ kind: "scored", index: number, out: Blob | Uint8Array<ArrayBuffer>, err: Uint8Array<ArrayBuffer>, scored: number, skipped: number }
 *   | { kind: "scored", index: number, failure: { message: Uint8Array<ArrayBuffer>, reason: string } }} BatchScored
 * @typedef {{ kind: "summary", text: string }} BatchSummary
 * The names of what a run of the file saves.
 * @typedef {{ report: string, csv: string, messages: string }} BatchSavedNames
 * @typedef {{ kind: "names", names: BatchSavedNames }} BatchNames
 * @typedef {BatchPlanning | BatchUnreadable | BatchPlanned | BatchScored | BatchSummary | BatchNames} BatchReply
 */

/* exported KorvessaBatchMessages */
const KorvessaBatchMessages = (() => {
  // Each message's kind, which tells it from the others.
  const Kind = Object.freeze({
    Plan: "plan", Score: "score", Summary: "summary", Names: "names",
    Planning: "planning", Unreadable: "unreadable", Planned: "planned", Scored: "scored", SummaryText: "summary",
    SavedNames: "names",
  });
  return Object.freeze({
    Kind,
    // To a worker.
    /** @returns {BatchPlanJob} @param {number} run @param {BatchSource} file @param {BatchChoices} choices @param {number} rowsPerPart @param {boolean} checked */
    plan: (run, file, choices, rowsPerPart, checked) => ({ kind: Kind.Plan, run, file, choices, rowsPerPart, checked }),
    /**
     * @returns {BatchScoreJob}
     * @param {number} run @param {BatchSource | null} file @param {number[] | null} fingerprints
     * @param {BatchChoices} choices @param {string} delimiter @param {BatchPart[]} parts @param {number} index @param {boolean} keep
     */
    score: (run, file, fingerprints, choices, delimiter, parts, index, keep) =>
      ({ kind: Kind.Score, run, file, fingerprints, choices, delimiter, parts, index, keep }),
    /** @returns {BatchSummaryJob} @param {number} scored @param {number} skipped */
    summary: (scored, skipped) => ({ kind: Kind.Summary, scored, skipped }),
    /** @returns {BatchNamesJob} @param {string} fileName */
    names: (fileName) => ({ kind: Kind.Names, fileName }),

    // From a worker.
    /** @returns {BatchPlanning} @param {number} rows @param {number} bytes */
    planning: (rows, bytes) => ({ kind: Kind.Planning, rows, bytes }),
    /** @returns {BatchUnreadable} */
    unreadable: () => ({ kind: Kind.Unreadable }),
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
