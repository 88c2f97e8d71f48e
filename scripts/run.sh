#!/usr/bin/env bash
# `make run`: starts the contact book on the shipped sample database. Until the contact book
# is built, it draws the platform's test card instead and says where the picture is.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
if [ -x "$bin/tolvera.exe" ] && "$bin/tolvera.exe" --can-run 2>/dev/null; then
  exec "$bin/tolvera.exe" "$@"
fi
out=build/testcard.png
"$bin/gdidemo" "$out"
echo "The contact book is not built yet; the platform test card is in $out"
