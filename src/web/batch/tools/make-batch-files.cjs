// Makes the batch page's files: batch.js, the worker messages then the
// section's code with the core's texts filled in; and batch-worker.js, one
// function holding the worker messages, the module and the worker's own
// code, which a worker runs and which a page loads as a script of its own,
// to start its workers from that function's text (a Blob made of the bytes
// the page loaded: a page opened from a folder may start no worker from a
// file, and a served page then runs no other version's code).
// Usage: node make-batch-files.cjs --core MODULE.js --out DIR --page batch.js --worker batch-worker.js --messages batch-messages.js
"use strict";

const fs = require("fs");
const path = require("path");

function argument(name) {
  const at = process.argv.indexOf(name);
  if (at < 0 || at + 1 >= process.argv.length) throw new Error(`missing ${name}`);
  return process.argv[at + 1];
}

async function main() {
  const corePath = path.resolve(argument("--core"));
  const out = argument("--out");
  const createKorvessaBatch = require(corePath);
  const core = await createKorvessaBatch({ readSlice: () => null, planProgress: () => {} });
  const texts = core.batchPageTexts();
  const marker = "/* @@json:BatchPageTexts@@ */ {}";
  const page = fs.readFileSync(argument("--page"), "utf8");
  if (!page.includes(marker)) throw new Error("batch.js has no place for the texts");
  const messages = fs.readFileSync(argument("--messages"), "utf8");
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, "batch.js"),
    `"use strict";\n${messages}\n${page.replace(marker, () => JSON.stringify(texts))}`);
  // The module is no strict code: the function starts with the messages.
  const worker = [
    "function KorvessaBatchWorker() {",
    messages,
    fs.readFileSync(corePath, "utf8"),
    ";",
    fs.readFileSync(argument("--worker"), "utf8"),
    "}",
    'if (typeof window === "undefined") KorvessaBatchWorker();',
    "",
  ].join("\n");
  fs.writeFileSync(path.join(out, "batch-worker.js"), worker);
}

main().catch((error) => {
  console.error(`make-batch-files: ${error.message}`);
  process.exit(1);
});
