#!/usr/bin/env bash
# Checks that every folder of src/ includes only from the folders it may use (docs/architecture.md):
#
#   app → program → display → simulation, setup → platform
#   app → map → simulation → platform (ondrevi2-map's logic uses the model alone)
#   app → measure → simulation → platform (what a run measures reads the simulation's state)
#   app → frontends/<name> → frontends/captures → frontends/common → platform
#   only app reaches a front end; a front end never reaches the program above the platform
#
# Prints each include that breaks the rule and exits 1 if there is one.
#   tools/check_layers.sh [SRC]     (SRC defaults to the src/ folder beside this script's folder)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

# The folders a file in $1 may include from (patterns over the include's path).
allowed() {
  case $1 in
    frontends/common/*) echo 'platform/ frontends/common/' ;;
    frontends/captures/*) echo 'platform/ frontends/common/ frontends/captures/' ;;
    frontends/*)
      local frontend=${1#frontends/}
      echo "platform/ frontends/common/ frontends/captures/ frontends/${frontend%%/*}/" ;;
    platform/*) echo 'platform/' ;;
    simulation/*) echo 'platform/ simulation/' ;;
    setup/*) echo 'platform/ setup/' ;;
    map/*) echo 'platform/ simulation/ map/' ;;
    measure/*) echo 'platform/ simulation/ measure/' ;;
    display/*) echo 'platform/ simulation/ setup/ display/' ;;
    program/*) echo 'platform/ simulation/ setup/ display/ program/' ;;
    app/*) echo 'platform/ simulation/ setup/ display/ program/ map/ measure/ frontends/ app/' ;;
    *) echo '' ;;
  esac
}

violations=0
while IFS= read -r file; do
  relative=${file#"$src"/}
  patterns=$(allowed "$relative")
  while IFS= read -r included; do
    ok=0
    for pattern in $patterns; do
      if [[ $included =~ ^$pattern ]]; then ok=1; break; fi
    done
    if [ $ok = 0 ]; then
      echo "src/$relative includes \"$included\"" >&2
      violations=$((violations + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ $violations -gt 0 ]; then
  echo "$violations include(s) reach a folder they may not use" >&2
  exit 1
fi
echo "every include in $src goes only downwards"
