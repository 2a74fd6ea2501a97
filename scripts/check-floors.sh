#!/usr/bin/env bash
# Checks the rule of floors in src/: a folder includes only the folders
# below it (app -> latex -> classic, standard, metafont -> store -> geometry
# -> platform; classic, standard and metafont share a floor and do not
# include one another). Prints every include that runs the wrong way; exit 1 if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}/src"
floor() {
  case $1 in
    platform) echo 0 ;; geometry) echo 1 ;; store) echo 2 ;;
    classic | standard | metafont) echo 3 ;; latex) echo 4 ;; app) echo 5 ;;
    *) echo "unknown folder $1" >&2; exit 2 ;;
  esac
}
wrong=0
for dir in */; do
  from=${dir%/}
  while IFS= read -r line; do
    file=${line%%:*}
    to=${line#*#include \"}
    to=${to%%/*}
    [ "$to" = "$from" ] && continue
    if [ "$(floor "$to")" -ge "$(floor "$from")" ]; then
      echo "$file includes $to/, which is not below $from/"
      wrong=1
    fi
  done < <(grep -H '^#include "[a-z_]*/' "$from"/*.h "$from"/*.cc 2>/dev/null || true)
done
exit $wrong
