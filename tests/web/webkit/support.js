// @ts-check
// What the page's tests in WebKit share: Debian's WebKitGTK (its MiniBrowser)
// driven by its WebKitWebDriver over the W3C WebDriver protocol, on an Xvfb
// display of the test file's own; one driver a test file, each test in a
// session of its own. The page's folder, the local server, the golden
// reports and the texts come from ../support.js as the other browsers' tests
// have them.
"use strict";

const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const shared = require("../support");

const miniBrowser = () => process.env.KORVESSA_MINIBROWSER ||
  ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"]
    .flatMap((lib) => ["webkit2gtk-4.1", "webkitgtk-6.0", "webkit2gtk-4.0"].map((name) => path.join(lib, name, "MiniBrowser")))
    .find((file) => fs.existsSync(file)) || "MiniBrowser";

// W3C WebDriver's key codes.
const Keys = { Tab: "\uE004", Enter: "\uE007", Shift: "\uE008", End: "\uE010", ArrowUp: "\uE013", ArrowDown: "\uE015" };

/** @param {number} ms */
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** A free TCP port on the loopback address, for the driver to listen on. */
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = /** @type {net.AddressInfo} */ (probe.address());
      probe.close(() => resolve(port));
    });
  });
}

/**
 * An Xvfb display of our own, picked free by the server itself.
 * @returns {Promise<{ display: string, stop(): void }>}
 */
function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
      { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    let number = "";
    const pipe = /** @type {import("stream").Readable} */ (xvfb.stdio[3]);
    pipe.on("data", (chunk) => {
      number += chunk.toString();
      if (number.includes("\n")) resolve({ display: `:${number.trim()}`, stop: () => xvfb.kill() });
    });
    xvfb.on("error", reject);
    xvfb.on("exit", (code) => reject(new Error(`Xvfb ended (${code}) before giving its display`)));
  });
}

/**
 * A WebDriver session: the few commands the tests use, each an HTTP request
 * to the driver; a command the browser refuses throws its error.
 */
class Session {
  /** @param {string} base @param {string} id */
  constructor(base, id) {
    this.base = `${base}/session/${id}`;
    this.closed = false;
  }

  /** @param {string} method @param {string} command @param {unknown} [body] */
  async send(method, command, body) {
    const response = await fetch(this.base + command, {
      method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = /** @type {{ value: any }} */ (await response.json());
    if (!response.ok) throw new Error(`${method} ${command}: ${reply.value?.error}: ${reply.value?.message}`);
    return reply.value;
  }

  /** @param {string} url */
  async goto(url) {
    await this.send("POST", "/url", { url });
    await this.waitFor("document.documentElement.dataset.ready === 'true'");
  }

  async reload() {
    await this.send("POST", "/refresh", {});
    await this.waitFor("document.documentElement.dataset.ready === 'true'");
  }

  /**
   * What a function's body returns in the page (awaited where it is a promise).
   * @param {string} body @param {unknown[]} [args]
   */
  evaluate(body, args = []) {
    return this.send("POST", "/execute/async", {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (async function () { ${body} }).apply(null, Array.from(arguments).slice(0, -1)))
          .then((value) => done({ value }), (error) => done({ error: String(error) }));`,
      args,
    }).then((/** @type {{ value?: any, error?: string }} */ outcome) => {
      if (outcome.error !== undefined) throw new Error(`in the page: ${outcome.error}`);
      return outcome.value;
    });
  }

  /** @param {string} condition an expression, polled until it is true */
  async waitFor(condition, timeout = 10000) {
    for (let waited = 0; ; waited += 50) {
      if (await this.evaluate(`return Boolean(${condition});`)) return;
      if (waited >= timeout) throw new Error(`not true after ${timeout} ms: ${condition}`);
      await sleep(50);
    }
  }

  /** @param {string} selector @returns {Promise<string>} the element's reference */
  async element(selector) {
    const found = await this.send("POST", "/element", { using: "css selector", value: selector });
    return /** @type {string} */ (Object.values(found)[0]);
  }

  /** @param {string} selector */
  async click(selector) {
    await this.send("POST", `/element/${await this.element(selector)}/click`, {});
  }

  /** Keys typed into the element, as a user types them. @param {string} selector @param {string} text */
  async type(selector, text) {
    await this.send("POST", `/element/${await this.element(selector)}/value`, { text });
  }

  /** Keys pressed in the focused element, each down and up. @param {string[]} keys */
  async press(...keys) {
    const actions = keys.flatMap((key) => [{ type: "keyDown", value: key }, { type: "keyUp", value: key }]);
    await this.send("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    await this.send("DELETE", "/actions");
  }

  async shiftTab() {
    const actions = [Keys.Shift, Keys.Tab].map((value) => ({ type: "keyDown", value }))
      .concat([Keys.Tab, Keys.Shift].map((value) => ({ type: "keyUp", value })));
    await this.send("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    await this.send("DELETE", "/actions");
  }

  /** @returns {Promise<string>} */
  title() {
    return this.send("GET", "/title");
  }

  /** @param {string} file */
  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.send("GET", "/screenshot"), "base64"));
  }

  async close() {
    if (this.closed) return;
    this.closed = true;
    await this.send("DELETE", "");
  }
}

/**
 * One WebKitWebDriver, on an Xvfb display of its own, for the tests of a
 * file, started before the first and ended after the last: freshPage()
 * opens the page in a new session (a new MiniBrowser, its storage its own).
 */
function webkitForTests() {
  const { before, after } = require("node:test");
  /** @type {{ display: string, stop(): void } | undefined} */
  let xvfb;
  /** @type {import("child_process").ChildProcess | undefined} */
  let driver;
  let base = "";
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "korvessa-webkit-"));
  // The driver runs one session at a time: a test's is closed when the next
  // one opens, whether or not the test got to close it.
  /** @type {Session | undefined} */
  let current;
  /** @type {NodeJS.ProcessEnv} */
  let env = {};
  // The driver in a process group of its own, so that ending it ends the
  // MiniBrowser it started too.
  async function startDriver() {
    const port = await freePort();
    driver = spawn(process.env.KORVESSA_WEBKIT_DRIVER || "WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"],
      { stdio: "ignore", env, detached: true });
    base = `http://127.0.0.1:${port}`;
    for (let waited = 0; ; waited += 50) {
      try {
        if ((await fetch(`${base}/status`)).ok) break;
      } catch {
        // Not listening yet.
      }
      if (waited > 10000) throw new Error("WebKitWebDriver did not start");
      await sleep(50);
    }
  }
  function stopDriver() {
    if (driver?.pid !== undefined && driver.exitCode === null) {
      try {
        process.kill(-driver.pid, "SIGKILL");
      } catch {
        // Already ended.
      }
    }
    driver = undefined;
  }
  before(async () => {
    xvfb = await startXvfb();
    fs.chmodSync(home, 0o700);
    // Under the C.UTF-8 locale (a Debian machine's without locales), WebKitGTK gives the page the language
    // "C", which Intl refuses: the page must cope with it, and the tests run
    // it so wherever they run.
    env = { ...process.env, DISPLAY: xvfb.display, XDG_RUNTIME_DIR: home, HOME: home, GDK_BACKEND: "x11", LANG: "C.UTF-8" };
    for (const name of Object.keys(env)) if (name.startsWith("LC_")) delete env[name];
    await startDriver();
  });
  after(async () => {
    await current?.close().catch(() => undefined);
    stopDriver();
    xvfb?.stop();
    fs.rmSync(home, { recursive: true, force: true });
  });
  // A new session, in a new MiniBrowser. Now and then, on a loaded machine,
  // the driver never answers a new session (the browser it started never
  // reports back): the driver and its browser are then ended and started
  // again, twice at most.
  async function newSession() {
    for (let attempt = 1; ; attempt += 1) {
      try {
        const response = await fetch(`${base}/session`, {
          method: "POST", headers: { "Content-Type": "application/json" },
          body: JSON.stringify({
            capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: miniBrowser(), args: ["--automation"] } } },
          }),
          signal: AbortSignal.timeout(60000),
        });
        const reply = /** @type {{ value: any }} */ (await response.json());
        if (!response.ok) throw new Error(`no WebKit session: ${JSON.stringify(reply.value)}`);
        return new Session(base, reply.value.sessionId);
      } catch (error) {
        if (attempt === 3) throw error;
        stopDriver();
        await startDriver();
      }
    }
  }
  /** @param {string} [url] */
  async function freshPage(url = shared.pageUrl()) {
    await current?.close().catch(() => undefined);
    const page = await newSession();
    current = page;
    await page.send("POST", "/window/rect", { width: 1000, height: 760 }).catch(() => undefined);
    await page.goto(url);
    await watch(page);
    return { page, errors: () => errorsOf(page), close: () => page.close() };
  }
  return { freshPage };
}

/**
 * From now on, the page's errors are recorded (window.korvessaErrors), and
 * so is each Blob that becomes a URL (window.korvessaBlobs): what the page
 * saves by a download. Set again after each load.
 * @param {Session} page
 */
function watch(page) {
  return page.evaluate(`
    const w = window;
    w.korvessaErrors = [];
    w.addEventListener("error", (event) => w.korvessaErrors.push(String(event.message)));
    w.addEventListener("unhandledrejection", (event) => w.korvessaErrors.push(String(event.reason)));
    w.korvessaBlobs = [];
    const made = URL.createObjectURL.bind(URL);
    URL.createObjectURL = (blob) => {
      w.korvessaBlobs.push(blob);
      return made(blob);
    };`);
}

/** @param {Session} page @returns {Promise<string[]>} */
const errorsOf = (page) => page.evaluate("return window.korvessaErrors;");

/**
 * The file a click saves by a download: its name and bytes (latin1 text).
 * @param {Session} page
 * @param {string} selector
 */
async function save(page, selector) {
  await page.evaluate("window.korvessaBlobs = []; window.korvessaNames = [];" +
    "document.addEventListener('click', (e) => { if (e.target instanceof HTMLAnchorElement && e.target.download) " +
    "window.korvessaNames.push(e.target.download); }, { capture: true });");
  await page.click(selector);
  await page.waitFor("window.korvessaBlobs.length > 0 && window.korvessaNames.length > 0");
  // As base64, which crosses WebDriver's JSON several times faster than an
  // array of numbers.
  /** @type {{ name: string, base64: string }} */
  const saved = await page.evaluate(`
    const blob = window.korvessaBlobs.find((b) => b.type !== "text/javascript");
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { name: window.korvessaNames[0], base64: btoa(binary) };`);
  return { name: saved.name, bytes: Buffer.from(saved.base64, "base64") };
}

/** @param {Session} page */
const focusedId = (page) => page.evaluate(`
  const active = document.activeElement;
  if (!active) return "";
  return active.type === "radio" ? active.name + ":" + active.value : active.id;`);

/** @param {Session} page @returns {Promise<{ caption: string, text: string }>} */
async function messageBox(page) {
  await page.waitFor("document.querySelector('#messageBox[open]')");
  return page.evaluate(`return {
    caption: document.getElementById("messageCaption").textContent,
    text: document.getElementById("messageText").textContent };`);
}

/** Answers the box on screen with its button ("Ok", "Yes", "No"), by the keyboard. @param {Session} page */
async function answer(page, button = "Ok") {
  await page.waitFor("document.querySelector('#messageBox[open]')");
  await page.evaluate(`document.getElementById("message${button}").focus();`);
  await page.press(Keys.Enter);
  await page.waitFor("!document.querySelector('#messageBox[open]')");
}

/**
 * Types the four scores into their fields by keys, chooses the options by
 * clicks and presses Compute.
 * @param {Session} page
 * @param {string[]} scores
 * @param {{ criterion?: number, basis?: number, notes?: string }} [options]
 */
async function compute(page, scores, options = {}) {
  await page.evaluate("for (const i of [1, 2, 3, 4]) document.getElementById('txtInput' + i).value = '';");
  for (const [i, score] of scores.entries()) if (score !== "") await page.type(`#txtInput${i + 1}`, score);
  if (options.criterion !== undefined) await page.click(`input[name=RadioGroup1][value="${options.criterion}"]`);
  if (options.basis !== undefined) await page.click(`input[name=RadioGroup3][value="${options.basis}"]`);
  if (options.notes !== undefined) {
    await page.evaluate("document.getElementById('memoComments').value = '';");
    // A line break typed as the Enter key, which WebDriver's text does not make of "\n".
    if (options.notes !== "") await page.type("#memoComments", options.notes.replace(/\n/g, Keys.Enter));
  }
  await page.click("#cmdCompute");
}

/**
 * A screenshot of the page, kept where KORVESSA_SCREENSHOTS names a folder.
 * @param {Session} page @param {string} name
 */
async function screenshot(page, name) {
  const folder = process.env.KORVESSA_SCREENSHOTS;
  if (!folder) return;
  fs.mkdirSync(folder, { recursive: true });
  await page.screenshot(path.join(folder, `${name}.png`));
}

module.exports = {
  webDir: shared.webDir, pageUrl: shared.pageUrl, serve: shared.serve, golden: shared.golden,
  Keys, webkitForTests, watch, save, focusedId, messageBox, answer, compute, screenshot,
};
