#!/usr/bin/env bash
# Prints how quickly the progress page answers a message round trip (SendMessageTimeout of WM_NULL)
# while the real installation job runs on the demo medium, each of its programs taking a while.
# Runs on a fresh Wine machine of its own, under Xvfb.
#   tools/bench-progress.sh [milliseconds each program of the medium takes, default 400]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
tools/setup-machine.sh
cmake --preset x64 >/dev/null
cmake --build --preset x64 --target ProgressBench >/dev/null

prefix=$root/build/bench-progress
medium=$prefix-medium
WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
rm -rf "$prefix" "$prefix.lock" "$medium"
tools/make-medium.sh "$medium" x64 >/dev/null
read -r display xvfb_pid < <(tools/xvfb.sh)
trap 'WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true; rm -rf "$prefix" "$prefix.lock" "$medium"' EXIT
export DISPLAY=$display
export QUENX_STANDIN_DO="nobox sleep=${1:-400}"
export QUENX_STANDIN_LOG='Z:'${medium//\//\\}'\children.log'
wine() { tools/wine-run.sh "$prefix" "$@"; }
wine reg add 'HKLM\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full' /v Version /d 4.8.09032 /f /reg:32 >/dev/null
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
wine "$root/build/x64/bin/ProgressBench.exe" "$(windows_path "$medium")" 2>/dev/null
