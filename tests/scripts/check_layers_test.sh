#!/usr/bin/env bash
# The layer check on a made-up tree of three levels (top; mid and side; low): downward includes
# pass; an include up the order, one across a level, a circle across folders and a folder
# without a place each fail and are named; listed exceptions pass until they stop occurring.
# Hooks: each `extern std::function` must be listed under its file in the hooks block of
# ARCHITECTURE.md, and each listed one must still be declared there.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree() { # a fresh tree; $1: extra lines of the layers block
  rm -rf "$work/t"
  mkdir -p "$work/t/src/top" "$work/t/src/mid/ui" "$work/t/src/side" "$work/t/src/low"
  printf '# A\n\n```layers\ntop\nmid side\nlow\n%s\n```\n' "${1:-}" >"$work/t/ARCHITECTURE.md"
  printf '#include "mid/ui/Pane.h"\n#include "low/Base.h"\n#include <vector>\n' >"$work/t/src/top/App.cpp"
  printf '#pragma once\n#include "Model.h"\n' >"$work/t/src/mid/ui/Pane.h"
  printf '#pragma once\n#include "low/Base.h"\n#include "ui_generated.h"\n' >"$work/t/src/mid/Model.h"
  printf '#pragma once\n' >"$work/t/src/side/Side.h"
  printf '#pragma once\n' >"$work/t/src/low/Base.h"
  printf '#include "low/Base.h"\n' >"$work/t/src/low/Base.cpp"
}
# run <expected status> <text the output must hold> <what>
run() {
  out=$(bash "$check" "$work/t" 2>&1); status=$?
  [ "$status" = "$1" ] || fail "$3: status $status, not $1: $out"
  grep -qF -- "$2" <<<"$out" || fail "$3: the output does not say \"$2\": $out"
}
export CHECK_LAYERS_EXCEPTIONS=

tree
run 0 "every include looks down" "a tree that only includes downwards"

tree
printf '#include "top/App.h"\n' >"$work/t/src/low/Base.cpp"
printf '#pragma once\n' >"$work/t/src/top/App.h"
run 1 'src/low/Base.cpp: includes "top/App.h": low is below top' "an include up the order"

tree
printf '#pragma once\n#include "side/Side.h"\n' >"$work/t/src/mid/Model.h"
run 1 'src/mid/Model.h: includes "side/Side.h": mid and side are on one level' "an include within a level"
tree "mid -> side"
printf '#pragma once\n#include "side/Side.h"\n' >"$work/t/src/mid/Model.h"
run 0 "every include looks down" "an include within a level the block allows"

# Allowed both ways, the two files include each other: a circle across folders.
tree "$(printf 'mid -> side\nside -> mid')"
printf '#pragma once\n#include "side/Side.h"\n' >"$work/t/src/mid/Model.h"
printf '#pragma once\n#include "mid/Model.h"\n' >"$work/t/src/side/Side.h"
run 1 "circle across folders: src/mid/Model src/side/Side" "a circle across folders"

tree
mkdir -p "$work/t/src/extra"
run 1 "src/extra has no place in the order" "a folder the order does not name"
tree
rm -r "$work/t/src/side"
run 1 "orders the folder side, which src/ does not have" "a folder the order names that is gone"

# A listed exception passes (and closes no circle fault); once gone, its entry must go too.
tree
printf '#include "top/App.h"\n' >"$work/t/src/low/Base.cpp"
printf '#pragma once\n#include "low/Base.h"\n' >"$work/t/src/top/App.h"
CHECK_LAYERS_EXCEPTIONS='src/low/Base.cpp top/App.h' run 0 "1 listed exceptions left" "a listed exception"
tree
CHECK_LAYERS_EXCEPTIONS='src/low/Base.cpp top/App.h' run 1 \
  "no longer an upward include, remove it from the list in check-layers.sh: src/low/Base.cpp top/App.h" \
  "a listed exception that no longer occurs"

# The hooks of a made tree: one on a line, one over two lines, listed with their file.
hooks() { # $1: the hooks block's lines
  printf '\n```hooks\n%s\n```\n' "$1" >>"$work/t/ARCHITECTURE.md"
  printf '#pragma once\n#include <functional>\nnamespace LowHooks {\nextern std::function<void(int)> shown; // what the top shows\nextern std::function<void(int first,\n                          int last)>\n    marked;\n}\n' >"$work/t/src/low/LowHooks.h"
}
listing=$(printf 'src/low/LowHooks.h\n  shown   low  top/App.cpp  the top shows a value\n  marked  low  top/App.cpp  the top marks a range')
tree
hooks "$listing"
run 0 "2 hooks, each listed" "every hook listed under its file"
tree
hooks "$(printf '%s\n' "$listing" | sed '/marked/d')"
run 1 "src/low/LowHooks.h: the hook marked is not listed in the hooks block of ARCHITECTURE.md" \
  "a hook declared over two lines and not listed"
tree
hooks "$listing"
printf 'extern std::function<bool()> asked;\n' >>"$work/t/src/low/LowHooks.h"
run 1 "src/low/LowHooks.h: the hook asked is not listed" "a new hook nobody listed"
tree
hooks "$(printf '%s\n  gone  low  top/App.cpp  what was removed' "$listing")"
run 1 "ARCHITECTURE.md lists the hook gone of src/low/LowHooks.h, which src/ does not declare there" \
  "a listed hook that is gone"
tree
hooks "$(printf 'src/mid/Model.h\n  shown   low  top/App.cpp  listed under another file\n  marked  low  top/App.cpp  the same')"
run 1 "src/low/LowHooks.h: the hook shown is not listed" "a hook listed under the wrong file"
tree
printf '#pragma once\n#include <functional>\nextern std::function<void()> unlisted;\n' >"$work/t/src/mid/Model.h"
run 1 "src/mid/Model.h: the hook unlisted is not listed" "a hook in a tree without a hooks block"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
