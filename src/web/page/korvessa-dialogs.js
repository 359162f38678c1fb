// @ts-check
// Message boxes as modal dialogs inside the page, one at a time in the order
// they are asked for, and the beep that comes before some of them.
"use strict";
/* exported KorvessaDialogs */

/**
 * @typedef {{ WarningCaption: string, ConfirmCaption: string, ErrorCaption: string }} BoxCaptions
 */

const KorvessaDialogs = (() => {
  /** @type {Promise<unknown>} */
  let queue = Promise.resolve();
  /** @type {AudioContext | null} */
  let audio = null;

  /** @param {string} id */
  function element(id) {
    const found = document.getElementById(id);
    if (!found) throw new Error(`#${id} is missing`);
    return found;
  }

  /**
   * A message's text as lines: "\r" and "\r\n" break a line in a box.
   * @param {string} text
   */
  function boxText(text) {
    return text.replace(/\r\n?/g, "\n");
  }

  // The system's default beep: a short tone.
  function beep() {
    try {
      const Context = window.AudioContext;
      if (!Context) return;
      audio = audio || new Context();
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.frequency.value = 880;
      gain.gain.value = 0.08;
      oscillator.connect(gain).connect(audio.destination);
      const now = audio.currentTime;
      oscillator.start(now);
      oscillator.stop(now + 0.12);
    } catch {
      // A page that may not play sound shows the message all the same.
    }
  }

  /**
   * Shows the box and resolves with the button pressed ("ok", "yes", "no").
   * @param {string} caption
   * @param {string} text
   * @param {boolean} question
   * @returns {Promise<string>}
   */
  function showBox(caption, text, question) {
    const box = /** @type {HTMLDialogElement} */ (element("messageBox"));
    const ok = element("messageOk");
    const yes = element("messageYes");
    const no = element("messageNo");
    element("messageCaption").textContent = caption;
    element("messageText").textContent = boxText(text);
    ok.hidden = question;
    yes.hidden = !question;
    no.hidden = !question;
    box.dataset.kind = question ? "question" : caption;
    return new Promise((resolve) => {
      /** @param {string} answer */
      const finish = (answer) => {
        ok.removeEventListener("click", onOk);
        yes.removeEventListener("click", onYes);
        no.removeEventListener("click", onNo);
        box.removeEventListener("cancel", onCancel);
        box.close();
        resolve(answer);
      };
      const onOk = () => finish("ok");
      const onYes = () => finish("yes");
      const onNo = () => finish("no");
      /** @param {Event} event */
      const onCancel = (event) => {
        event.preventDefault();
        finish(question ? "no" : "ok");
      };
      ok.addEventListener("click", onOk);
      yes.addEventListener("click", onYes);
      no.addEventListener("click", onNo);
      box.addEventListener("cancel", onCancel);
      box.showModal();
      (question ? yes : ok).focus();
    });
  }

  /**
   * @template T
   * @param {() => Promise<T>} step
   * @returns {Promise<T>}
   */
  function inTurn(step) {
    const next = queue.then(step, step);
    queue = next.catch(() => undefined);
    return next;
  }

  /** @type {BoxCaptions} */
  let captions = { WarningCaption: "", ConfirmCaption: "", ErrorCaption: "" };

  return {
    /** @param {BoxCaptions} texts */
    setCaptions(texts) {
      captions = texts;
    },
    beep,
    /**
     * A failure from the core: the beep first where it asks for one, then
     * its box, warning or error.
     * @param {Failure} failure
     * @returns {Promise<void>}
     */
    show(failure) {
      return inTurn(async () => {
        if (failure.beep) beep();
        const caption = failure.kind === "error" ? captions.ErrorCaption : captions.WarningCaption;
        await showBox(caption, failure.message, false);
      });
    },
    /**
     * A Yes/No question: true for Yes.
     * @param {string} text
     * @returns {Promise<boolean>}
     */
    confirm(text) {
      return inTurn(async () => (await showBox(captions.ConfirmCaption, text, true)) === "yes");
    },
    /** Whether a box is on screen. */
    isOpen() {
      return /** @type {HTMLDialogElement} */ (element("messageBox")).open;
    },
  };
})();
