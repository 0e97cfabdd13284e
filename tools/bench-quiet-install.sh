#!/usr/bin/env bash
# Prints the quiet installation's own overhead under Wine: Setup.exe quiet=1 on a medium of
# stand-ins against the same children run by a minimal runner.   tools/bench-quiet-install.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
tools/setup-machine.sh
cmake --preset x64 >/dev/null
cmake --build --preset x64 --target QuietInstallBench >/dev/null

prefix=$root/build/x64/wineprefix
wine() { tools/wine-run.sh "$prefix" "$@"; }
read -r display xvfb_pid < <(tools/xvfb.sh)
ndp='HKLM\SOFTWARE\Microsoft\NET Framework Setup'
trap 'wine reg delete "$ndp" /f /reg:32 >/dev/null 2>&1 || true; wine reg delete "HKLM\SOFTWARE\QuenxBenchCo" /f /reg:32 >/dev/null 2>&1 || true;
      WINEPREFIX=$prefix /usr/lib/wine/wineserver -w || true; kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display
wine reg add "$ndp\\NDP\\v4\\Full" /v Version /d 4.8.09032 /f /reg:32 >/dev/null

bin=$root/build/x64/bin
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
wine "$bin/QuietInstallBench.exe" "$(windows_path "$bin/MinimalRunner.exe")" "${1:-5}" 2>/dev/null
