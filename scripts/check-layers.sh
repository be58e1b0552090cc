#!/usr/bin/env bash
# Checks that the folders of src/ only include downwards: the order is the `layers` block of
# ARCHITECTURE.md (one level per line, highest first). A folder may include the folders of later
# lines, never those of earlier lines nor, unless the block allows the pair, of its own line.
# A circle of files (header and source of one name count as one) that spans folders fails too,
# unless one of its includes is a listed exception below.
# Every hook (an `extern std::function` declared in src/) must be listed, under the file that
# declares it, in the `hooks` block of ARCHITECTURE.md, and every listed hook must still exist:
# a lower layer reaches a higher one only through a hook someone has looked at and written down.
# Usage: check-layers.sh [project root]   (default: the folder above this script)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# Includes that still run up the order, as "<including file> <included path>" (none today). The
# list only shrinks: an entry that no longer occurs fails the check until it is removed here.
# CHECK_LAYERS_EXCEPTIONS, when set, stands for it (the check's own test uses a made-up tree).
known_violations=${CHECK_LAYERS_EXCEPTIONS-$(cat <<'EOF'
EOF
)}

[ -f ARCHITECTURE.md ] || { echo "no ARCHITECTURE.md in $root"; exit 2; }
[ -d src ] || { echo "no src folder in $root"; exit 2; }
layers=$(awk '/^```layers/ { on = 1; next } on && /^```/ { exit } on' ARCHITECTURE.md)
[ -n "$layers" ] || { echo "ARCHITECTURE.md has no \`\`\`layers block"; exit 2; }

# The hooks: "<file> <name>" of each `extern std::function` in src/ (a declaration may span
# lines; the name is the word before its semicolon), and of each entry of the `hooks` block (a
# line without indent names the declaring file, the first word of each indented line below it
# a hook).
declared=$(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | LC_ALL=C sort -z | xargs -0 -r awk '
  FNR == 1 { open = 0 }
  { line = $0; sub(/\/\/.*/, "", line) }
  !open && line ~ /^[[:space:]]*extern[[:space:]]+std::function[[:space:]]*</ { open = 1; text = "" }
  open {
    text = text " " line
    if (text ~ /;/) {
      sub(/;.*/, "", text); sub(/[[:space:]]+$/, "", text)
      n = split(text, words, /[^A-Za-z0-9_]+/)
      while (n > 0 && words[n] == "") n--
      print FILENAME " " words[n]; open = 0
    }
  }')
listed=$(awk '/^```hooks/ { on = 1; next } on && /^```/ { exit }
  on { sub(/#.*/, "") }
  on && /^[^[:space:]]/ { file = $1; next }
  on && NF { if (file == "") print "? " $1; else print file " " $1 }' ARCHITECTURE.md)
hook_faults=$(
  comm -23 <(LC_ALL=C sort -u <<<"$declared" | sed '/^$/d') <(LC_ALL=C sort -u <<<"$listed" | sed '/^$/d') |
    awk '{ print $1 ": the hook " $2 " is not listed in the hooks block of ARCHITECTURE.md" }'
  comm -13 <(LC_ALL=C sort -u <<<"$declared" | sed '/^$/d') <(LC_ALL=C sort -u <<<"$listed" | sed '/^$/d') |
    awk '{ print "ARCHITECTURE.md lists the hook " $2 " of " $1 ", which src/ does not declare there" }'
)
hook_count=$(sed '/^$/d' <<<"$declared" | wc -l)

# Every file of src/: the includes are resolved against them (an include of the form "path",
# looked up in src/ first, then beside the including file; one that is neither, a generated or
# system header, has no place in the order).
files=$(find src -type f | LC_ALL=C sort)
folders=$(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | LC_ALL=C sort)

awk -v layers="$layers" -v known="$known_violations" \
    -v folders="$folders" -v files="$files" -v hookFaults="$hook_faults" -v hookCount="$hook_count" '
function folder(path,   parts) { split(path, parts, "/"); return parts[2] }
function stem(path) { sub(/\.[^.\/]*$/, "", path); return path }
function fail(msg) { print msg; failures++ }
# Tarjan: the strongly connected components of the file graph.
function visit(v,   i, j, w, members, n, list, spans, known) {
  index_[v] = low[v] = counter++
  stack[++top] = v; onStack[v] = 1
  for (i = 1; i <= outCount[v]; i++) {
    w = out[v, i]
    if (!(w in index_)) { visit(w); if (low[w] < low[v]) low[v] = low[w] }
    else if (onStack[w] && index_[w] < low[v]) low[v] = index_[w]
  }
  if (low[v] != index_[v]) return
  n = 0; spans = 0
  do { w = stack[top--]; delete onStack[w]; members[++n] = w } while (w != v)
  if (n < 2) return
  for (i = 2; i <= n; i++) if (folder(members[i]) != folder(members[1])) spans = 1
  if (!spans) return
  sortList(members, n)
  list = members[1]; for (i = 2; i <= n; i++) list = list " " members[i]
  # A circle closed by a listed upward include goes when that include does.
  for (i = 1; i <= n; i++) inCircle[members[i]] = 1
  for (i = 1; i <= n; i++) for (j = 1; j <= outCount[members[i]]; j++)
    if (out[members[i], j] in inCircle && knownEdge[members[i], out[members[i], j]]) known = 1
  for (i = 1; i <= n; i++) delete inCircle[members[i]]
  if (!known) fail("circle across folders: " list)
}
function sortList(a, n,   i, j, t) {
  for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
}
BEGIN {
  n = split(layers, lines, "\n")
  for (i = 1; i <= n; i++) {
    line = lines[i]; sub(/#.*/, "", line)
    if (line ~ /^[[:space:]]*$/) continue
    if (line ~ /->/) { split(line, p, /[[:space:]]*->[[:space:]]*/); gsub(/[[:space:]]/, "", p[1]); gsub(/[[:space:]]/, "", p[2]); allowed[p[1], p[2]] = 1; continue }
    levels++
    m = split(line, names, /[[:space:]]+/)
    for (j = 1; j <= m; j++) if (names[j] != "") {
      if (names[j] in level) fail("ARCHITECTURE.md names the folder " names[j] " twice")
      level[names[j]] = levels
    }
  }
  m = split(folders, names, "\n")
  for (j = 1; j <= m; j++) {
    present[names[j]] = 1
    if (!(names[j] in level)) fail("src/" names[j] " has no place in the order of ARCHITECTURE.md")
  }
  m = split(files, names, "\n"); for (j = 1; j <= m; j++) exists[names[j]] = 1
  for (f in level) if (!(f in present)) fail("ARCHITECTURE.md orders the folder " f ", which src/ does not have")
  m = split(known, names, "\n"); for (j = 1; j <= m; j++) if (names[j] != "") knownUse[names[j]] = 0
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
  file = FILENAME; inc = $0
  sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
  dir = file; sub(/\/[^\/]*$/, "", dir)
  if (("src/" inc) in exists) target = "src/" inc
  else if ((dir "/" inc) in exists) target = dir "/" inc
  else next
  from = folder(file); to = folder(target)
  a = stem(file); b = stem(target)
  if (a != b && !((a, b) in edge)) { edge[a, b] = 1; out[a, ++outCount[a]] = b; node[a] = node[b] = 1 }
  if (from == to || !(from in level) || !(to in level)) next
  if (level[to] > level[from] || (level[to] == level[from] && (from, to) in allowed)) next
  if ((file " " inc) in knownUse) { knownUse[file " " inc] = 1; knownEdge[a, b] = 1; next }
  fail(file ": includes \"" inc "\": " from (level[to] == level[from] ? " and " to " are on one level" : " is below " to) " in ARCHITECTURE.md")
}
END {
  for (k in knownUse) if (!knownUse[k]) fail("no longer an upward include, remove it from the list in check-layers.sh: " k)
  for (v in node) if (!(v in index_)) visit(v)
  m = split(hookFaults, names, "\n"); for (j = 1; j <= m; j++) if (names[j] != "") fail(names[j])
  if (failures) { print failures " layer fault(s)"; exit 1 }
  left = 0; for (k in knownUse) left++
  print "layers: every include looks down the order (" left " listed exceptions left); " \
    hookCount " hooks, each listed"
}' $(grep -E '\.(h|cpp)$' <<<"$files") </dev/null
