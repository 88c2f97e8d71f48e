#!/usr/bin/env bash
# `make run`: starts the contact book in a real window on the shipped sample database.
#
# The program directory of the run is build/home (TOLVERA_HOME, and TOLVERA_WINDIR for its
# WIN.INI): the programs and modules are linked in from build/bin on every run, the user guide
# from docs/help, and the sample database with its companions is copied there on the first run
# only, so that what you change in it stays from one run to the next. Delete build/home to start
# afresh.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bin=$root/build/bin
home=$root/build/home
samples=$root/build/samples

mkdir -p "$home"
for file in tolvera.exe TLV20.EXE VBRUN300.DLL BEVKIT.DLL REDEDU.DLL ZIZED.VBX _THREE.VBX _CMDIALO.VBX \
            __MSCOM.VBX _GAUG.VBX; do
  ln -sfn "$bin/$file" "$home/$file"
done
ln -sfn "$root/docs/help" "$home/help"

if [ ! -e "$home/SAMPLE.TDB" ]; then
  if [ -e "$samples/SAMPLE.TDB" ]; then
    cp "$samples"/SAMPLE.* "$home/"
  else
    echo "The sample database is not built (build/samples/SAMPLE.TDB); starting without it." >&2
  fi
fi
# The Field Composer's template, also on the first run only: the program saves it at its end.
if [ ! -e "$home/default.elf" ] && [ -e "$samples/default.elf" ]; then
  cp "$samples/default.elf" "$home/"
fi
if [ ! -e "$home/WIN.INI" ]; then
  name=$(getent passwd "$(id -un)" | cut -d: -f5 | cut -d, -f1)
  printf '[Tolvera]\r\nName=%s\r\nCompany=\r\nInstallDir=%s\r\n' "${name:-$(id -un)}" "$home" > "$home/WIN.INI"
fi

export TOLVERA_HOME="$home" TOLVERA_WINDIR="$home"
database=()
[ -e "$home/SAMPLE.TDB" ] && database=("$home/SAMPLE.TDB")
echo "Tolvera Book runs in $home"
exec "$home/tolvera.exe" "${database[@]}" "$@"
