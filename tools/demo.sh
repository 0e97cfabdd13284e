#!/usr/bin/env bash
# The main job: build the setup, lay out the demo installation medium, and on fresh Windows machines
# (new Wine prefixes):
#   1. a quiet installation of the demo product with the real Setup.exe, what it ran, wrote and placed,
#      then a quiet removal through the product's uninstaller;
#   2. the installation wizard, driven as a user would by the project's UI driver
#      (build/x64/bin/quenx_wizard_driver.exe, tests/driver/WizardDriver.cpp), then the setup started
#      again: Modify and Back, Repair, and finally Remove on the maintenance page; a screenshot of
#      every page goes into build/demo/shots/.
# Runs under an Xvfb of its own, or on your display when DISPLAY is set: the wizard then drives itself
# in front of you. Exits non-zero, saying where, when any of that fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

tools/setup-machine.sh
echo "== Building"
cmake --preset x64 >/dev/null
cmake --build --preset x64 >/dev/null

demo=$root/build/demo
medium=$demo/medium
machine=$demo/machine          # a freshly booted Windows machine, copied for each part
quiet_prefix=$demo/quiet-prefix
wizard_prefix=$demo/wizard-prefix
shots=$demo/shots
driver=$root/build/x64/bin/quenx_wizard_driver.exe
for prefix in "$machine" "$quiet_prefix" "$wizard_prefix"; do
  [ -d "$prefix" ] && WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
done
rm -rf "$demo"
mkdir -p "$demo" "$shots"
tools/make-medium.sh "$medium" x64 >/dev/null
export QUENX_STANDIN_LOG='Z:'${demo//\//\\}'\children.log'
# Nobody is at the demo machine: the stand-in uninstaller skips its completion box.
export QUENX_STANDIN_DO=nobox

xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  read -r display xvfb_pid < <(tools/xvfb.sh)
  export DISPLAY=$display
fi
cleanup() {
  for prefix in "$machine" "$quiet_prefix" "$wizard_prefix"; do
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

prefix=$machine
wine() { tools/wine-run.sh "$prefix" "$@"; }
# The Windows name of a path of this machine.
winpath() { echo "Z:${1//\//\\}"; }
# Values of a registry key, indented; "view" is 32 or 64.
reg_values() { wine reg query "$1" /s "/reg:$2" 2>/dev/null | tr -d '\r' | grep '^    ' || echo "    (none)"; }
fail() { echo "DEMO FAILED: $*" >&2; exit 1; }
children() { tr -d '\r' <"$demo/children.log" | awk -F'\t' '{ printf "    %-24s %s\n", $1, $3 }'; }
product_key='HKLM\SOFTWARE\Tellwright\Corvane\Corvane_Setup'

# The product's files in its folder (Windows name); the listing is printed.
check_target() {
  local unix
  unix=$prefix/drive_c/$(echo "${1#C:\\}" | tr '\\' '/')
  echo "== Files in $1"
  (cd "$unix" && ls -1 | sed 's/^/    /')
  for f in Setup.exe IntallerRes.dll QUninstall Setup.ini quenx.exe dwgthumb.dll install.log; do
    [ -e "$unix/$f" ] || fail "$f is missing from the target folder"
  done
}

# Removes the product in $1 quietly through its uninstaller and shows what that did.
remove_product() {
  echo "== Setup.exe quiet=1 Uninstall=1 TARGETDIR=$1"
  : >"$demo/children.log"
  set +e
  wine "$medium/Setup.exe" quiet=1 Uninstall=1 "TARGETDIR=$1"
  local code=$?
  set -e
  echo "   exit code: $code"
  [ "$code" -eq 0 ] || fail "the quiet removal ended with $code"
  # The uninstaller runs on after the setup has ended; wait for the machine to be quiet.
  WINEPREFIX=$prefix /usr/lib/wine/wineserver -w
  echo "== Programs the removal ran"
  children
  local report
  report=$(find "$prefix/drive_c/users" -name QUninstall-report.txt 2>/dev/null | head -1)
  [ -n "$report" ] || fail "the uninstaller left no report"
  echo "== What the uninstaller did"
  tr -d '\r' <"$report" | sed 's/^/    /'
}

echo "== A fresh Windows machine (Wine prefix, copied for each part)"
wine cmd /c exit 0
# Wine brings no .NET Framework; the demo machine reports 4.8, as a real one would.
wine reg add 'HKLM\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full' /v Version /d 4.8.09032 /f /reg:32 >/dev/null
# Wine manages no window: no window manager's delays, and a window's place is its place on the screen.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
WINEPREFIX=$machine /usr/lib/wine/wineserver -w
cp -a "$machine" "$quiet_prefix"
cp -a "$machine" "$wizard_prefix"

echo "== The installation medium"
(cd "$medium" && find . -type f | sort | sed 's|^\./|    |')

echo
echo "######## 1. Quiet installation and removal"
prefix=$quiet_prefix
target='C:\Corvane2020'
echo "== Setup.exe quiet=1 TARGETDIR=$target"
set +e
wine "$medium/Setup.exe" quiet=1 "TARGETDIR=$target"
code=$?
set -e
echo "   exit code: $code"
[ "$code" -eq 0 ] || fail "the quiet installation ended with $code"
echo "== Programs the setup ran, in order (what each received)"
children
echo "== Registry written"
echo "  product setup key $product_key (32-bit view):"
reg_values "$product_key" 32
echo "  written by the Windows Installer package msxml6_x64.msi (stand-in):"
reg_values 'HKLM\Software\Tellwright\Corvane Stand-ins' 64
check_target "$target"
echo "== install.log (the journal the uninstaller reads)"
tr -d '\r' <"$prefix/drive_c/Corvane2020/install.log" | sed '/^$/d; s/^/    /'
echo
remove_product "$target"

echo
echo "######## 2. The installation wizard and the maintenance pages, driven by the UI driver"
prefix=$wizard_prefix
# Each program of the medium takes a moment here, so the progress page can be seen at work.
export QUENX_STANDIN_DO="nobox sleep=600"

# Runs Setup.exe under the UI driver with the script on standard input ($1 names the part).
drive() {
  local script=$demo/$1.txt
  cat >"$script"
  : >"$demo/children.log"
  echo "== $(basename "$driver") --script $script $medium/Setup.exe"
  set +e
  wine "$driver" --shots "$(winpath "$shots")" --script "$(winpath "$script")" "$(winpath "$medium/Setup.exe")" |
    tr -d '\r' | sed 's/^/    /'
  local code=${PIPESTATUS[0]}
  set -e
  [ "$code" -eq 0 ] || fail "the $1 road stopped (driver exit code $code): see the FAILED line above"
  echo "== Programs the setup ran, in order"
  children
}

# Pages and controls are found by their ids (the texts and pictures belong to the resource module):
# welcome 1018, licence 1003, destination 1041, maintenance 1011, progress 1013, finish 1014;
# 1037 agreement, 1038 licence link, 1003 agree, 1000 Back, 1017 customise, 1001 Next / Finish,
# 1011 Modify, 1012 Repair, 1007 Remove.
echo "---- The install road: welcome, licence, Back, destination, progress, finish"
drive install-road <<'EOF'
page welcome 90
click 1037
shot 01-welcome.bmp
click 1038
page licence
click 1003
shot 02-licence.bmp
click 1000
page welcome
click 1017
page destination
shot 03-destination.bmp
click 1001
page progress 60
sleep 2000
shot 04-progress.bmp
page finish 600
shot 05-finish.bmp
click 1001
wait-exit 0 120
EOF
target=$(wine reg query "$product_key" /v path /reg:32 2>/dev/null | tr -d '\r' | awk '/ path /{ sub(/^.*REG_SZ +/, ""); print }')
[ -n "$target" ] || fail "the wizard left no installation folder in $product_key"
target=${target%\\}
check_target "$target"

echo
echo "---- The maintenance page: Modify (the destination page, Back), then Repair"
drive repair <<'EOF'
page maintenance 90
shot 06-maintenance.bmp
click 1011
click 1001
page destination
shot 07-modify.bmp
click 1000
page maintenance
click 1012
click 1001
page progress 60
page finish 600
shot 08-finish-maintenance.bmp
click 1001
wait-exit 0 120
EOF
check_target "$target"

echo
echo "---- The maintenance page: Remove, confirmed"
drive remove <<'EOF'
page maintenance 90
click 1007
click 1001
box answer 6
wait-exit 0 120
EOF
# The uninstaller runs on after the setup has ended; wait for the machine to be quiet.
WINEPREFIX=$prefix /usr/lib/wine/wineserver -w
echo "== Programs the removal ran"
children
report=$(find "$prefix/drive_c/users" -name QUninstall-report.txt 2>/dev/null | head -1)
[ -n "$report" ] || fail "the uninstaller left no report"
echo "== What the uninstaller did"
tr -d '\r' <"$report" | sed 's/^/    /'

echo "== Screenshots of the pages"
for bmp in "$shots"/*.bmp; do
  if command -v convert >/dev/null; then
    convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
    echo "    ${bmp%.bmp}.png"
  else
    echo "    $bmp"
  fi
done
echo
echo "Demo complete: installed and removed quietly; installed through the wizard, repaired and removed through the maintenance pages (screenshots in $shots)."
