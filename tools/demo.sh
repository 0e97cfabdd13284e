#!/usr/bin/env bash
# The main job: build the setup, lay out the demo installation medium, and run the real Setup.exe
# on it under Wine in a fresh prefix; then show what happened.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

tools/setup-machine.sh
cmake --preset x64 >/dev/null
cmake --build --preset x64 >/dev/null

demo=$root/build/demo
medium=$demo/medium
prefix=$demo/wineprefix
rm -rf "$demo"
mkdir -p "$medium"
bin=$root/build/x64/bin
cp "$bin/Setup.exe" "$bin/IntallerRes.dll" demo/medium/Setup.ini "$medium/"

read -r display xvfb_pid < <(tools/xvfb.sh)
trap 'WINEPREFIX=$prefix /usr/lib/wine/wineserver -w 2>/dev/null; kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display

wine() { tools/wine-run.sh "$prefix" "$@"; }
echo "== Fresh Windows (Wine) machine in $prefix"
wine cmd /c exit 0
# The setup needs the .NET Framework; Wine has none, so the demo machine reports one.
wine reg add 'HKLM\SOFTWARE\Microsoft\NET Framework Setup\NDP\v4\Full' /v Version /d 4.8.09032 /f /reg:32 >/dev/null

echo "== Medium: $medium"
ls -l "$medium"

target='C:\Corvane2020'
echo "== Setup.exe quiet=1 TARGETDIR=$target"
set +e
wine "$medium/Setup.exe" quiet=1 "TARGETDIR=$target"
code=$?
set -e
echo "== Setup.exe exit code: $code"
case $code in
  0) echo "The quiet installation succeeded." ;;
  120) echo "Start-up checks passed; the quiet installation road is not in this build yet." ;;
  *) echo "The setup refused or failed (see README: exit codes)." ;;
esac
exit "$code"
