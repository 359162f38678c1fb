// @ts-check
// The results text: one editable text, as long as a session makes it, whose
// Compute costs the same however many reports it holds. It is an editable
// element (plain text only) rather than a <textarea>: a textarea's text is one
// piece that the browser lays out again, all of it, whenever a report is
// added, while here each added report is a block of its own that the browser
// lays out alone. The user edits it as a textarea (the browser's own editing),
// and the text is read back as the textarea's value would be: the lines as
// shown, separated by "\n", whatever elements the editing made.
"use strict";
/* exported KorvessaResults */

/**
 * @typedef {{ start: number, end: number }} TextSelection
 */

const KorvessaResults = (() => {
  // Elements that begin and end a line of their own, as editing makes them.
  const BlockNames = new Set(["DIV", "P", "PRE", "LI", "BLOCKQUOTE"]);

  /** @param {Node} node */
  function isBlock(node) {
    return node.nodeType === Node.ELEMENT_NODE && BlockNames.has(node.nodeName);
  }

  /**
   * The text of a block: its lines joined by "\n", each block inside it on
   * lines of its own; null when it shows no line at all (an empty element).
   * A line break that ends a block (a <br> or a "\n") starts no line, as the
   * browser shows it and as its editing writes it (the break holds the empty
   * line after another open); open: the block ends where a selection does,
   * so that it is cut short rather than ended (its last line break then
   * counts, and being empty it still begins a line).
   * @param {Node} block
   * @param {boolean} open
   * @returns {string | null}
   */
  function blockText(block, open) {
    /** @type {string[]} */
    const parts = [];
    let run = "";
    let filled = false;
    /** @param {boolean} keepEnd */
    const flush = (keepEnd) => {
      if (filled) parts.push(keepEnd || !run.endsWith("\n") ? run : run.slice(0, -1));
      run = "";
      filled = false;
    };
    /**
     * @param {Node} node
     * @param {boolean} openNode
     */
    const visit = (node, openNode) => {
      for (let child = node.firstChild; child; child = child.nextSibling) {
        const openChild = openNode && child === node.lastChild;
        if (child.nodeType === Node.TEXT_NODE) {
          const data = /** @type {Text} */ (child).data;
          run += data;
          filled = filled || data !== "";
        } else if (child.nodeName === "BR") {
          run += "\n";
          filled = true;
        } else if (isBlock(child)) {
          flush(false);
          const inner = blockText(child, openChild);
          if (inner !== null) parts.push(inner);
        } else {
          visit(child, openChild);
        }
      }
    };
    visit(block, open);
    flush(open);
    if (parts.length === 0) return open ? "" : null;
    return parts.join("\n");
  }

  /**
   * A block that shows text (lines separated by "\n"); a last line that is
   * empty needs an element to be shown, as an empty text does.
   * @param {string} text
   */
  function blockOf(text) {
    const block = document.createElement("div");
    if (text !== "") block.append(text);
    if (text === "" || text.endsWith("\n")) block.append(document.createElement("br"));
    return block;
  }

  /**
   * Blocks that show text; the empty line after a last line end is a block
   * of its own, which the next report replaces.
   * @param {string} text
   */
  function blocksOf(text) {
    if (text === "") return [];
    return text.endsWith("\n") ? [blockOf(text.slice(0, -1)), blockOf("")] : [blockOf(text)];
  }

  /**
   * The results text in element: a textarea's properties (value,
   * selectionStart, selectionEnd) for the page's code, and what a Compute
   * does to it.
   * @param {HTMLElement} element
   */
  function attach(element) {
    // The selection of the text, kept while the focus is elsewhere (in the
    // menu, on a button), as a textarea keeps its own.
    /** @type {Range | null} */
    let kept = null;
    // Where the text appended last began: a block and the line in it.
    /** @type {{ block: Element, line: number } | null} */
    let appended = null;
    let pointerFocus = false;

    const text = () => blockText(element, false) ?? "";

    /** @param {Node | null} node */
    const inside = (node) => node !== null && element.contains(node);

    function currentRange() {
      const selection = document.getSelection();
      if (selection && selection.rangeCount > 0) {
        const range = selection.getRangeAt(0);
        if (inside(range.startContainer) && inside(range.endContainer)) return range;
      }
      return kept;
    }

    /**
     * The offset in the text of a place in the element.
     * @param {Node} node
     * @param {number} offset
     */
    function offsetOf(node, offset) {
      const range = document.createRange();
      range.setStart(element, 0);
      range.setEnd(node, offset);
      const before = blockText(range.cloneContents(), true) ?? "";
      return Math.min(before.length, text().length);
    }

    /** @returns {TextSelection} */
    function selection() {
      const range = currentRange();
      if (!range) return { start: 0, end: 0 };
      const start = offsetOf(range.startContainer, range.startOffset);
      return { start, end: range.collapsed ? start : offsetOf(range.endContainer, range.endOffset) };
    }

    /** @param {Range} range */
    function atStart(range) {
      if (!range.collapsed) return false;
      const before = document.createRange();
      before.setStart(element, 0);
      before.setEnd(range.startContainer, range.startOffset);
      return before.toString() === "";
    }

    /** @param {Range} range */
    function select(range) {
      kept = range.cloneRange();
      const selection = document.getSelection();
      if (!selection) return;
      selection.removeAllRanges();
      selection.addRange(range);
    }

    // The caret at the text's end: the document's selection only while the
    // text has the focus, else the one kept for when it gets it.
    function caretAtEnd() {
      const range = document.createRange();
      const last = element.lastElementChild;
      if (last && last.lastChild && last.lastChild.nodeName === "BR") range.setStart(last, last.childNodes.length - 1);
      else if (last) range.selectNodeContents(last);
      else range.selectNodeContents(element);
      range.collapse(false);
      if (document.activeElement === element) select(range);
      else kept = range;
    }

    /** @param {string} value */
    function setText(value) {
      element.replaceChildren(...blocksOf(value.replace(/\r\n?/g, "\n")));
      appended = null;
      kept = null;
    }

    // The empty line that ends a text ending with a line end, when it is a
    // block of its own (as appending leaves it); null otherwise.
    function emptyLastLine() {
      const last = element.lastElementChild;
      if (!last || last !== element.lastChild || last.previousSibling === null) return null;
      return blockText(last, false) === "" ? last : null;
    }

    /**
     * Appends text (CR LF or LF line ends) at the end, laying out the new
     * text alone where the text ends as appending leaves it.
     * @param {string} added
     */
    function append(added) {
      const lines = added.replace(/\r\n?/g, "\n");
      if (lines === "") return;
      const before = element.firstChild === null ? "" : null;
      const empty = before === "" ? null : emptyLastLine();
      if (before === "" || empty) {
        // The text is empty, or ends with an empty line: the text appended
        // begins it.
        empty?.remove();
        const blocks = blocksOf(lines);
        element.append(...blocks);
        appended = { block: blocks[0], line: 0 };
      } else if (lines.startsWith("\n") && element.lastChild && isBlock(element.lastChild)) {
        // It begins at the end of the last line: what follows its first line
        // end is on lines of its own.
        const rest = lines.slice(1);
        const blocks = rest === "" ? [blockOf("")] : blocksOf(rest);
        element.append(...blocks);
        appended = { block: blocks[0], line: -1 };
      } else {
        // Whatever the user's editing left there: the whole text again.
        const old = text();
        setText(old + lines);
        appended = { block: /** @type {Element} */ (element.firstElementChild), line: old.split("\n").length - 1 };
      }
      caretAtEnd();
    }

    /**
     * Brings the text appended last into view with the line lineEnds lines
     * below the one it began in at the top, the caret at the text's end.
     * @param {number} lineEnds
     */
    function showAppended(lineEnds) {
      caretAtEnd();
      if (!appended) return;
      const style = window.getComputedStyle(element);
      const lineHeight = parseFloat(style.lineHeight);
      const line = Math.max(0, appended.line + lineEnds);
      const blockTop = appended.block.getBoundingClientRect().top - element.getBoundingClientRect().top -
        element.clientTop + element.scrollTop;
      element.scrollTop = blockTop + line * lineHeight - parseFloat(style.paddingTop);
      element.scrollLeft = 0;
    }

    // A selection deleted from a line's start keeps the line end before it,
    // as a textarea does; the browser's editing (Chromium's) takes it along
    // when that line end comes to end a block (after deleting up to the
    // text's end, or joining the next report's block to it): put it back,
    // the caret after it.
    let afterLineEnd = false;
    element.addEventListener("beforeinput", (event) => {
      afterLineEnd = false;
      if (!event.inputType.startsWith("delete")) return;
      // What is deleted: the browser's target (Chromium names none for a
      // selection), else the selection.
      const selection = document.getSelection();
      const range = event.getTargetRanges()[0] ??
        (selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : undefined);
      if (!range || range.collapsed || range.startContainer.nodeType !== Node.TEXT_NODE) return;
      afterLineEnd = /** @type {Text} */ (range.startContainer).data[range.startOffset - 1] === "\n";
    });
    element.addEventListener("input", () => {
      const lost = afterLineEnd;
      afterLineEnd = false;
      const selection = document.getSelection();
      const caret = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null;
      if (!lost || !selection || !caret || !caret.collapsed || caret.startContainer.nodeType !== Node.TEXT_NODE) return;
      const text = /** @type {Text} */ (caret.startContainer);
      if (!inside(text) || text.data[caret.startOffset - 1] === "\n") return;
      text.insertData(caret.startOffset, "\n");
      selection.collapse(text, caret.startOffset + 1);
    });
    document.addEventListener("selectionchange", () => {
      const selection = document.getSelection();
      if (!selection || selection.rangeCount === 0) return;
      const range = selection.getRangeAt(0);
      if (inside(range.startContainer) && inside(range.endContainer)) kept = range.cloneRange();
    });
    element.addEventListener("pointerdown", () => {
      pointerFocus = true;
    });
    // The keyboard or the page gives the text the focus: the selection it
    // had, as a textarea keeps it; a click puts the caret where it clicks.
    element.addEventListener("focus", () => {
      const byPointer = pointerFocus;
      pointerFocus = false;
      if (byPointer || !kept) return;
      // The browser puts the caret at the start of an editable element it
      // focuses; a selection the page's code set there stays.
      const selection = document.getSelection();
      const range = selection && selection.rangeCount > 0 ? selection.getRangeAt(0) : null;
      if (range && inside(range.startContainer) && inside(range.endContainer) && !atStart(range)) return;
      // Where the text is scrolled stays, as the focus coming back leaves it.
      const { scrollTop, scrollLeft } = element;
      select(kept);
      element.scrollTop = scrollTop;
      element.scrollLeft = scrollLeft;
    });

    // Without the focus the text keeps its selection to itself, as a
    // textarea does: the document's selection left in a long text makes
    // hiding the results window cost as much as laying all of it out.
    element.addEventListener("blur", () => {
      const selection = document.getSelection();
      const range = currentRange();
      if (!selection || !range || range === kept) return;
      kept = range.cloneRange();
      selection.removeAllRanges();
    });

    Object.defineProperties(element, {
      value: { get: text, set: setText, configurable: true },
      selectionStart: { get: () => selection().start, configurable: true },
      selectionEnd: { get: () => selection().end, configurable: true },
    });

    return {
      text,
      setText,
      append,
      showAppended,
      selection,
      /** Whether the text is empty, and whether it ends with a line end. */
      end() {
        const value = element.firstChild === null ? "" : emptyLastLine() ? "\n" : text();
        return { empty: value === "", endsWithLineEnd: value.endsWith("\n") };
      },
    };
  }

  return { attach };
})();
