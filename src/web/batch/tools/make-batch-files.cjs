// Makes the batch page's files: batch.js with the core's texts filled in,
// the worker's code (the module, then the worker's own code), and that code
// as a string in a classic script for a page opened from a folder.
// Usage: node make-batch-files.cjs --core MODULE.js --out DIR --page batch.js --worker batch-worker.js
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
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, "batch.js"), page.replace(marker, () => JSON.stringify(texts)));
  const worker = `${fs.readFileSync(corePath, "utf8")}\n;\n${fs.readFileSync(argument("--worker"), "utf8")}`;
  fs.writeFileSync(path.join(out, "batch-worker.js"), worker);
  fs.writeFileSync(path.join(out, "batch-worker-source.js"),
    `"use strict";\nwindow.KorvessaBatchWorkerSource = ${JSON.stringify(worker)};\n`);
}

main().catch((error) => {
  console.error(`make-batch-files: ${error.message}`);
  process.exit(1);
});
