// Lints the browser page's scripts, its build tool, its tests and its
// benchmark (npm run check).
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

const rules = {
  ...js.configs.recommended.rules,
  eqeqeq: "error",
  "no-var": "error",
  "prefer-const": "error",
  "no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
};

module.exports = [
  { ignores: ["build*/**", "node_modules/**"] },
  {
    files: ["src/web/page/**/*.js", "src/web/batch/**/*.js"],
    languageOptions: {
      sourceType: "script",
      ecmaVersion: 2022,
      globals: {
        ...globals.browser, ...globals.worker, ...globals.serviceworker, createKorvessaCore: "readonly",
        KorvessaDialogs: "readonly", KorvessaChart: "readonly", KorvessaResults: "readonly",
        KorvessaBatchMessages: "readonly", createKorvessaBatch: "readonly",
      },
    },
    rules: { ...rules, "no-redeclare": ["error", { builtinGlobals: false }] },
  },
  {
    files: ["src/web/tools/**/*.js", "tests/web/**/*.js", "bench/web/**/*.js", "eslint.config.js"],
    languageOptions: { sourceType: "commonjs", ecmaVersion: 2022, globals: { ...globals.node, ...globals.browser } },
    rules,
  },
];
