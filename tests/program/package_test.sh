#!/usr/bin/env bash
# Installs vardek into temporary prefixes (directly and with DESTDIR),
# converts the example with the installed program, renders both manual
# pages without a warning, and builds and checks the Debian package.
#
# usage: package_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vardek-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { # a tool the test cannot do without: skipped locally, a failure in CI
  command -v "$1" >/dev/null && return 0
  if [ -n "${CI:-}" ]; then fail "$1 is missing"; else echo "SKIP: $1 is not installed"; fi
  return 1
}

# --- install under a prefix, and staged with DESTDIR
cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install --prefix"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install with DESTDIR"
for root in "$work/prefix" "$work/stage/usr"; do
  for f in bin/vardek bin/vardek-proof share/man/man1/vardek.1.gz share/man/man1/vardek-proof.1.gz \
           share/doc/vardek/README.md share/doc/vardek/LICENSE share/doc/vardek/copyright; do
    [ -f "$root/$f" ] || fail "not installed: $root/$f"
  done
  [ -x "$root/bin/vardek" ] && [ -x "$root/bin/vardek-proof" ] || fail "installed programs not executable in $root"
done

# --- the installed program converts the example
mkdir "$work/run" && cp "$source/examples/house.plt" "$work/run/"
(cd "$work/run" && "$work/prefix/bin/vardek" house.plt house.mf 25 >console.txt) || fail "installed vardek failed"
cmp -s "$work/run/house.mf" "$source/tests/data/expected/house.mf" || fail "installed vardek: wrong METAFONT file"
[ "$(ls "$work/run")" = "$(printf 'console.txt\nhouse.mf\nhouse.plt')" ] || fail "installed vardek left files behind"

# --- manual pages: no warning from groff or man
if need groff; then
  for page in vardek vardek-proof; do
    out=$(zcat "$work/prefix/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$out" ] || fail "groff warns on $page.1: $out"
  done
fi
if need man; then
  for page in vardek vardek-proof; do
    out=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$work/prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "man warns on $page.1: $out"
    text=$(MANWIDTH=80 man -l "$work/prefix/share/man/man1/$page.1.gz" 2>/dev/null)
    grep -q "^SYNOPSIS" <<<"$text" || fail "$page.1 has no SYNOPSIS"
  done
fi

# --- the Debian package
if need dpkg-deb && need dpkg-shlibdeps; then
  (cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/deb/vardek_*_*.deb 2>/dev/null | head -1)
  if [ -z "$deb" ]; then
    fail "no .deb built"
  else
    field() { dpkg-deb -f "$deb" "$1"; }
    [ "$(field Package)" = vardek ] || fail "Package: $(field Package)"
    [ "$(field Version)" = 1.0.0 ] || fail "Version: $(field Version)"
    [[ "$(field Maintainer)" == "The vardek developers <"*">" ]] || fail "Maintainer: $(field Maintainer)"
    [[ "$(field Depends)" == *libc6* && "$(field Depends)" == *libstdc++6* &&
       "$(field Depends)" == *hershey-fonts-data* && "$(field Depends)" == *libpolyclipping* ]] ||
      fail "Depends: $(field Depends)"
    [ "$(field Recommends)" = "texlive-binaries, texlive-base, dvipng" ] || fail "Recommends: $(field Recommends)"
    [ "$(field Section)" = tex ] || fail "Section: $(field Section)"
    [[ "$(field Description)" == "convert HPGL plotter drawings into METAFONT characters"* ]] || fail "Description"
    files=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sort)
    expected=$(printf '%s\n' ./usr/bin/vardek ./usr/bin/vardek-proof ./usr/share/doc/vardek/LICENSE \
      ./usr/share/doc/vardek/README.md ./usr/share/doc/vardek/changelog.gz ./usr/share/doc/vardek/copyright \
      ./usr/share/man/man1/vardek-proof.1.gz ./usr/share/man/man1/vardek.1.gz | sort)
    [ "$files" = "$expected" ] || fail "package files:"$'\n'"$files"
    if need lintian; then
      lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
      cat "$work/lintian.txt" | grep -v 'root privileges'
      ! grep -q '^E:' "$work/lintian.txt" || fail "lintian reports errors"
    fi
  fi
fi

if [ "$failures" -eq 0 ]; then echo "package test: all checks passed"; else echo "package test: $failures failed"; fi
[ "$failures" -eq 0 ]
