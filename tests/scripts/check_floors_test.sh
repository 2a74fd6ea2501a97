#!/usr/bin/env bash
# Tests scripts/check-floors.sh on small made-up source trees: that it lets
# the includes of the real floors through and names each that runs the
# wrong way, wherever it stands in a folder.
set -euo pipefail
check=$(cd "$(dirname "$0")/../../scripts" && pwd)/check-floors.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/vardek-floors.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# tree NAME FILE:INCLUDE...: a tree under $work/NAME whose files each hold one include.
tree() {
  local root=$work/$1
  shift
  mkdir -p "$root/src"
  for pair in "$@"; do
    mkdir -p "$(dirname "$root/src/${pair%%:*}")"
    printf '%s\n' "${pair#*:}" >>"$root/src/${pair%%:*}"
  done
  echo "$root"
}
# expect NAME STATUS OUTPUT-PATTERN FILE:INCLUDE...
expect() {
  local name=$1 status=$2 pattern=$3
  shift 3
  local root out rc=0
  root=$(tree "$name" "$@")
  out=$(bash "$check" "$root" 2>&1) || rc=$?
  if [ "$rc" != "$status" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: status $rc, output: $out"
    failed=1
  fi
}

expect downward 0 '^$' \
  'main.cc:#include "app/run.h"' \
  'app/run.cc:#include "tex/tfm.h"' \
  'tex/tfm.cc:#include "metafont/numbers.h"' \
  'metafont/reader.cc:#include "outline/glyph_ink.h"' \
  'outline/outline.cc:#include "geometry/point.h"' \
  'store/spool.cc:#include "platform/files.h"' \
  'standard/ink.cc:#include "standard/pens.h"'
expect upward 1 'store/spool.h includes metafont/, which is not below store/' \
  'store/spool.h:#include "metafont/numbers.h"'
expect same_floor 1 'classic/a.cc includes standard/' \
  'classic/a.cc:#include "standard/scanner.h"'
expect sideways_below 1 'outline/o.cc includes store/' \
  'outline/o.cc:#include "store/spool.h"'
expect indented 1 'geometry/g.cc includes app/' \
  'geometry/g.cc:  #  include "app/run.h"'
expect subfolder 1 'tex/deep/t.h includes app/' \
  'tex/deep/t.h:#include "app/run.h"'
expect unknown_target 1 'includes nowhere/, which has no floor' \
  'app/run.cc:#include "nowhere/x.h"'
expect unknown_folder 1 'extra/x.cc lies in extra/, which has no floor' \
  'extra/x.cc:#include "platform/files.h"'
expect app_from_main_only 1 'tex/t.cc includes app/' \
  'main.cc:#include "app/run.h"' 'tex/t.cc:#include "app/run.h"'

exit $failed
