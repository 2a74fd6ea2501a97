#!/usr/bin/env bash
# Installs the Debian packages vardek needs, those that are missing: to
# build and run it (CMake, g++, pkg-config, Clipper, and the Hershey fonts
# that the labels of --standard are drawn in), or with --tests also to
# test it (GoogleTest, METAFONT and TeX, pdflatex, lualatex, xelatex,
# dvipng, t1utils, lcdf-typetools, Ghostscript, pdftoppm, groff, man-db,
# dpkg-dev, lintian, clang 14 with its libFuzzer runtime). Runs
# apt-get as root, or through sudo.
#
# usage: scripts/install-deps.sh [--tests]
set -euo pipefail

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
command -v gzip >/dev/null || need+=(gzip)
command -v pkg-config >/dev/null || need+=(pkg-config)
[ -f /usr/include/polyclipping/clipper.hpp ] || need+=(libpolyclipping-dev)
[ -f /usr/share/hershey-fonts/rowmans.jhf ] || need+=(hershey-fonts-data)
if [ "${1:-}" = --tests ]; then
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  command -v mf >/dev/null || need+=(texlive-binaries texlive-base)
  command -v pdflatex >/dev/null || need+=(texlive-latex-base)
  command -v dvipng >/dev/null || need+=(dvipng)
  command -v t1lint >/dev/null || need+=(t1utils)
  command -v cfftot1 >/dev/null || need+=(lcdf-typetools)
  command -v lualatex >/dev/null || need+=(texlive-luatex)
  command -v xelatex >/dev/null || need+=(texlive-xetex)
  command -v gs >/dev/null || need+=(ghostscript)
  command -v pdftoppm >/dev/null || need+=(poppler-utils)
  command -v groff >/dev/null || need+=(groff-base)
  command -v man >/dev/null || need+=(man-db)
  command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
  command -v lintian >/dev/null || need+=(lintian)
  command -v clang++-14 >/dev/null || need+=(clang-14)
  ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
