#!/usr/bin/env bash
# Prints the time from process start to the welcome page painted, Setup.exe against an empty program
# showing the same template of the same resource module, under Wine and Xvfb.
#   tools/bench-welcome.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
tools/setup-machine.sh
cmake --preset x64 >/dev/null
cmake --build --preset x64 --target WelcomeBench >/dev/null

prefix=$root/build/x64/wineprefix
wine() { tools/wine-run.sh "$prefix" "$@"; }
ndp='HKLM\SOFTWARE\Microsoft\NET Framework Setup'
read -r display xvfb_pid < <(tools/xvfb.sh)
trap 'wine reg delete "$ndp" /f /reg:32 >/dev/null 2>&1 || true; WINEPREFIX=$prefix /usr/lib/wine/wineserver -w || true; kill $xvfb_pid 2>/dev/null || true; rm -rf "$medium"' EXIT
export DISPLAY=$display

bin=$root/build/x64/bin
medium=$(mktemp -d)
cp "$bin/Setup.exe" "$bin/IntallerRes.dll" "$root/demo/medium/Setup.ini" "$medium/"
# Start-up needs a .NET Framework to reach the wizard.
wine reg add "$ndp\\NDP\\v4\\Full" /v Version /d 4.8.09032 /f /reg:32 >/dev/null
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
wine "$bin/WelcomeBench.exe" "$(windows_path "$medium")" "$(windows_path "$bin/EmptyDialog.exe")" "${1:-10}" 2>/dev/null
