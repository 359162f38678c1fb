#!/usr/bin/env bash
# The browser page's checks: its scripts type-checked and linted, then its
# tests (tests/web/*.test.js and tests/web/batch/*.test.js) in headless
# Chromium, Debian's, driven by playwright-core, and those of
# tests/web/firefox/ in headless Firefox, Debian's firefox-esr, driven by
# puppeteer-core over WebDriver BiDi, and those of tests/web/webkit/ in
# WebKitGTK's MiniBrowser on an Xvfb display of each test file's own, driven
# over W3C WebDriver by WebKitWebDriver; all in one run of node's test runner.
# The page must be built: BUILD_DIR (default build-web) holds it in web/;
# or KORVESSA_WEB_DIR names the page's folder itself (a release's page,
# unzipped). The tests open it from that folder (file://) and from a local
# server of it.
#
#   bash tests/web/run.sh [node --test options...]
set -euo pipefail
web_dir=${KORVESSA_WEB_DIR:+$(realpath -m "$KORVESSA_WEB_DIR")}
cd "$(dirname "$0")/../.."
web_dir=${web_dir:-$(realpath -m "${BUILD_DIR:-build-web}")/web}
[ -f "$web_dir/index.html" ] || {
  echo "run.sh: no page in $web_dir: build it with scripts/build-web.sh" >&2
  exit 1
}

# Debian's Chromium, Firefox and WebKitGTK (its WebDriver brings the
# MiniBrowser; Mesa's software GL and Xvfb give it a display) and the fonts
# the page names; playwright's and puppeteer's own browser downloads are
# neither wanted nor reachable.
packages=()
command -v chromium >/dev/null || packages+=(chromium)
command -v firefox-esr >/dev/null || packages+=(firefox-esr)
command -v WebKitWebDriver >/dev/null || packages+=(webkit2gtk-driver libgl1-mesa-dri)
command -v Xvfb >/dev/null || packages+=(xvfb)
[ -d /usr/share/fonts/truetype/liberation ] || packages+=(fonts-liberation)
if [ ${#packages[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${packages[@]}" >/dev/null ||
    { "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q && "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${packages[@]}"; }
fi

# The packages of package-lock.json, installed again only when it changed.
lock_sum=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ "$(cat node_modules/.korvessa-lock 2>/dev/null)" != "$lock_sum" ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  echo "$lock_sum" >node_modules/.korvessa-lock
fi

echo "== The page's scripts: type check and lint =="
npx --no-install tsc -p src/web/tsconfig.json
npx --no-install tsc -p tests/web/tsconfig.json
npx --no-install eslint --max-warnings 0 .

echo "== The page in headless Chromium, headless Firefox and WebKit under Xvfb =="
tests=(tests/web/*.test.js)
shopt -s nullglob
tests+=(tests/web/batch/*.test.js tests/web/firefox/*.test.js tests/web/webkit/*.test.js)
KORVESSA_WEB_DIR="$web_dir" node --test --test-concurrency="$(nproc)" "$@" "${tests[@]}"
