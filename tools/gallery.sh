#!/usr/bin/env bash
# Builds the 64-bit tree and writes screenshots of every skinned control on the setup's pages into
# build/gallery/ (BMP from the gallery program, PNG beside them when ImageMagick is there).
# Uses $DISPLAY when it is set, else starts an Xvfb of its own.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

cmake --preset x64 >/dev/null
cmake --build build/x64 --target ControlsGallery

if [ -z "${DISPLAY:-}" ]; then
  read -r display xvfb_pid < <(tools/xvfb.sh)
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=$display
fi

out=$root/build/gallery
rm -rf "$out"
mkdir -p "$out"
windows_out=$(WINEPREFIX=$root/build/x64/wineprefix /usr/lib/wine/winepath -w "$out" 2>/dev/null || echo "Z:${out//\//\\}")
tools/wine-run.sh "$root/build/x64/wineprefix" build/x64/bin/ControlsGallery.exe "$windows_out"

if command -v convert >/dev/null; then
  for bmp in "$out"/*.bmp; do convert "$bmp" "${bmp%.bmp}.png"; done
fi
ls -1 "$out"
