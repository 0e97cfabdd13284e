#!/usr/bin/env bash
# Lays out a complete installation medium from a build of the setup:
#   tools/make-medium.sh OUTDIR [x64|i686] [BUILDDIR]
# BUILDDIR defaults to build/<arch> of this tree (it must be built: Setup.exe, IntallerRes.dll, the
# stand-ins and the packages). OUTDIR is emptied first.
#
# OUTDIR\  Setup.exe IntallerRes.dll Setup.ini License.rtf QUninstall.exe
#   Msi\    the prerequisite programs (stand-ins) and Windows Installer packages (wixl)
#   files\  the product's component installers, the collaboration-system installer, the registry
#           writers and the optional component (stand-ins), with
#     payload\  what quenx_global.exe places into the target folder (quenx.exe, dwgthumb.dll and the
#               programs the shortcuts start); its order file quenx_global.exe.ctl says "payload=payload"
#     collab\   what mivoinst_x86.exe / mivoinst_x64.exe place there (mivounist.exe)
# A product installer finds the target folder in the product setup key that the setup writes before
# the installation job runs (HKLM\SOFTWARE\Tellwright\Corvane\Corvane_Setup, value "path", 32-bit view).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -lt 1 ]; then
  echo "usage: $0 OUTDIR [x64|i686] [BUILDDIR]" >&2
  exit 2
fi
out=$1
arch=${2:-x64}
case $arch in
  x64 | i686) ;;
  *) echo "$0: unknown architecture '$arch' (x64 or i686)" >&2; exit 2 ;;
esac
build=${3:-$root/build/$arch}
bin=$build/bin
standins=$bin/standins
packages=$build/packages

msi_programs=(WindowsInstaller-KB893803-v2-x86.exe vc_redist.x86.exe vcredist_x86_10.exe vc_redist.x64.exe
  vcredist_x64_10.exe)
msi_packages=(msxml6.msi msxml6_x64.msi VizeRovarera_x86.msi VizeRovarera_x64.msi)
files_programs=(quenx_global.exe quenx_local.exe quenx_help.exe mivoinst_x86.exe mivoinst_x64.exe WriteRegister.exe
  WriteRegister_x64.exe ExpressTools.exe)
payload=(quenx.exe dwgthumb.dll doconv.exe ToolpalettesImporter.exe cfgTransplant.exe cfgrestore.exe)
collab=(mivounist.exe)

need() {
  for file in "$@"; do
    [ -f "$file" ] || { echo "$0: missing $file (build the $arch preset first)" >&2; exit 1; }
  done
}
need "$bin/Setup.exe" "$bin/IntallerRes.dll" "$standins/QUninstall.exe"
for name in "${msi_programs[@]}" "${files_programs[@]}" "${payload[@]}" "${collab[@]}"; do need "$standins/$name"; done
for name in "${msi_packages[@]}"; do need "$packages/$name"; done

rm -rf "$out"
mkdir -p "$out/Msi" "$out/files/payload" "$out/files/collab"
cp "$bin/Setup.exe" "$bin/IntallerRes.dll" "$standins/QUninstall.exe" "$out/"
cp "$root/demo/medium/Setup.ini" "$root/demo/medium/License.rtf" "$out/"
for name in "${msi_programs[@]}"; do cp "$standins/$name" "$out/Msi/"; done
for name in "${msi_packages[@]}"; do cp "$packages/$name" "$out/Msi/"; done
for name in "${files_programs[@]}"; do cp "$standins/$name" "$out/files/"; done
for name in "${payload[@]}"; do cp "$standins/$name" "$out/files/payload/"; done
for name in "${collab[@]}"; do cp "$standins/$name" "$out/files/collab/"; done
printf 'payload=payload\r\n' >"$out/files/quenx_global.exe.ctl"
printf 'payload=collab\r\n' >"$out/files/mivoinst_x86.exe.ctl"
printf 'payload=collab\r\n' >"$out/files/mivoinst_x64.exe.ctl"
echo "medium ($arch): $out"
