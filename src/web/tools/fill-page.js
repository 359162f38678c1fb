// @ts-check
// Fills the page's templates with the core's texts: @@Name@@ becomes the
// text, escaped for HTML; @@json:Name@@, or in a script /* @@json:Name@@ */
// and the placeholder value after it, the text as JSON. The names the build
// itself supplies: ServedFiles (JSON), CacheName, InlineStyle (korvessa.css
// and the core's layout in a style element), StyleHash (its hash for the
// policy) and Icons (the manifest's). An unknown name stops the build.
//
//   node fill-page.js --core korvessa-core.js --out DIR --served a,b TEMPLATE...
"use strict";

const fs = require("fs");
const path = require("path");
const crypto = require("crypto");

/** @param {string[]} argv */
function parseArguments(argv) {
  /** @type {Record<string, string>} */
  const options = {};
  const templates = [];
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i].startsWith("--")) options[argv[i].slice(2)] = argv[++i] ?? "";
    else templates.push(argv[i]);
  }
  return { options, templates };
}

/** @param {string} text */
function html(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

/**
 * @param {string} template
 * @param {Record<string, string>} texts
 * @param {string} name the template's name, for the message
 */
function fill(template, texts, name) {
  return template.replace(/\/\* @@json:([A-Za-z0-9]+)@@ \*\/ (""|\[\]|null)/g, "@@json:$1@@").replace(/@@(json:|raw:)?([A-Za-z0-9]+)@@/g, (_match, form, key) => {
    if (!(key in texts)) throw new Error(`${name}: no text named ${key}`);
    if (form === "json:") return key === "ServedFiles" ? texts[key] : JSON.stringify(texts[key]);
    if (form === "raw:") return texts[key];
    return html(texts[key]);
  });
}

async function main() {
  const { options, templates } = parseArguments(process.argv.slice(2));
  const factory = require(path.resolve(options.core));
  const core = await factory();
  const list = (/** @type {string | undefined} */ value) => (value ? value.split(",").filter(Boolean) : []);
  const served = list(options.served);
  /** @type {Record<string, string>} */
  const texts = { ...core.pageTexts() };
  // The manifest's icons: the drawing, and its renderings as PNG where the
  // build made them.
  const icons = [{ src: "korvessa.svg", sizes: "any", type: "image/svg+xml", purpose: "any" }];
  for (const file of list(options.icons)) {
    const size = /-(\d+)\.png$/.exec(file);
    if (size) icons.push({ src: file, sizes: `${size[1]}x${size[1]}`, type: "image/png", purpose: "any" });
  }
  texts.Icons = JSON.stringify(icons);
  // The page's styles inline, which spares the first paint a request; the
  // policy allows exactly them by their hash.
  // The core's layout of the windows follows the page's own looks.
  // The page's styles name the query of windows too narrow for it.
  const pageStyle = fill(fs.readFileSync(path.join(options.out, "korvessa.css"), "utf8"),
    { NarrowLayout: core.pageNarrowLayoutQuery() }, "korvessa.css");
  const style = `${pageStyle}\n${core.pageLayoutStyle()}`;
  texts.InlineStyle = `<style>${style}</style>`;
  texts.StyleHash = `'sha256-${crypto.createHash("sha256").update(style).digest("base64")}'`;
  // Raw entries: markup the build writes itself.
  const raw = new Set(["InlineStyle", "StyleHash", "Icons"]);
  const filled = new Map();
  const hash = crypto.createHash("sha256");
  const order = [...templates].sort((a, b) => Number(path.basename(a) === "sw.js") - Number(path.basename(b) === "sw.js"));
  for (const template of order) {
    const name = path.basename(template);
    if (name === "sw.js") {
      for (const file of served) {
        const content = filled.get(file) ?? fs.readFileSync(path.join(options.out, file));
        hash.update(file).update(content);
      }
      texts.CacheName = `korvessa-${texts.ApplicationVersion}-${hash.digest("hex").slice(0, 16)}`;
      texts.ServedFiles = JSON.stringify(["./", ...served]);
    }
    const source = fs.readFileSync(template, "utf8").replace(/@@([A-Za-z0-9]+)@@/g, (match, key) =>
      raw.has(key) ? `@@raw:${key}@@` : match);
    const output = fill(source, texts, name);
    filled.set(name, output);
    fs.writeFileSync(path.join(options.out, name), output);
  }
}

main().catch((error) => {
  process.stderr.write(`fill-page: ${error.message}\n`);
  process.exit(1);
});
