#!/usr/bin/env bash
# Checks what the builds produced: the shipped Setup.exe is a 32-bit GUI program, the test build's a
# 64-bit one, neither needs a compiler runtime DLL beside it, each starts with the system DLLs every
# road needs and delay-loads the rest, each carries its manifest (tools/check-manifest.py), and the
# resource modules keep their sections page-aligned in the file.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
status=0
check() {  # file, expected magic (PE32 / PE32+), objdump
  local file=$1 magic=$2 objdump=$3
  local header fail=0
  header=$($objdump -p "$file")
  grep -qF "($magic)" <<<"$(grep '^Magic' <<<"$header")" || { echo "FAIL $file: not $magic"; fail=1; }
  grep -q 'Subsystem.*(Windows GUI)' <<<"$header" || { echo "FAIL $file: not a GUI program"; fail=1; }
  if grep -qiE 'DLL Name: (libstdc|libgcc|libwinpthread)' <<<"$header"; then echo "FAIL $file: needs a runtime DLL"; fail=1; fi
  # Loaded at start: only what a refusal or a quiet run needs (gdi32 comes with user32 anyway). The
  # others are delay-loaded.
  local extra
  extra=$(grep -oE 'DLL Name: \S+' <<<"$header" | awk '{print tolower($3)}' | grep -vxE 'kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|msvcrt.dll' || true)
  [ -z "$extra" ] || { echo "FAIL $file: loads at start: $(tr '\n' ' ' <<<"$extra")(delay-load them, cmake/DelayImports.cmake)"; fail=1; }
  python3 "$root/tools/check-manifest.py" "$file" || fail=1
  [ $fail -eq 0 ] && echo "ok   $file: $magic GUI program, static runtime"
  [ $fail -eq 0 ] || status=1
}
# The resource module's sections lie on page boundaries in the file: Wine then maps it instead of
# reading its megabytes of pictures at every start.
check_module() {  # file, objdump
  if grep -qE 'FileAlignment[[:space:]]+0*1000$' <<<"$($2 -p "$1")"; then
    echo "ok   $1: page-aligned sections"
  else
    echo "FAIL $1: sections not page-aligned in the file"
    status=1
  fi
}
check "$root/build/i686/bin/Setup.exe" "PE32" i686-w64-mingw32-objdump
check "$root/build/x64/bin/Setup.exe" "PE32+" x86_64-w64-mingw32-objdump
check_module "$root/build/i686/bin/IntallerRes.dll" i686-w64-mingw32-objdump
check_module "$root/build/x64/bin/IntallerRes.dll" x86_64-w64-mingw32-objdump
exit $status
