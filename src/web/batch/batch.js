// @ts-check
// Batch scoring in the page: a CSV file of cases scored as korvessa-batch
// scores it, by as many workers as the machine has cores, each with its own
// copy of the core. One worker checks the whole file and plans the run in
// parts; the parts are scored by all of them and written in order, straight
// into the file chosen in the save-file picker where the browser has one,
// else into Blob parts that the browser may keep on disk until they are
// saved. The page shows what the core gives back: the results' bytes, its
// messages by row and its summary; every text comes from the core.
"use strict";

(function () {
  const Message = KorvessaBatchMessages;
  const Kind = Message.Kind;
  /** @type {Record<string, string>} */
  const texts = /* @@json:BatchPageTexts@@ */ {};
  // Rows a part holds: small enough to share a file out among the workers,
  // large enough that handing a part over costs little beside scoring it.
  const RowsPerPart = 128;
  // A worker is sent runs of consecutive parts (jobs), up to PartsPerJob,
  // fewer where the file has too few to give each worker JobsPerWorker of
  // them: each message costs the page and the worker time of their own,
  // while the jobs must stay many enough to share out evenly.
  const PartsPerJob = 16;
  const JobsPerWorker = 8;
  // Jobs scored ahead of the one to be written next, per worker: bounds what
  // is held at once however large the file.
  const JobsAheadPerWorker = 3;
  // Jobs sent to a worker at once: the next waits in its queue while it
  // scores one, so that it never waits for the page's answer (a message's
  // way there and back costs about a millisecond).
  const JobsQueuedPerWorker = 2;
  // Messages listed on the page; all of them are kept for Save messages.
  const MessagesListed = 1000;
  // korvessa-batch's most jobs.
  const MostWorkers = 256;

  /** @type {any} */
  const page = window;

  /**
   * @param {string} tag
   * @param {Record<string, string>} [attributes]
   * @param {(Node | string)[]} [children]
   */
  function element(tag, attributes = {}, children = []) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
    for (const child of children) node.append(child);
    return node;
  }

  /** @param {string} name @param {string} value @param {string} label @param {boolean} checked */
  function radio(name, value, label, checked) {
    const input = element("input", { type: "radio", name, value, id: `${name}_${value}` });
    /** @type {HTMLInputElement} */ (input).checked = checked;
    return element("label", { for: input.id }, [input, " ", label]);
  }

  /** @param {string} id @param {[string, string][]} options */
  function select(id, options) {
    return element("select", { id }, options.map(([value, label]) => element("option", { value }, [label])));
  }

  // The report's decimal separator as the browser's regional settings have
  // it, where it is one of those offered.
  function localeDecimalSeparator() {
    const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === "decimal");
    return part && part.value === "," ? "," : ".";
  }

  // The section's own styles, beside this script.
  function addStyles() {
    const script = document.querySelector("script[src$='batch/batch.js']");
    const href = script ? new URL("batch.css", /** @type {HTMLScriptElement} */ (script).src).href : "batch/batch.css";
    document.head.append(element("link", { rel: "stylesheet", href }));
  }

  function build(/** @type {HTMLElement} */ section) {
    const cores = Math.min(navigator.hardwareConcurrency || 1, MostWorkers);
    section.replaceChildren(
      element("h2", { id: "batchTitle" }, [texts.SectionTitle]),
      element("p", {}, [texts.Description]),
      element("div", { id: "batchDrop", class: "batch-drop" }, [
        element("label", { for: "batchFile" }, [texts.FileLabel]), " ",
        element("input", { type: "file", id: "batchFile", accept: ".csv,.tsv,.txt,text/csv,text/plain" }), " ",
        element("span", { id: "batchDropText" }, [texts.DropText]),
      ]),
      element("fieldset", { id: "batchOutput" }, [
        element("legend", {}, [texts.OutputLegend]),
        radio("batchOutput", "report", texts.ReportChoice, true), " ",
        radio("batchOutput", "csv", texts.CsvChoice, false),
      ]),
      element("p", {}, [
        element("label", { for: "batchDelimiter" }, [texts.DelimiterLabel]), " ",
        select("batchDelimiter", [["", texts.DelimiterFromHeader], [",", texts.DelimiterComma],
          [";", texts.DelimiterSemicolon], ["\t", texts.DelimiterTab]]),
      ]),
      element("p", {}, [
        element("label", { for: "batchDecimalSeparator" }, [texts.DecimalSeparatorLabel]), " ",
        select("batchDecimalSeparator", [[".", "."], [",", ","]]),
      ]),
      element("p", {}, [
        element("label", { for: "batchWorkers" }, [texts.WorkersLabel]), " ",
        element("input", { type: "number", id: "batchWorkers", min: "1", max: String(MostWorkers), value: String(cores) }),
      ]),
      element("p", {}, [
        element("button", { type: "button", id: "batchScore" }, [texts.ScoreButton]), " ",
        element("button", { type: "button", id: "batchCancel", disabled: "" }, [texts.CancelButton]),
      ]),
      element("p", {}, [
        element("label", { for: "batchProgress" }, [texts.ProgressLabel]), " ",
        element("progress", { id: "batchProgress", max: "1", value: "0" }), " ",
        element("span", { id: "batchStatus", role: "status" }),
      ]),
      element("p", {}, [
        element("button", { type: "button", id: "batchSaveResults", disabled: "" }, [texts.SaveResultsButton]), " ",
        element("button", { type: "button", id: "batchSaveMessages", disabled: "" }, [texts.SaveMessagesButton]),
      ]),
      element("h3", { id: "batchMessagesTitle" }, [texts.MessagesLabel]),
      // Focusable, so that the keyboard can scroll through the messages.
      element("ul", { id: "batchMessages", "aria-labelledby": "batchMessagesTitle", tabindex: "0" }),
    );
    /** @type {HTMLSelectElement} */ (section.querySelector("#batchDecimalSeparator")).value = localeDecimalSeparator();
  }

  /** @param {string} id */
  const byId = (id) => /** @type {any} */ (document.getElementById(id));

  // The workers' code: batch-worker.js, loaded once as a script of the page
  // (a page opened from a folder may start no worker from a file), whose
  // function KorvessaBatchWorker each worker runs, from a Blob of its text.
  // So every worker runs the code the page loaded with its other files,
  // never that of another version put on the server since.
  /** @type {Promise<string> | null} */
  let workerUrl = null;
  function workerScript() {
    if (workerUrl) return workerUrl;
    workerUrl = new Promise((resolve, reject) => {
      const made = () => {
        const source = `(${String(page.KorvessaBatchWorker)})();\n`;
        resolve(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
      };
      if (page.KorvessaBatchWorker) return made();
      const script = document.createElement("script");
      script.src = new URL("batch/batch-worker.js", document.baseURI).href;
      script.onload = made;
      script.onerror = () => reject(new Error("batch-worker.js"));
      document.head.append(script);
    });
    return workerUrl;
  }

  /**
   * Where the results go: the picker's writable file, or Blob parts.
   * keeps: the results are kept until they are saved (as Blobs), rather
   * than written to a file (as bytes).
   * @typedef {{ keeps: boolean, write(data: Blob | Uint8Array<ArrayBuffer>): Promise<void>, close(): Promise<void>, abort(): Promise<void>, blob(): Blob | null }} Sink
   */

  // Parts gathered into one Blob, many at a time: a Blob for each part costs
  // the browser a call apiece, and one Blob made of a run's thousands of
  // parts at its end would hold up the page. The bytes not yet in a Blob
  // stay below PartsGathered parts and BytesGathered bytes.
  const PartsGathered = 64;
  const BytesGathered = 4 << 20;
  function blobGatherer() {
    /** @type {Blob[]} */
    let gathered = [];
    /** @type {(Blob | Uint8Array<ArrayBuffer>)[]} */
    let recent = [];
    let recentBytes = 0;
    return {
      /** @param {Blob | Uint8Array<ArrayBuffer>} part */
      add(part) {
        recent.push(part);
        recentBytes += part instanceof Blob ? part.size : part.byteLength;
        if (recent.length < PartsGathered && recentBytes < BytesGathered) return;
        gathered.push(new Blob(recent));
        recent = [];
        recentBytes = 0;
      },
      clear() { gathered = []; recent = []; recentBytes = 0; },
      whole() { return new Blob([...gathered, ...recent]); },
    };
  }

  /** @returns {Sink} */
  function blobSink() {
    const parts = blobGatherer();
    return {
      keeps: true,
      async write(data) { parts.add(data); },
      async close() {},
      async abort() { parts.clear(); },
      blob() { return parts.whole(); },
    };
  }

  /** @param {any} writable @returns {Sink} */
  function fileSink(writable) {
    return {
      keeps: false,
      write: (data) => writable.write(data),
      close: () => writable.close(),
      // The browser writes into a file of its own until close(): abort
      // leaves the chosen file as it was.
      abort: () => writable.abort().catch(() => {}),
      blob: () => null,
    };
  }

  /** @param {string} name @param {boolean} csv */
  async function pickedSink(name, csv) {
    if (typeof page.showSaveFilePicker !== "function") return blobSink();
    const types = csv
      ? [{ description: texts.CsvChoice, accept: { "text/csv": [".csv"] } }]
      : [{ description: texts.ReportChoice, accept: { "text/plain": [".txt"] } }];
    const handle = await page.showSaveFilePicker({ suggestedName: name, types });
    return fileSink(await handle.createWritable());
  }

  /** @param {Blob} blob @param {string} name */
  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = element("a", { href: url, download: name });
    document.body.append(link);
    /** @type {HTMLAnchorElement} */ (link).click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  /** @param {Blob} blob @param {string} name */
  async function save(blob, name) {
    if (typeof page.showSaveFilePicker === "function") {
      try {
        const handle = await page.showSaveFilePicker({ suggestedName: name });
        const writable = await handle.createWritable();
        await writable.write(blob);
        await writable.close();
      } catch (error) {
        if (!(error instanceof DOMException && error.name === "AbortError")) throw error;
      }
      return;
    }
    download(blob, name);
  }

  // A worker kept from the last run that was not cancelled, which plans the
  // next: while it lives, the browser keeps its compiled code of the core,
  // optimized as it ran, and gives it to the next run's new workers too,
  // which would otherwise score their first parts several times slower. (It
  // keeps nothing of the run: its scorer is made anew for each run.)
  /** @type {Worker | null} */
  let spare = null;
  let runs = 0;

  /**
   * The names of what a run of the file saves, as the core makes them from
   * the file's name; asked of the worker that will plan the run.
   * @param {string} fileName
   * @returns {Promise<BatchSavedNames>}
   */
  async function savedNamesOf(fileName) {
    const worker = spare || new Worker(await workerScript());
    spare = worker;
    return new Promise((resolve, reject) => {
      worker.onerror = (event) => { event.preventDefault(); spare = null; worker.terminate(); reject(new Error(event.message)); };
      worker.onmessage = (event) => {
        /** @type {BatchReply} */
        const reply = event.data;
        if (reply.kind === Kind.SavedNames) resolve(reply.names);
      };
      worker.postMessage(Message.names(fileName));
    });
  }

  // Blocks of the file read by the page for workers that can read no Blob
  // (WebKit's, started from a Blob by a page opened from a folder): each is
  // read once and kept while jobs still to be sent may need it, so that the
  // page holds a few of them however large the file. null: the page could
  // not read it, which the core then reports.
  /** @param {File} file */
  function pageBlocks(file) {
    const BlockBytes = Message.BlockBytes;
    /** @type {Map<number, Promise<Uint8Array<ArrayBuffer> | null>>} */
    const kept = new Map();
    /** @param {number} index @returns {Promise<Uint8Array<ArrayBuffer> | null>} */
    const readBlock = (index) => file.slice(index * BlockBytes, Math.min(file.size, (index + 1) * BlockBytes))
      .arrayBuffer().then((bytes) => new Uint8Array(bytes), () => null);
    return {
      // A block read for one worker alone (the plan's), not kept.
      /** @param {number} index @returns {Promise<BatchBlock>} */
      async once(index) { return { index, bytes: await readBlock(index) }; },
      /** @param {number} index @returns {Promise<BatchBlock>} */
      async kept(index) {
        let read = kept.get(index);
        if (!read) {
          read = readBlock(index);
          kept.set(index, read);
        }
        return { index, bytes: await read };
      },
      // Those no job still to be sent needs: before first, but for the
      // header's.
      /** @param {number} first @param {number[]} header */
      dropBefore(first, header) {
        for (const index of kept.keys()) if (index < first && !header.includes(index)) kept.delete(index);
      },
      // The blocks that the bytes from start to end (not included) are in.
      /** @param {number} start @param {number} end */
      spanned(start, end) {
        /** @type {number[]} */
        const indices = [];
        for (let index = Math.floor(start / BlockBytes); index * BlockBytes < Math.min(end, file.size); index += 1) indices.push(index);
        return indices;
      },
    };
  }

  /**
   * One run: the plan, then the parts in order.
   * @param {File} givenFile
   * @param {{ csv: boolean, delimiter: string, decimalSeparator: string }} choices
   * @param {number} workerCount
   * @param {Sink} sink
   */
  function startRun(givenFile, choices, workerCount, sink) {
    /** @type {BatchSource} */
    let file = givenFile;
    // The page reads the file's blocks for the workers, which cannot.
    /** @type {ReturnType<typeof pageBlocks> | null} */
    let blocks = null;
    /** @type {Worker[]} */
    const workers = [];
    const decoder = new TextDecoder();
    const messageParts = blobGatherer();
    let listed = 0;
    let cancelled = false;
    let scored = 0;
    let skipped = 0;
    /** @type {(value: any) => void} */
    let finish = () => {};
    /** @type {(error: any) => void} */
    let fail = () => {};
    const done = new Promise((resolve, reject) => { finish = resolve; fail = reject; });
    let broken = false;
    runs += 1;
    const run = runs;

    /** @param {Uint8Array<ArrayBuffer>} bytes @param {boolean} [shown] listed as well as kept */
    function addMessages(bytes, shown = true) {
      if (bytes.length === 0) return;
      messageParts.add(bytes);
      if (!shown || listed >= MessagesListed) return;
      const list = byId("batchMessages");
      const lines = decoder.decode(bytes).split("\n");
      lines.pop();
      for (const line of lines) {
        if (listed >= MessagesListed) break;
        list.append(element("li", {}, [line]));
        listed += 1;
      }
    }

    /** @param {boolean} keepOne */
    function stop(keepOne) {
      const ending = workers.splice(0);
      if (keepOne && !broken && ending.length > 0) {
        spare = /** @type {Worker} */ (ending.shift());
        spare.onmessage = null;
      }
      for (const worker of ending) worker.terminate();
    }

    /** @param {number} value */
    const progress = (value) => { byId("batchProgress").value = value; };

    async function scoreRun() {
      const url = await workerScript();
      if (cancelled) return;
      /** @param {Worker} worker */
      const adopt = (worker) => {
        worker.onerror = (event) => { event.preventDefault(); broken = true; fail(new Error(event.message)); };
        workers.push(worker);
      };
      const addWorker = () => adopt(new Worker(url));
      // One worker plans the run; the others start as soon as the rows
      // checked tell that there are parts enough for them (the plan's parts
      // hold RowsPerPart rows each), so that they load the core meanwhile.
      if (spare) {
        adopt(spare);
        spare = null;
      } else {
        addWorker();
      }
      /** @param {number} rows */
      const addWorkersFor = (rows) => {
        while (workers.length < Math.min(workerCount, Math.floor(rows / RowsPerPart))) addWorker();
      };
      byId("batchStatus").textContent = texts.CheckingText;
      /** @type {BatchPlanned} */
      const planned = await new Promise((resolve) => {
        workers[0].onmessage = (event) => {
          /** @type {BatchReply} */
          const reply = event.data;
          if (reply.kind === Kind.Planning) {
            progress(file.size > 0 ? reply.bytes / file.size : 0);
            addWorkersFor(reply.rows);
          }
          else if (reply.kind === Kind.Unreadable) {
            file = { name: givenFile.name, size: givenFile.size };
            blocks = pageBlocks(givenFile);
            workers[0].postMessage(Message.plan(run, file, choices, RowsPerPart));
            for (const index of blocks.spanned(0, Math.min(file.size, Message.PlanBlocksAhead * Message.BlockBytes))) sendBlock(index);
          }
          else if (reply.kind === Kind.Wants) sendBlock(reply.index);
          else if (reply.kind === Kind.Planned) resolve(reply);
        };
        /** @param {number} index */
        const sendBlock = (index) => {
          const planner = workers[0];
          void /** @type {ReturnType<typeof pageBlocks>} */ (blocks).once(index).then((read) => {
            if (!cancelled) planner.postMessage(Message.blocks(run, [read]), read.bytes ? [read.bytes.buffer] : []);
          });
        };
        workers[0].postMessage(Message.plan(run, file, choices, RowsPerPart));
      });
      if (cancelled) return;
      const { plan, fingerprints } = planned;
      if (!plan.ok) {
        // Saved as the command writes it; the page shows the reason itself.
        addMessages(plan.message, false);
        await sink.abort();
        return { ok: false, reason: plan.reason };
      }
      byId("batchStatus").textContent = texts.ScoringText;
      progress(0);
      await sink.write(new Blob([plan.prologue]));
      const parts = plan.parts;
      while (workers.length < Math.min(workerCount, parts.length)) addWorker();
      const partsPerJob = Math.max(1, Math.min(PartsPerJob, Math.floor(parts.length / (workers.length * JobsPerWorker))));
      /** @type {{ first: number, parts: any[], rows: number }[]} */
      const jobs = [];
      for (let first = 0; first < parts.length; first += partsPerJob) {
        /** @type {{ rows: number }[]} */
        const ofJob = parts.slice(first, first + partsPerJob);
        jobs.push({ first, parts: ofJob, rows: ofJob.reduce((sum, part) => sum + part.rows, 0) });
      }
      const limit = JobsAheadPerWorker * workers.length;
      /** @type {Map<number, any>} */
      const arrived = new Map();
      let next = 0;
      let written = 0;
      let rowsDone = 0;
      let writing = Promise.resolve();
      let failed = false;
      let reason = "";
      // Jobs sent to each worker and not yet back.
      const queued = workers.map(() => 0);

      // Where the page reads the blocks: those each worker holds for the last
      // job sent to it, and those of the header (the core reads it at every
      // part); a job needs them and its rows' (and the byte after them, by
      // which the last row's end may be told).
      const held = workers.map(() => /** @type {number[]} */ ([]));
      const sending = workers.map(() => Promise.resolve());
      const headerBlocks = blocks && parts.length > 0 ? blocks.spanned(0, parts[0].offset + 1) : [];
      /** @param {number} j */
      const blocksOfJob = (j) => {
        const first = jobs[j].first;
        const end = first + partsPerJob < parts.length ? parts[first + partsPerJob].offset : file.size;
        const rows = /** @type {ReturnType<typeof pageBlocks>} */ (blocks).spanned(parts[first].offset, end + 1);
        return [...new Set([...headerBlocks, ...rows])];
      };

      await new Promise((resolve, reject) => {
        // The file goes to a worker with its first job only.
        const holdingFile = new Set([workers[0]]);
        /** @param {number} w @param {number} j @param {BatchSource | null} given */
        const sendJob = (w, j, given) => {
          const job = (/** @type {BatchJobBlocks | null} */ jobBlocks) =>
            Message.score(run, given, given && fingerprints, choices, plan.delimiter, jobs[j].parts, j, sink.keeps, jobBlocks);
          if (!blocks) {
            workers[w].postMessage(job(null));
            return;
          }
          const pages = blocks;
          const needed = blocksOfJob(j);
          const fresh = needed.filter((index) => !held[w].includes(index));
          held[w] = needed;
          pages.dropBefore(Math.floor(parts[jobs[j].first].offset / Message.BlockBytes), headerBlocks);
          const worker = workers[w];
          sending[w] = sending[w].then(async () => {
            const read = await Promise.all(fresh.map((index) => pages.kept(index)));
            if (!cancelled) worker.postMessage(job({ held: needed, given: read }));
          });
        };
        const dispatch = () => {
          while (next < jobs.length && next - written < limit) {
            let w = 0;
            for (let other = 1; other < workers.length; other += 1) if (queued[other] < queued[w]) w = other;
            if (queued[w] >= JobsQueuedPerWorker) break;
            queued[w] += 1;
            const worker = workers[w];
            const given = holdingFile.has(worker) ? null : file;
            holdingFile.add(worker);
            sendJob(w, next, given);
            next += 1;
          }
        };
        // Writes the jobs whose turn has come, one after another.
        const writeInOrder = async () => {
          while (!failed && arrived.has(written)) {
            const result = arrived.get(written);
            arrived.delete(written);
            if (result.failure) {
              failed = true;
              reason = result.failure.reason;
              addMessages(result.failure.message, false);
              await sink.abort();
              resolve(false);
              return;
            }
            await sink.write(result.out);
            addMessages(result.err);
            scored += result.scored;
            skipped += result.skipped;
            rowsDone += jobs[written].rows;
            written += 1;
            progress(plan.rows > 0 ? rowsDone / plan.rows : 1);
            dispatch();
          }
          if (written === jobs.length) resolve(true);
        };
        workers.forEach((worker, w) => {
          worker.onmessage = (event) => {
            /** @type {BatchReply} */
            const reply = event.data;
            if (reply.kind !== Kind.Scored) return;
            arrived.set(reply.index, reply);
            queued[w] -= 1;
            dispatch();
            writing = writing.then(writeInOrder).catch(reject);
          };
        });
        dispatch();
        writing = writing.then(writeInOrder).catch(reject);
      }).then(async (complete) => {
        if (!complete) { failed = true; return; }
        await sink.close();
      });
      if (failed) return { ok: false, reason };
      const summary = await new Promise((resolve) => {
        workers[0].onmessage = (event) => { if (event.data.kind === Kind.SummaryText) resolve(event.data.text); };
        workers[0].postMessage(Message.summary(scored, skipped));
      });
      return { ok: true, summary };
    }

    scoreRun().then(finish, fail);
    return {
      done: done.finally(() => stop(!cancelled)),
      cancel: async () => {
        cancelled = true;
        stop(false);
        await sink.abort();
        finish({ ok: false, cancelled: true });
      },
      messages: () => messageParts.whole(),
    };
  }

  /** What stopped a run that the core did not stop (a worker failed). @param {unknown} error */
  function stoppedText(error) {
    return `${texts.StoppedPrefix}${error instanceof Error ? error.message : String(error)}`;
  }

  function wire() {
    const section = byId("batchSection");
    if (!section) return;
    addStyles();
    build(section);
    /** @type {File | null} */
    let chosen = null;
    /** @type {ReturnType<typeof startRun> | null} */
    let current = null;
    /** @type {Blob | null} */
    let results = null;
    /** @type {Blob | null} */
    let messages = null;
    // The names of what the last run saves, made from its file's name.
    /** @type {BatchSavedNames} */
    let savedNames = { report: texts.ReportFileName, csv: texts.CsvFileName, messages: texts.MessagesFileName };
    let resultsName = savedNames.report;

    const drop = byId("batchDrop");
    byId("batchFile").addEventListener("change", () => { chosen = byId("batchFile").files[0] || null; });
    // While a run goes on its file stays: a file dropped then is refused
    // (the field is disabled), which the status says.
    drop.addEventListener("dragover", (/** @type {DragEvent} */ event) => {
      event.preventDefault();
      if (current) {
        if (event.dataTransfer) event.dataTransfer.dropEffect = "none";
        return;
      }
      drop.classList.add("batch-drop-over");
    });
    drop.addEventListener("dragleave", () => drop.classList.remove("batch-drop-over"));
    drop.addEventListener("drop", (/** @type {DragEvent} */ event) => {
      event.preventDefault();
      drop.classList.remove("batch-drop-over");
      if (current) {
        byId("batchStatus").textContent = texts.FileLockedText;
        return;
      }
      const files = event.dataTransfer ? event.dataTransfer.files : null;
      if (files && files.length > 0) {
        chosen = files[0];
        byId("batchFile").files = files;
      }
    });
    // Workers load the core only once a run is to start; the code comes now.
    workerScript().catch(() => {});

    /** @param {boolean} running */
    function setRunning(running) {
      section.setAttribute("aria-busy", String(running));
      byId("batchScore").disabled = running;
      byId("batchCancel").disabled = !running;
      for (const id of ["batchFile", "batchDelimiter", "batchDecimalSeparator", "batchWorkers"]) byId(id).disabled = running;
      for (const input of section.querySelectorAll("input[name=batchOutput]")) input.disabled = running;
    }

    byId("batchScore").addEventListener("click", async () => {
      const file = chosen || byId("batchFile").files[0];
      if (!file) { byId("batchFile").focus(); return; }
      const csv = section.querySelector("input[name=batchOutput]:checked").value === "csv";
      const choices = { csv, delimiter: byId("batchDelimiter").value, decimalSeparator: byId("batchDecimalSeparator").value };
      const workerCount = Math.max(1, Math.min(MostWorkers, Math.floor(Number(byId("batchWorkers").value)) || 1));
      let sink;
      /** @type {BatchSavedNames} */
      let names;
      try {
        names = await savedNamesOf(file.name);
      } catch (error) {
        byId("batchStatus").textContent = stoppedText(error);
        return;
      }
      try {
        sink = await pickedSink(csv ? names.csv : names.report, csv);
      } catch {
        return; // the picker was closed: nothing to do
      }
      savedNames = names;
      resultsName = csv ? names.csv : names.report;
      results = null;
      messages = null;
      byId("batchSaveResults").disabled = true;
      byId("batchSaveMessages").disabled = true;
      byId("batchMessages").replaceChildren();
      byId("batchProgress").value = 0;
      setRunning(true);
      byId("batchCancel").focus();
      current = startRun(file, choices, workerCount, sink);
      const run = current;
      /** @type {any} */
      let outcome;
      try {
        outcome = await run.done;
      } catch (error) {
        await sink.abort();
        outcome = { ok: false, reason: stoppedText(error) };
      }
      if (current !== run) return;
      current = null;
      setRunning(false);
      messages = run.messages();
      byId("batchSaveMessages").disabled = messages.size === 0;
      if (outcome.cancelled) {
        byId("batchStatus").textContent = texts.CancelledText;
      } else if (outcome.ok) {
        byId("batchStatus").textContent = outcome.summary;
        results = sink.blob();
        byId("batchSaveResults").disabled = results === null;
      } else {
        // What stopped the run, in the status (a live region) and first
        // among the messages, however many rows came before.
        byId("batchStatus").textContent = outcome.reason;
        byId("batchMessages").prepend(element("li", {}, [outcome.reason]));
      }
      byId("batchScore").focus();
    });
    byId("batchCancel").addEventListener("click", () => { if (current) current.cancel(); });
    byId("batchSaveResults").addEventListener("click", () => { if (results) save(results, resultsName); });
    byId("batchSaveMessages").addEventListener("click", () => { if (messages) save(messages, savedNames.messages); });
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", wire);
  else wire();
})();
