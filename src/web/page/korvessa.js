// @ts-check
// The page's worksheet, results window and profile chart: it reads its
// controls, hands them to the core and shows what comes back.
"use strict";

(() => {
  /** @param {string} id */
  function byId(id) {
    const found = document.getElementById(id);
    if (!found) throw new Error(`#${id} is missing`);
    return found;
  }
  /** @param {string} id */
  const inputById = (id) => /** @type {HTMLInputElement} */ (byId(id));
  /** @param {string} id */
  const textareaById = (id) => /** @type {HTMLTextAreaElement} */ (byId(id));

  const worksheet = byId("frmTemplate");
  const resultsWindow = byId("frmTemplateResults");
  const sessionEnded = byId("sessionEnded");
  const scoreInputs = [1, 2, 3, 4].map((i) => inputById(`txtInput${i}`));
  const notes = textareaById("memoComments");
  const resultsElement = byId("memoResults");
  const chartWindow = /** @type {HTMLDialogElement} */ (byId("chartWindow"));
  const profileChartItem = byId("mnuProfileChart");

  /** @type {KorvessaCore} */
  let core;
  /** @type {PageTextSet} */
  let texts;
  /** @type {CoreResultsText} */
  let resultsText;
  /** @type {ReturnType<typeof KorvessaResults.attach>} */
  let results;

  // ---- Storage of the saved worksheet: the browser's own, under the file's name.

  /** @param {unknown} error */
  function errorText(error) {
    const text = error instanceof Error ? error.message : String(error);
    return text.endsWith(".") ? text : `${text}.`;
  }

  /** @param {unknown} error */
  function storageFailure(error) {
    return { message: errorText(error), kind: "error", beep: false };
  }

  function restoreSavedWorksheet() {
    let bytes = null;
    try {
      bytes = window.localStorage.getItem(texts.DataFileName);
    } catch (error) {
      return storageFailure(error);
    }
    if (bytes === null) return null;
    const restored = core.restoreSavedWorksheet(bytes);
    restored.texts.forEach((text, i) => {
      scoreInputs[i].value = text;
    });
    return restored.failure;
  }

  /** @returns {Promise<boolean>} whether it was saved; a failure has been shown. */
  async function saveCurrentData() {
    try {
      window.localStorage.setItem(texts.DataFileName, core.savedWorksheet(scoreInputs.map((input) => input.value)));
      return true;
    } catch (error) {
      await KorvessaDialogs.show(storageFailure(error));
      return false;
    }
  }

  function deleteSavedWorksheet() {
    try {
      window.localStorage.removeItem(texts.DataFileName);
    } catch {
      // As on the desktop, a file that cannot be deleted stays, unreported.
    }
  }

  // ---- Windows: one on screen at a time, its caption the page's title.

  /** @param {HTMLElement} shown */
  function showWindow(shown) {
    for (const w of [worksheet, resultsWindow, sessionEnded]) w.hidden = w !== shown;
    const caption = shown.querySelector(".caption");
    if (caption && caption.textContent) document.title = caption.textContent;
  }

  /** @param {HTMLInputElement | HTMLTextAreaElement} field */
  function focusAndSelect(field) {
    field.focus();
    field.select();
  }

  // The focus rule each time the worksheet is shown.
  function worksheetShow() {
    showWindow(worksheet);
    if (scoreInputs[0].value === "") scoreInputs[0].focus();
    else focusAndSelect(scoreInputs[3]);
  }

  // ---- Score inputs: the key filter, and the length limit after a key is released.

  /**
   * @param {HTMLInputElement} input
   * @param {Failure} failure
   */
  async function rejectKey(input, failure) {
    await KorvessaDialogs.show(failure);
    input.focus();
  }

  /** @param {HTMLInputElement} input */
  function attachScoreInput(input) {
    input.addEventListener("beforeinput", (event) => {
      if (event.inputType !== "insertText" || event.data === null) return;
      for (const character of event.data) {
        const failure = core.filterKey(character.charCodeAt(0));
        if (failure) {
          event.preventDefault();
          void rejectKey(input, failure);
          return;
        }
      }
    });
    input.addEventListener("keydown", (event) => {
      // A control character, as Ctrl with a letter types on the desktop.
      const letter = event.key.length === 1 ? event.key.toUpperCase() : "";
      if (!event.ctrlKey || event.altKey || event.metaKey || letter < "A" || letter > "Z") return;
      const failure = core.filterKey(letter.charCodeAt(0) - 64);
      if (failure) {
        event.preventDefault();
        void rejectKey(input, failure);
      }
    });
    input.addEventListener("keyup", () => {
      if (KorvessaDialogs.isOpen() || input.value.length <= core.maxInputLength()) return;
      const cut = core.truncateInput(input.value);
      void KorvessaDialogs.show(cut).then(() => {
        input.value = cut.text;
        focusAndSelect(input);
      });
    });
    // The field selects its text when the keyboard or the program gives it
    // the focus, not when a click does.
    let clicked = false;
    input.addEventListener("pointerdown", () => {
      clicked = true;
    });
    input.addEventListener("focus", () => {
      if (!clicked) input.select();
      clicked = false;
    });
  }

  // ---- Notes: the length limit, the lines as shown and the height.

  const mirror = byId("notesMirror");

  // The lines as the field shows them in the design's layout, wrapped at its
  // width there; an empty last line is left out. On a narrow screen the field
  // is narrower, but the report's lines stay those of the design's field, so
  // that the same notes give the same report on every screen.
  function notesLines() {
    const style = window.getComputedStyle(notes);
    const designWidth = parseFloat(window.getComputedStyle(mirror).getPropertyValue("--notes-field-width"));
    const borders = notes.offsetWidth - notes.clientWidth;
    const width = designWidth - borders - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    mirror.style.width = `${width}px`;
    const text = notes.value;
    const node = document.createTextNode(text);
    mirror.replaceChildren(node);
    const range = document.createRange();
    /** @type {string[]} */
    const lines = [];
    let line = "";
    let lineTop = Number.NaN;
    for (let i = 0; i < text.length; ++i) {
      const character = text[i];
      if (character === "\n") {
        lines.push(line);
        line = "";
        lineTop = Number.NaN;
        continue;
      }
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const rects = range.getClientRects();
      const top = rects.length > 0 ? rects[rects.length - 1].top : lineTop;
      if (!Number.isNaN(lineTop) && top > lineTop + 1 && character !== " ") {
        lines.push(line);
        line = "";
      }
      if (Number.isNaN(lineTop) || top > lineTop + 1) lineTop = top;
      line += character;
    }
    lines.push(line);
    if (lines[lines.length - 1] === "") lines.pop();
    return lines;
  }

  /** @param {boolean} expanded */
  function setNotesExpanded(expanded) {
    notes.classList.toggle("expanded", expanded);
  }

  function attachNotes() {
    notes.addEventListener("beforeinput", (event) => {
      const inserted = event.inputType === "insertLineBreak" || event.inputType === "insertParagraph"
        ? "\n"
        : event.data ?? (event.dataTransfer ? event.dataTransfer.getData("text/plain") : null);
      if (inserted === null || !event.inputType.startsWith("insert")) return;
      const kept = notes.value.slice(0, notes.selectionStart) + notes.value.slice(notes.selectionEnd);
      const fitting = core.notesFitting(kept, inserted);
      if (fitting === inserted) return;
      event.preventDefault();
      if (fitting !== "") notes.setRangeText(fitting, notes.selectionStart, notes.selectionEnd, "end");
    });
    notes.addEventListener("keyup", (event) => {
      if (event.key === "Enter" || notesLines().length > 1) setNotesExpanded(true);
    });
    notes.addEventListener("focus", () => {
      if (notesLines().length > 1) setNotesExpanded(true);
    });
    notes.addEventListener("blur", () => {
      if (!document.hasFocus() || KorvessaDialogs.isOpen()) return;
      setNotesExpanded(false);
    });
  }

  // ---- Compute, Clear Data, Exit.

  /** @param {string} name */
  function checkedValue(name) {
    const checked = /** @type {HTMLInputElement | null} */ (document.querySelector(`input[name="${name}"]:checked`));
    return checked ? Number(checked.value) : 0;
  }

  // The browser's language where it is a valid tag; a browser started under
  // the C locale (WebKitGTK's, for one) reports "C", which Intl refuses.
  function numberFormat() {
    try {
      return new Intl.NumberFormat(navigator.language);
    } catch {
      return new Intl.NumberFormat();
    }
  }

  function decimalSeparator() {
    const parts = numberFormat().formatToParts(1.5);
    const decimal = parts.find((part) => part.type === "decimal");
    return decimal ? decimal.value : ".";
  }

  async function cmdComputeClick() {
    const checked = core.checkScores(scoreInputs.map((input) => input.value), decimalSeparator());
    if (!checked.scores) {
      await KorvessaDialogs.show(checked);
      focusAndSelect(scoreInputs[checked.field]);
      return;
    }
    if (!(await saveCurrentData())) return;
    const end = results.end();
    const outcome = resultsText.appendReport(
      checked.scores, checkedValue("RadioGroup1"), checkedValue("RadioGroup3"), notesLines(),
      end.empty, end.endsWithLineEnd, decimalSeparator());
    if (outcome.report === null) return;
    for (const warning of outcome.warnings) await KorvessaDialogs.show(warning);
    showWindow(resultsWindow);
    results.append(outcome.report);
    results.showAppended(outcome.reportLineEnds);
    byId("cmdReturn").focus();
    profileChartItem.setAttribute("aria-disabled", "false");
    if (chartWindow.open) drawChart();
  }

  function btnclearDataClick() {
    for (const input of scoreInputs) input.value = "";
    notes.value = "";
    deleteSavedWorksheet();
    scoreInputs[0].focus();
  }

  // Yes ends the session as the program ends: the results are gone.
  async function exitClick() {
    if (!(await KorvessaDialogs.confirm(texts.ExitQuestion))) return;
    results.setText("");
    notes.value = "";
    for (const input of scoreInputs) input.value = "";
    if (chartWindow.open) chartWindow.close();
    showWindow(sessionEnded);
    byId("cmdStartAgain").focus();
  }

  // ---- The results window.

  /**
   * Writes blob through the browser's save-file picker where it has one,
   * offering the file chosen last; else as a download.
   * @param {Blob} blob
   * @param {{ last: any, first: string, types: { description: string, accept: Record<string, string[]> }[] }} place
   */
  async function saveFile(blob, place) {
    const picker = /** @type {any} */ (window).showSaveFilePicker;
    if (typeof picker !== "function") {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = place.first;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      return;
    }
    /** @type {any} */
    let handle;
    try {
      /** @type {Record<string, unknown>} */
      const options = { suggestedName: place.last ? place.last.name : place.first, types: place.types };
      if (place.last) options.startIn = place.last;
      handle = await picker.call(window, options);
    } catch (error) {
      if (error instanceof DOMException && error.name === "AbortError") return;
      await KorvessaDialogs.show(storageFailure(error));
      return;
    }
    place.last = handle;
    try {
      const writable = await handle.createWritable();
      await writable.write(blob);
      await writable.close();
    } catch (error) {
      await KorvessaDialogs.show(storageFailure(error));
    }
  }

  const outputPlace = { last: null, first: "", types: /** @type {any[]} */ ([]) };
  const imagePlace = { last: null, first: "", types: /** @type {any[]} */ ([]) };

  function cmdSaveOutputClick() {
    const bytes = results.text().replace(/\n/g, "\r\n");
    void saveFile(new Blob([bytes], { type: "text/plain" }), outputPlace);
  }

  /** @param {string} text */
  function printText(text) {
    byId("printArea").textContent = `${text}\n`;
    window.print();
  }

  function mnuPrintClick() {
    printText(results.text());
  }

  async function mnuPrintSelectionClick() {
    const { start, end } = results.selection();
    if (start === end) {
      await KorvessaDialogs.show({ message: texts.NothingSelectedText, kind: "warning", beep: false });
      resultsElement.focus();
      return;
    }
    printText(results.text().slice(start, end));
  }

  // ---- Menus of the results window: a menu bar that the keyboard reaches
  // with F10 or Alt, opened with Enter, Space or Down, walked with arrows.

  const menuButtons = [byId("File1"), byId("mnuChart")];

  /** @param {HTMLElement} button */
  function popupOf(button) {
    return byId(/** @type {string} */ (button.getAttribute("aria-controls")));
  }

  /** @param {HTMLElement} popup */
  function itemsOf(popup) {
    return /** @type {HTMLElement[]} */ (Array.from(popup.querySelectorAll('[role="menuitem"]')));
  }

  function closeMenus() {
    for (const button of menuButtons) {
      button.setAttribute("aria-expanded", "false");
      popupOf(button).hidden = true;
    }
  }

  /** @param {HTMLElement} button */
  function focusMenuButton(button) {
    for (const b of menuButtons) b.tabIndex = b === button ? 0 : -1;
    button.focus();
  }

  /**
   * @param {HTMLElement} button
   * @param {number} item
   */
  function openMenu(button, item) {
    closeMenus();
    button.setAttribute("aria-expanded", "true");
    const popup = popupOf(button);
    popup.hidden = false;
    const items = itemsOf(popup);
    items[(item + items.length) % items.length].focus();
  }

  /** @param {HTMLElement} item */
  function chooseItem(item) {
    if (item.getAttribute("aria-disabled") === "true") return;
    closeMenus();
    resultsElement.focus();
    switch (item.id) {
      case "mnuPrint":
        mnuPrintClick();
        break;
      case "mnuPrintSelection":
        void mnuPrintSelectionClick();
        break;
      case "mnuProfileChart":
        openChart();
        break;
    }
  }

  function attachMenus() {
    menuButtons.forEach((button, index) => {
      button.addEventListener("click", () => {
        if (button.getAttribute("aria-expanded") === "true") closeMenus();
        else openMenu(button, 0);
      });
      button.addEventListener("keydown", (event) => {
        const next = menuButtons[(index + 1) % menuButtons.length];
        const previous = menuButtons[(index + menuButtons.length - 1) % menuButtons.length];
        if (event.key === "ArrowRight") focusMenuButton(next);
        else if (event.key === "ArrowLeft") focusMenuButton(previous);
        else if (event.key === "ArrowDown" || event.key === "Enter" || event.key === " ") openMenu(button, 0);
        else if (event.key === "ArrowUp") openMenu(button, -1);
        else if (event.key === "Escape") resultsElement.focus();
        else return;
        event.preventDefault();
      });
      const popup = popupOf(button);
      const items = itemsOf(popup);
      items.forEach((item, i) => {
        item.addEventListener("click", () => chooseItem(item));
        item.addEventListener("keydown", (event) => {
          if (event.key === "ArrowDown") items[(i + 1) % items.length].focus();
          else if (event.key === "ArrowUp") items[(i + items.length - 1) % items.length].focus();
          else if (event.key === "ArrowRight") openMenu(menuButtons[(index + 1) % menuButtons.length], 0);
          else if (event.key === "ArrowLeft") openMenu(menuButtons[(index + menuButtons.length - 1) % menuButtons.length], 0);
          else if (event.key === "Escape") {
            closeMenus();
            focusMenuButton(button);
          } else if (event.key === "Enter" || event.key === " ") chooseItem(item);
          else if (event.key === "Tab") closeMenus();
          else return;
          if (event.key !== "Tab") event.preventDefault();
        });
      });
    });
    let altAlone = false;
    resultsWindow.addEventListener("keydown", (event) => {
      altAlone = event.key === "Alt";
      if (event.key === "F10" && !event.shiftKey) {
        event.preventDefault();
        focusMenuButton(menuButtons[0]);
      }
    });
    resultsWindow.addEventListener("keyup", (event) => {
      if (event.key === "Alt" && altAlone) {
        event.preventDefault();
        focusMenuButton(menuButtons[0]);
      }
      altAlone = false;
    });
    document.addEventListener("click", (event) => {
      const target = /** @type {Node} */ (event.target);
      if (!byId("MainMenu1").contains(target)) closeMenus();
    });
  }

  // ---- The profile chart's window: follows each Compute while open.

  function drawChart() {
    const chart = resultsText.chart();
    if (!chart) return;
    const svg = KorvessaChart.render(chart, texts.ImageTitle);
    byId("chartView").replaceChildren(svg);
  }

  function openChart() {
    drawChart();
    if (!chartWindow.open) chartWindow.show();
    byId("cmdClose").focus();
  }

  function closeChart() {
    byId("imageTypes").hidden = true;
    chartWindow.close();
    if (!resultsWindow.hidden) resultsElement.focus();
  }

  /** @param {string} type "png" or "svg" */
  async function saveImage(type) {
    byId("imageTypes").hidden = true;
    const svg = /** @type {SVGSVGElement | null} */ (byId("chartView").querySelector("svg"));
    if (!svg) return;
    try {
      const blob = type === "svg"
        ? new Blob([KorvessaChart.svgFile(svg)], { type: "image/svg+xml" })
        : await KorvessaChart.pngFile(svg);
      imagePlace.first = type === "svg" ? texts.FirstSvgImageName : texts.FirstImageName;
      imagePlace.types = [type === "svg"
        ? { description: texts.SvgImageType, accept: { "image/svg+xml": [".svg"] } }
        : { description: texts.PngImageType, accept: { "image/png": [".png"] } }];
      await saveFile(blob, imagePlace);
    } catch {
      await KorvessaDialogs.show({ message: texts.NotDrawnText, kind: "error", beep: false });
    }
  }

  function attachChartWindow() {
    const types = byId("imageTypes");
    const items = itemsOf(types);
    byId("cmdSaveImage").addEventListener("click", () => {
      types.hidden = !types.hidden;
      if (!types.hidden) items[0].focus();
    });
    byId("mnuSavePng").addEventListener("click", () => void saveImage("png"));
    byId("mnuSaveSvg").addEventListener("click", () => void saveImage("svg"));
    items.forEach((item, i) => {
      item.addEventListener("keydown", (event) => {
        if (event.key === "ArrowDown" || event.key === "ArrowUp") {
          items[(i + 1) % items.length].focus();
          event.preventDefault();
        } else if (event.key === "Escape") {
          types.hidden = true;
          byId("cmdSaveImage").focus();
          event.preventDefault();
          event.stopPropagation();
        }
      });
    });
    byId("cmdClose").addEventListener("click", closeChart);
    chartWindow.addEventListener("keydown", (event) => {
      if (event.key === "Escape") {
        event.preventDefault();
        closeChart();
      }
    });
  }

  // ---- Start-up.

  function attachBatch() {
    const button = byId("cmdBatch");
    const section = byId("batchSection");
    button.addEventListener("click", () => {
      section.hidden = !section.hidden;
      button.setAttribute("aria-expanded", String(!section.hidden));
      section.dispatchEvent(new CustomEvent(section.hidden ? "korvessa-batch-close" : "korvessa-batch-open"));
    });
  }

  function attach() {
    for (const input of scoreInputs) attachScoreInput(input);
    attachNotes();
    byId("cmdCompute").addEventListener("click", () => void cmdComputeClick());
    byId("btnclearData").addEventListener("click", btnclearDataClick);
    byId("ExitBtn").addEventListener("click", () => void exitClick());
    byId("cmdSaveOutput").addEventListener("click", cmdSaveOutputClick);
    byId("cmdClearResults").addEventListener("click", () => {
      results.setText("");
      resultsElement.focus();
    });
    byId("cmdReturn").addEventListener("click", worksheetShow);
    byId("cmdExit").addEventListener("click", () => void exitClick());
    byId("cmdStartAgain").addEventListener("click", () => window.location.reload());
    attachMenus();
    attachChartWindow();
    attachBatch();
  }

  // The first Compute would wait for the browser to compile the core's code
  // as it first runs: the core runs it once while the page is idle.
  function prepareCompute() {
    const prepare = () => core.prepareCompute();
    if (typeof window.requestIdleCallback === "function") window.requestIdleCallback(prepare, { timeout: 500 });
    else setTimeout(prepare);
  }

  // ---- Versions: a page keeps the one it was opened with (the service
  // worker serves it all its files); it says so when a newer one is ready,
  // which the page's next load uses, and changes nothing else.

  function showNewVersion() {
    const notice = byId("newVersion");
    if (notice.textContent !== texts.NewVersionText) notice.textContent = texts.NewVersionText;
  }

  /** @param {ServiceWorkerRegistration} registration */
  function watchForNewVersion(registration) {
    const serviceWorker = navigator.serviceWorker;
    const ask = () => serviceWorker.controller?.postMessage({ kind: "version" });
    serviceWorker.addEventListener("message", (event) => {
      const answer = event.data;
      if (answer && answer.kind === "version" && answer.page && answer.page !== answer.newest) showNewVersion();
    });
    // A controlled page: the worker of a new version takes over, and knows
    // the version the page was opened with.
    serviceWorker.addEventListener("controllerchange", ask);
    ask();
    // A page no worker serves (the first visit): any worker installed after
    // the one that came with it is a newer version.
    registration.addEventListener("updatefound", () => {
      const installing = registration.installing;
      if (serviceWorker.controller || !registration.active || !installing) return;
      installing.addEventListener("statechange", () => {
        if (installing.state === "activated") showNewVersion();
      });
    });
  }

  function registerServiceWorker() {
    if (!("serviceWorker" in navigator) || !window.location.protocol.startsWith("http")) return;
    navigator.serviceWorker.register("sw.js").then(watchForNewVersion).catch(() => undefined);
  }

  /**
   * Resolves once the worksheet's first paint is on screen, as the browser's
   * paint timing tells, or where it does not tell, after the next frame; at
   * the latest after a second, should no paint come (a tab not shown).
   * @returns {Promise<void>}
   */
  function firstPaintShown() {
    return new Promise((resolve) => {
      const later = () => setTimeout(resolve);
      setTimeout(resolve, 1000);
      if (!PerformanceObserver.supportedEntryTypes?.includes("paint")) {
        requestAnimationFrame(later);
        return;
      }
      const observer = new PerformanceObserver((list) => {
        if (list.getEntriesByName("first-contentful-paint").length === 0) return;
        observer.disconnect();
        later();
      });
      observer.observe({ type: "paint", buffered: true });
    });
  }

  const firstPaint = firstPaintShown();

  /**
   * A classic script of the page's own, loaded after the worksheet's first
   * paint, which it need not hold up: neither its loading nor its running
   * competes with the drawing of that paint.
   * @param {string} src
   * @returns {Promise<unknown>}
   */
  async function loadLater(src) {
    await firstPaint;
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = reject;
      document.head.append(script);
    });
  }

  // A browser may give a reloaded page the options chosen before it (Firefox
  // does); the page starts with the program's own, as it starts.
  function defaultOptions() {
    for (const radio of document.querySelectorAll('input[type="radio"]')) {
      /** @type {HTMLInputElement} */ (radio).checked = /** @type {HTMLInputElement} */ (radio).defaultChecked;
    }
  }

  async function start() {
    defaultOptions();
    // The message boxes and the chart, the core's module (its WebAssembly
    // compiled as it loads), and batch scoring's section.
    const batch = loadLater("batch/batch.js").catch(() => undefined);
    const faces = Promise.all([loadLater("korvessa-dialogs.js"), loadLater("korvessa-chart.js"),
      loadLater("korvessa-results.js")]);
    await loadLater("korvessa-core.js");
    await faces;
    core = await createKorvessaCore({
      chartTextWidth: KorvessaChart.textWidth,
      chartFontMetric: KorvessaChart.fontMetric,
    });
    texts = core.pageTexts();
    resultsText = new core.ResultsText();
    results = KorvessaResults.attach(resultsElement);
    KorvessaDialogs.setCaptions(texts);
    outputPlace.first = texts.FirstOutputName;
    outputPlace.types = [{ description: texts.OutputFilePattern, accept: { "text/plain": [".txt"] } }];
    const failure = restoreSavedWorksheet();
    attach();
    worksheetShow();
    await batch;
    document.documentElement.dataset.ready = "true";
    prepareCompute();
    if (failure) {
      await KorvessaDialogs.show(failure);
      worksheetShow();
    }
    registerServiceWorker();
  }

  void start();
})();
