#!/usr/bin/env bash
# Writes a delay-load import library for a Windows system DLL from mingw-w64's import library:
#   delay-import-lib.sh TRIPLET DLL OUTPUT.a
# Every function the import library names is in it; the DLL is loaded on the first call of one.
set -euo pipefail
triplet=$1 dll=$2 out=$3
imports=/usr/$triplet/lib/lib${dll%.dll}.a
def=${out%.a}.def
{
  echo "LIBRARY $dll"
  echo "EXPORTS"
  # __imp_Name on x86_64; __imp__Name@n on i686, whose stdcall decoration -k drops from the imported name.
  if [ "$triplet" = i686-w64-mingw32 ]; then prefix=__imp__; else prefix=__imp_; fi
  "$triplet-nm" "$imports" | awk -v p="$prefix" '$2 == "I" && index($3, p) == 1 { print substr($3, length(p) + 1) }' | sort -u
} >"$def"
kill_at=()
[ "$triplet" = i686-w64-mingw32 ] && kill_at=(-k)
"$triplet-dlltool" "${kill_at[@]}" -d "$def" -D "$dll" -y "$out"
