#!/usr/bin/env bash
# Prints the start-up cost of Setup.exe on a refusal road under Wine against an empty Win32 program.
#   tools/bench-startup.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
tools/setup-machine.sh
cmake --preset x64 >/dev/null
cmake --build --preset x64 --target Setup IntallerRes EmptyProgram StartupBench >/dev/null

read -r display xvfb_pid < <(tools/xvfb.sh)
trap 'WINEPREFIX=$root/build/x64/wineprefix /usr/lib/wine/wineserver -w || true; kill $xvfb_pid 2>/dev/null || true; rm -rf "$medium"' EXIT
export DISPLAY=$display

bin=$root/build/x64/bin
medium=$(mktemp -d)
cp "$bin/Setup.exe" "$bin/IntallerRes.dll" "$medium/"   # no Setup.ini: the refusal road
# Wine maps the Unix root to drive Z:.
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
tools/wine-run.sh "$root/build/x64/wineprefix" "$bin/StartupBench.exe" "$(windows_path "$medium")" \
  "$(windows_path "$bin/EmptyProgram.exe")" "${1:-15}" 2>/dev/null
