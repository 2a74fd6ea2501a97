#!/usr/bin/env bash
# Checks the rule of floors in src/: every file of a folder (and of its
# subfolders) includes only folders below it, from the top:
#   app -> tex, type1, latex -> classic, standard, metafont
#       -> store, outline -> geometry -> platform
# Folders on one floor do not include one another; src/main.cc stands
# above app/. Prints every include that runs the wrong way, or that names
# a folder the table does not know; exit 1 if any.
#
# usage: scripts/check-floors.sh [PROJECT_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}/src"
floor() {
  case $1 in
    platform) echo 0 ;; geometry) echo 1 ;; store | outline) echo 2 ;;
    classic | standard | metafont) echo 3 ;; tex | type1 | latex) echo 4 ;;
    app) echo 5 ;; .) echo 6 ;;
    *) echo -1 ;;
  esac
}
wrong=0
while IFS= read -r line; do
  file=${line%%:*}
  from=${file%%/*}
  [ "$from" = "$file" ] && from=.
  to=${line##*\"}
  to=${to%/}
  [ "$to" = "$from" ] && continue
  if [ "$(floor "$from")" -lt 0 ]; then
    echo "$file lies in $from/, which has no floor"
    wrong=1
  elif [ "$(floor "$to")" -lt 0 ]; then
    echo "$file includes $to/, which has no floor"
    wrong=1
  elif [ "$(floor "$to")" -ge "$(floor "$from")" ]; then
    if [ "$from" = . ]; then below="src/$file"; else below="$from/"; fi
    echo "$file includes $to/, which is not below $below"
    wrong=1
  fi
done < <(find . -type f \( -name '*.h' -o -name '*.cc' \) -printf '%P\n' | sort |
  xargs -r grep -H -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_0-9]*/' || true)
exit $wrong
