#!/usr/bin/env bash
# The main job: build the setup, lay out the demo installation medium, and on a fresh Windows
# machine (a new Wine prefix) run a real quiet installation of the demo product, show what it did,
# then a quiet removal through the product's uninstaller. Exits non-zero if any of that fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

tools/setup-machine.sh
echo "== Building"
cmake --preset x64 >/dev/null
cmake --build --preset x64 >/dev/null

demo=$root/build/demo
medium=$demo/medium
prefix=$demo/wineprefix
rm -rf "$demo"
mkdir -p "$demo"
tools/make-medium.sh "$medium" x64 >/dev/null
export QUENX_STANDIN_LOG='Z:'${demo//\//\\}'\children.log'
# Nobody is at the demo machine: the stand-in uninstaller skips its completion box.
export QUENX_STANDIN_DO=nobox

read -r display xvfb_pid < <(tools/xvfb.sh)
trap 'WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display

wine() { tools/wine-run.sh "$prefix" "$@"; }
# Values of a registry key, indented; "view" is 32 or 64.
reg_values() { wine reg query "$1" /s "/reg:$2" 2>/dev/null | tr -d '\r' | grep '^    ' || echo "    (none)"; }
fail() { echo "DEMO FAILED: $*" >&2; exit 1; }

echo "== A fresh Windows machine (Wine prefix $prefix)"
wine cmd /c exit 0
# Wine brings no .NET Framework; the demo machine reports 4.8, as a real one would.
wine reg add 'HKLM\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full' /v Version /d 4.8.09032 /f /reg:32 >/dev/null

echo "== The installation medium"
(cd "$medium" && find . -type f | sort | sed 's|^\./|    |')

target='C:\Corvane2020'
target_unix=$prefix/drive_c/Corvane2020
echo
echo "== Setup.exe quiet=1 TARGETDIR=$target"
set +e
wine "$medium/Setup.exe" quiet=1 "TARGETDIR=$target"
code=$?
set -e
echo "   exit code: $code"
[ "$code" -eq 0 ] || fail "the quiet installation ended with $code"

echo "== Programs the setup ran, in order (what each received)"
tr -d '\r' <"$demo/children.log" | awk -F'\t' '{ printf "    %-24s %s\n", $1, $3 }'

echo "== Registry written"
echo "  product setup key HKLM\\SOFTWARE\\Tellwright\\Corvane\\Corvane_Setup (32-bit view):"
reg_values 'HKLM\SOFTWARE\Tellwright\Corvane\Corvane_Setup' 32
echo "  written by the Windows Installer package msxml6_x64.msi (stand-in):"
reg_values 'HKLM\Software\Tellwright\Corvane Stand-ins' 64

echo "== Files in $target"
(cd "$target_unix" && ls -1 | sed 's/^/    /')
for f in Setup.exe IntallerRes.dll QUninstall Setup.ini quenx.exe dwgthumb.dll install.log; do
  [ -e "$target_unix/$f" ] || fail "$f is missing from the target folder"
done
echo "== install.log (the journal the uninstaller reads)"
tr -d '\r' <"$target_unix/install.log" | sed '/^$/d; s/^/    /'

echo
echo "== Setup.exe quiet=1 Uninstall=1 TARGETDIR=$target"
: >"$demo/children.log"
set +e
wine "$medium/Setup.exe" quiet=1 Uninstall=1 "TARGETDIR=$target"
code=$?
set -e
echo "   exit code: $code"
[ "$code" -eq 0 ] || fail "the quiet removal ended with $code"
# The uninstaller runs on after the setup has ended; wait for the machine to be quiet.
WINEPREFIX=$prefix /usr/lib/wine/wineserver -w
echo "== Programs the removal ran"
tr -d '\r' <"$demo/children.log" | awk -F'\t' '{ printf "    %-24s %s\n", $1, $3 }'
report=$(find "$prefix/drive_c/users" -name QUninstall-report.txt 2>/dev/null | head -1)
[ -n "$report" ] || fail "the uninstaller left no report"
echo "== What the uninstaller did ($report)"
tr -d '\r' <"$report" | sed 's/^/    /'
echo
echo "Demo complete: installed quietly and removed through the uninstaller."
