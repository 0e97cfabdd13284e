#!/usr/bin/env bash
# From a fresh machine: install what is missing, build both targets (warnings are errors), run all tests.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

tools/setup-machine.sh

cmake --preset i686 -DQUENX_WERROR=ON >/dev/null
cmake --build --preset i686
cmake --preset x64 -DQUENX_WERROR=ON >/dev/null
cmake --build --preset x64
tools/check-binaries.sh

read -r display xvfb_pid < <(tools/xvfb.sh)
trap 'WINEPREFIX=$root/build/x64/wineprefix /usr/lib/wine/wineserver -w 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display

# Boot the test prefix once before the tests share it.
tools/wine-run.sh "$root/build/x64/wineprefix" cmd /c exit 0

ctest --preset x64 -j "$(nproc)" "$@"
