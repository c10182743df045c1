#!/usr/bin/env bash
# Shows that two builds read and write document files byte for byte alike, with the resave_files
# tool of each (tools/resave_files.cpp; built with the program).
#
#   scripts/compare-resaves.sh keep  BUILD SET    BUILD's tool makes the files into SET/inputs and
#                                                 resaves them into SET/resaved
#   scripts/compare-resaves.sh check SET BUILD    BUILD's tool makes the files afresh and resaves
#                                                 SET/inputs; both are compared with SET: the
#                                                 files made, the files saved, the log, and what
#                                                 opening wrote beside the files opened
#   scripts/compare-resaves.sh BUILD_A BUILD_B    keep with A into a temporary set, check with B
#
# BUILD is a build folder (e.g. build/debug). The resave works on SET/work, a copy of SET/inputs
# made afresh each time at the same place, and saves into SET/saved, since documents store the
# paths they were read from and written to; so a kept SET is compared where it was made.
# Answers 0 when everything is the same, 1 when something differs (each difference is listed).
set -euo pipefail

tool() { echo "$1/tools/resave_files"; }

need_tool() {
  if [[ ! -x "$(tool "$1")" ]]; then
    echo "compare-resaves: no $(tool "$1"): build the target resave_files first" >&2
    exit 2
  fi
}

# resave BUILD SET OUT: the tool of BUILD resaves a fresh copy of SET/inputs, then OUT/saved holds
# what it saved and OUT/work what the copy holds afterwards. The copy and the saved files lie in
# SET/work and SET/saved while the tool runs: documents store the paths they were read from and
# written to.
resave() {
  local build=$1 set=$2 out=$3 said
  rm -rf "$set/work" "$set/saved" "$out"
  cp -a "$set/inputs" "$set/work"
  said=$(QT_QPA_PLATFORM=offscreen "$(tool "$build")" resave "$set/work" "$set/saved" 2>&1) || {
    echo "$said" >&2
    echo "compare-resaves: the resave of $build failed" >&2
    exit 2
  }
  mkdir -p "$out"
  mv "$set/saved" "$out/saved"
  mv "$set/work" "$out/work"
}

keep() {
  local build=$1 set=$2
  need_tool "$build"
  rm -rf "$set/inputs" "$set/resaved"
  mkdir -p "$set"
  QT_QPA_PLATFORM=offscreen "$(tool "$build")" make "$set/inputs"
  resave "$build" "$set" "$set/resaved"
  echo "compare-resaves: kept $(find "$set/inputs" -type f | wc -l) files made and" \
       "$(find "$set/resaved/saved" -type f | wc -l) saved by $build in $set"
}

# same A B WHAT: every file of either tree is in both and equal.
same() {
  local a=$1 b=$2 what=$3 differ=0
  while IFS= read -r rel; do
    if [[ ! -f "$a/$rel" ]]; then echo "only in $b: $rel ($what)"; differ=1
    elif [[ ! -f "$b/$rel" ]]; then echo "only in $a: $rel ($what)"; differ=1
    elif ! cmp -s "$a/$rel" "$b/$rel"; then echo "differs: $rel ($what): $(cmp "$a/$rel" "$b/$rel" 2>&1 || true)"; differ=1
    fi
  done < <( (cd "$a" && find . -type f; cd "$b" && find . -type f) | sort -u)
  return $differ
}

check() {
  local set=$1 build=$2 scratch status=0
  need_tool "$build"
  [[ -d "$set/inputs" && -d "$set/resaved" ]] || { echo "compare-resaves: $set holds no kept set" >&2; exit 2; }
  scratch=$(mktemp -d)
  QT_QPA_PLATFORM=offscreen "$(tool "$build")" make "$scratch/inputs"
  same "$set/inputs" "$scratch/inputs" "made" || status=1
  resave "$build" "$set" "$scratch/resaved"
  same "$set/resaved" "$scratch/resaved" "resaved" || status=1
  local count
  count=$(find "$set/inputs" "$set/resaved" -type f | wc -l)
  rm -rf "$scratch"
  if [[ $status == 0 ]]; then echo "compare-resaves: all $count files the same"; else echo "compare-resaves: files differ"; fi
  return $status
}

usage() { sed -n '2,16p' "$0"; exit 2; }
abs() { realpath -m "$1"; }
# Qt's warning about a missing runtime folder is not what the tool wrote.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

case "${1:-}" in
  keep) [[ $# == 3 ]] || usage; keep "$(abs "$2")" "$(abs "$3")" ;;
  check) [[ $# == 3 ]] || usage; check "$(abs "$2")" "$(abs "$3")" ;;
  *)
    [[ $# == 2 ]] || usage
    set_dir=$(mktemp -d)
    trap 'rm -rf "$set_dir"' EXIT
    keep "$(abs "$1")" "$set_dir"
    check "$set_dir" "$(abs "$2")"
    ;;
esac
