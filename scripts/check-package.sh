#!/usr/bin/env bash
# Checks the Debian package the way a user meets it:
#  - the desktop entry and the AppStream data pass their validators without
#    a warning, and lintian finds neither an error nor a warning;
#  - the package installs with apt-get, and the installed korvessa-batch
#    scores the installed example exactly as the build folder's copy does;
#  - the installed korvessa starts in a real X server (Xvfb with openbox)
#    with its caption and icon, a Compute typed there saves the worksheet
#    file in the user's data folder, not beside the executable, and Print All
#    finds its printing module;
#  - apt-get remove removes every file of the package and leaves the user's
#    saved worksheet alone; a purge then leaves nothing of the package.
#
# Usage: check-package.sh [PACKAGE.deb [BATCH...]]
# Without an argument it builds the package first (scripts/package.sh). The
# installed korvessa-batch is compared with each BATCH command named
# (default: the build folders' korvessa-batch).
# Needs root: it installs and removes the package. The machine is left as it
# was found: a copy of the package installed before is put back, packages
# that installing it pulled in are purged again (or, if only their
# configuration files were there before, removed back to that state), every
# process and temporary file it made goes, and the check fails when dpkg's
# list of packages is not the same at the end as at the start.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly package=korvessa
readonly app_id=org.korvessa.Korvessa
readonly title='Korvessa.EXE: Analysis of WISC-IV Index Scores'
readonly scores=(100 95 110 87)
readonly deadline=240

[ "$(id -u)" -eq 0 ] || { echo "check-package.sh installs a package: run it as root"; exit 2; }

if [ $# -ge 1 ]; then
  deb=$(realpath "$1")
else
  bash scripts/package.sh
  version=$(sed -n 's/^project(Korvessa VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  deb=$(realpath "build/${package}_${version}_amd64.deb")
fi
build_batch=${PACKAGE_BUILD_DIR:-build/package}/src/batch/korvessa-batch
reference_batches=("$build_batch" build/src/batch/korvessa-batch)
[ $# -ge 2 ] && reference_batches=("${@:2}")

# shellcheck source=../tests/support/xdesktop.sh
source tests/support/xdesktop.sh

work=$(mktemp -d /tmp/korvessa-package.XXXXXX)
chmod 755 "$work"
# The packages that installing it pulls in: those that were not there are
# purged afterwards; those that had left only their configuration files are
# removed, which puts them back in that state.
pulled_in=()
pulled_in_had_config=()
export DEBIAN_FRONTEND=noninteractive
# "installed", or another state ("config-files", "not-installed") or nothing
# when the package is not installed.
package_status() { dpkg-query -W -f='${db:Status-Status}' "${1:-$package}" 2>/dev/null || true; }

# Every package dpkg knows of that is not "not-installed", with its state and
# the version of an installed one, one a line, sorted. (A package removed back
# to its configuration files keeps the version last installed.)
dpkg_state() {
  dpkg-query -W -f='${binary:Package} ${db:Status-Status} ${Version}\n' |
    awk '$2 == "config-files" { print $1, $2; next } $2 != "not-installed"' | sort
}

installed_before=$(package_status)
dpkg_state >"$work/dpkg-before"
if [ "$installed_before" = installed ]; then
  # Kept to be put back at the end: the installed copy, as a package.
  (cd "$work" && dpkg-repack "$package" >/dev/null) ||
    { echo "FAIL: $package is installed and dpkg-repack could not save it"; exit 1; }
  mv "$work"/"$package"_*.deb "$work/installed-before.deb"
fi

# Removes the package (and purges it, unless its configuration files were
# all there was of it before), takes the packages its installation pulled in
# back to their state before, then puts back the copy that was installed
# before.
restore_machine() {
  if [ "$(package_status)" = installed ]; then
    apt-get remove -y -q "$package" >/dev/null || true
  fi
  if [ "$installed_before" != config-files ] && [ "$(package_status)" = config-files ]; then
    dpkg --purge "$package" >/dev/null || true
  fi
  if [ ${#pulled_in[@]} -gt 0 ]; then
    apt-get purge -y -q "${pulled_in[@]}" >/dev/null || true
  fi
  if [ ${#pulled_in_had_config[@]} -gt 0 ]; then
    apt-get remove -y -q "${pulled_in_had_config[@]}" >/dev/null || true
  fi
  if [ "$installed_before" = installed ]; then
    dpkg -i "$work/installed-before.deb" >/dev/null || echo "could not put back $package"
  fi
}

cleanup() {
  local status=$?
  stop_watchdog
  stop_started
  restore_machine
  dpkg_state >"$work/dpkg-after"
  if ! diff -u "$work/dpkg-before" "$work/dpkg-after" >"$work/dpkg-changes"; then
    echo "FAIL: the packages are not as they were found (- before, + after):"
    tail -n +3 "$work/dpkg-changes" | grep '^[-+]' || true
    [ "$status" -ne 0 ] || status=1
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
start_watchdog "$deadline"

echo "== Package: $deb"
mkdir "$work/contents"
dpkg-deb -x "$deb" "$work/contents"

echo "== Desktop entry and AppStream data"
desktop_report=$(desktop-file-validate "$work/contents/usr/share/applications/$app_id.desktop" 2>&1) ||
  fail "desktop-file-validate: $desktop_report"
[ -z "$desktop_report" ] || fail "desktop-file-validate: $desktop_report"
appstreamcli validate --no-net --strict "$work/contents/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate found issues"

echo "== lintian"
lintian_status=0
lintian --fail-on error,warning --info "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"

echo "== apt-get -o DPkg::Lock::Timeout=600 install"
# Where apt's unprivileged user can read it.
cp "$deb" "$work/"
local_deb=$work/$(basename "$deb")
chmod 644 "$local_deb"
# The packages that installing it pulls in, to take them back afterwards.
# An upgrade ("Inst name [old version] ...") is of a package that was there
# already; apt cannot take it back, and the final comparison reports it.
mapfile -t to_install < <(apt-get -o DPkg::Lock::Timeout=600 install -s -q "$local_deb" 2>/dev/null |
  awk '$1 == "Inst" && $2 != "'"$package"'" && $3 !~ /^\[/ { print $2 }')
for name in "${to_install[@]}"; do
  if [ "$(package_status "$name")" = config-files ]; then
    pulled_in_had_config+=("$name")
  else
    pulled_in+=("$name")
  fi
done
apt-get -o DPkg::Lock::Timeout=600 install -y -q "$local_deb" >"$work/apt-install.log" 2>&1 ||
  { cat "$work/apt-install.log"; fail "apt-get -o DPkg::Lock::Timeout=600 install failed"; }
[ "$(package_status)" = installed ] || fail "$package is not installed"
mapfile -t package_files < <(dpkg -L "$package" | while read -r path; do [ -d "$path" ] || echo "$path"; done)

echo "== The installed programs' versions; korvessa-batch against the build folder's"
# Both programs: the package's version, and the commit they were built from.
batch_version=$(korvessa-batch --version)
version_pattern="^korvessa-batch $(dpkg-query -W -f='${Version}' "$package")( \(commit [0-9a-f]+(-dirty)?\))?\$"
[[ "$batch_version" =~ $version_pattern ]] || fail "korvessa-batch --version: $batch_version"
[ "$(korvessa --version)" = "korvessa ${batch_version#korvessa-batch }" ] ||
  fail "korvessa --version: '$(korvessa --version)'; korvessa-batch --version: '$batch_version'"
echo "$batch_version; $(korvessa --version)"
installed_example=/usr/share/doc/$package/examples/cases.csv
cmp "$installed_example" examples/cases.csv || fail "the installed example differs from examples/cases.csv"
compared=0
for batch in "${reference_batches[@]}"; do
  [ -x "$batch" ] || continue
  for format in report csv; do
    options=()
    [ "$format" = csv ] && options=(--csv)
    LC_ALL=C.UTF-8 /usr/bin/korvessa-batch "${options[@]}" "$installed_example" >"$work/installed.$format"
    LC_ALL=C.UTF-8 "$batch" "${options[@]}" examples/cases.csv >"$work/built.$format"
    cmp "$work/installed.$format" "$work/built.$format" ||
      fail "the installed korvessa-batch and $batch give different ${format}s"
  done
  echo "same report and CSV as $batch ($(wc -c <"$work/installed.report") and $(wc -c <"$work/installed.csv") bytes)"
  compared=$((compared + 1))
done
# Without a build folder's copy the installed one would be compared with nothing.
[ "$compared" -gt 0 ] ||
  fail "no korvessa-batch to compare the installed one with (${reference_batches[*]})"

echo "== The installed korvessa in a real X server"
# The sizes of the icon a window offers the window manager, as "16x16 32x32 ...".
window_icon_sizes() {
  xprop -len 1000000 -id "$1" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' |
    sed 's/Icon (\([0-9]*\) x \([0-9]*\))/\1x\2/' | tr '\n' ' '
}

# The window icon's renderings stop at 128 pixels; the 256-pixel one is
# installed for launchers only.
check_window_icon() {
  local sizes
  sizes=$(window_icon_sizes "$1")
  [ "$sizes" = "16x16 32x32 48x48 128x128 " ] || fail "$2 shows no icon (_NET_WM_ICON sizes: '$sizes')"
  echo "$2: icon $sizes"
}

# A user of our own making: a home of its own, no data folder yet.
start_x_desktop "$work"
unset XDG_DATA_HOME XDG_DATA_DIRS
# No print queue is reachable, whatever the machine has set up.
(cd "$work" && CUPS_SERVER=$work/no-cups.sock exec korvessa) >"$work/korvessa.log" 2>&1 &
korvessa_pid=$!
pids+=("$korvessa_pid")

worksheet=$(wait_window "^$title\$") || { cat "$work/korvessa.log"; fail "the worksheet did not appear"; }
[ "$(readlink "/proc/$korvessa_pid/exe")" = /usr/bin/korvessa ] || fail "the program is not /usr/bin/korvessa"
check_window_icon "$worksheet" "the worksheet"
wm_class=$(xprop -id "$worksheet" WM_CLASS)
[[ "$wm_class" == *'"korvessa", "korvessa"' ]] || fail "worksheet $wm_class; the desktop entry expects korvessa"
activate "$worksheet"

# The worksheet's caret starts in the VC field; Tab leads from score to
# score. Compute: 28, 506, 165 x 37.
type_fields "${scores[@]}"
click_at "$worksheet" 110 524

results=$(wait_window '^Results viewer: ') || { cat "$work/korvessa.log"; fail "the results window did not appear"; }
check_window_icon "$results" "the results window"
# Print All from the keyboard: with no printer, the error report; the
# printing module installed in the library folder was loaded.
activate "$results"
xdotool key F10 Down Return
box=$(wait_window '^Error$') || { cat "$work/korvessa.log"; fail "Print All showed no error report"; }
activate "$box"
xdotool key Return
wait_gone '^Error$' || fail "the error report stayed open"
if grep -q 'not available' "$work/korvessa.log"; then
  cat "$work/korvessa.log"
  fail "the installed korvessa did not load its printing module"
fi
echo "Print All: no printer reported; the printing module was loaded"
saved=$HOME/.local/share/$package/wisc4_index.txt
poll 50 test -s "$saved" || true
[ "$(cat "$saved" 2>/dev/null)" = "${scores[*]}     " ] || fail "the saved worksheet file in $saved: '$(cat "$saved" 2>&1)'"
[ ! -e /usr/bin/wisc4_index.txt ] || fail "the worksheet was saved beside the executable, in /usr/bin"
echo "Compute saved $saved"
kill "$korvessa_pid"
wait "$korvessa_pid" 2>/dev/null || true

echo "== apt-get remove"
apt-get remove -y -q "$package" >"$work/apt-remove.log" 2>&1 ||
  { cat "$work/apt-remove.log"; fail "apt-get remove failed"; }
[ "$(package_status)" != installed ] || fail "$package is still installed"
for path in "${package_files[@]}"; do
  [ ! -e "$path" ] || fail "$path is left after apt-get remove"
done
[ "$(cat "$saved" 2>/dev/null)" = "${scores[*]}     " ] || fail "apt-get remove touched $saved"
echo "removed ${#package_files[@]} files; the user's saved worksheet stays"

# Configuration files found before installing stay for the final comparison.
if [ "$installed_before" != config-files ]; then
  echo "== Purge"
  if [ "$(package_status)" = config-files ]; then
    apt-get purge -y -q "$package" >"$work/apt-purge.log" 2>&1 ||
      { cat "$work/apt-purge.log"; fail "apt-get purge failed"; }
  fi
  case "$(package_status)" in
  "" | not-installed) ;;
  *) fail "$package is left in state '$(package_status)' after the purge" ;;
  esac
  [ "$(cat "$saved" 2>/dev/null)" = "${scores[*]}     " ] || fail "the purge touched $saved"
fi
echo "PASS: the package installs, works and goes; the user's saved worksheet stays"
