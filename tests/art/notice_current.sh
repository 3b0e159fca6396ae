#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The committed NOTICE is what the art generator writes from its character table now.
# usage: notice_current.sh ARTGEN NOTICE
set -euo pipefail
artgen=$1 notice=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$artgen" --out "$work" --credits "$work/NOTICE"
if ! diff -u "$notice" "$work/NOTICE"; then
  echo "NOTICE is out of date: regenerate it with cmake --build build --target notice" >&2
  exit 1
fi
