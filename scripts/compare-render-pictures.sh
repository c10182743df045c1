#!/usr/bin/env bash
# Shows that two builds draw the map view pixel for pixel alike: the render_pictures tool of each
# (tests/render/pictures/render_pictures.cpp) draws the sample game at every zoom percentage and
# level, moved and back, in both colour schemes, and the pictures are compared.
#
#   scripts/compare-render-pictures.sh keep  BUILD SET    BUILD's pictures into SET
#   scripts/compare-render-pictures.sh check SET BUILD    BUILD's pictures compared with SET
#   scripts/compare-render-pictures.sh BUILD_A BUILD_B    keep with A into a temporary set, check with B
#
# BUILD is a build folder (e.g. build/debug); its render_pictures target is brought up to date.
# Answers 0 when every picture is the same, 1 when one differs or is missing (each is listed).
set -euo pipefail

tool() { echo "$1/tests/render_pictures"; }

# draw BUILD OUT: the pictures of both schemes into OUT/light and OUT/dark, from a fresh copy of
# BUILD's program folder.
draw() {
  local build=$1 out=$2 work scheme
  cmake --build "$build" -j3 --target render_pictures >/dev/null || {
    echo "compare-render-pictures: the render_pictures target of $build does not build" >&2
    exit 2
  }
  work=$(mktemp -d)
  rm -rf "$out"
  for scheme in light dark; do
    rm -rf "$work/bin"
    cp -a "$build/bin" "$work/bin"
    mkdir -p "$out/$scheme"
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$(tool "$build")" "$work/bin" "$scheme" "$out/$scheme" >/dev/null || {
      echo "compare-render-pictures: the pictures of $build ($scheme) failed" >&2
      rm -rf "$work"
      exit 2
    }
  done
  rm -rf "$work"
}

# compare_sets SET OTHER: every picture of SET has an equal one in OTHER (the same pixels; the files
# are compared decoded, so that an encoder's choices do not count) and OTHER has no others.
compare_sets() {
  local set=$1 other=$2 bad=0 f rel n
  while IFS= read -r f; do
    rel=${f#"$set"/}
    if [[ ! -f "$other/$rel" ]]; then
      echo "missing: $rel"
      bad=1
      continue
    fi
    if ! cmp -s "$f" "$other/$rel"; then
      n=$(compare -metric AE "$f" "$other/$rel" null: 2>&1 || true)
      if [[ "$n" != "0" ]]; then
        echo "differs: $rel ($n pixels)"
        bad=1
      fi
    fi
  done < <(find "$set" -name '*.png' | sort)
  while IFS= read -r f; do
    rel=${f#"$other"/}
    [[ -f "$set/$rel" ]] || { echo "extra: $rel"; bad=1; }
  done < <(find "$other" -name '*.png' | sort)
  local count
  count=$(find "$set" -name '*.png' | wc -l)
  if [[ $bad -eq 0 ]]; then echo "compare-render-pictures: $count pictures, 0 differing pixels"; fi
  return $bad
}

case "${1:-}" in
  keep) [[ $# -eq 3 ]] || { echo "usage: $0 keep BUILD SET" >&2; exit 2; }
        draw "$2" "$3" ;;
  check) [[ $# -eq 3 ]] || { echo "usage: $0 check SET BUILD" >&2; exit 2; }
         out=$(mktemp -d)
         draw "$3" "$out/set"
         status=0
         compare_sets "$2" "$out/set" || status=1
         rm -rf "$out"
         exit $status ;;
  *) [[ $# -eq 2 ]] || { echo "usage: $0 keep BUILD SET | check SET BUILD | BUILD_A BUILD_B" >&2; exit 2; }
     out=$(mktemp -d)
     draw "$1" "$out/a"
     draw "$2" "$out/b"
     status=0
     compare_sets "$out/a" "$out/b" || status=1
     rm -rf "$out"
     exit $status ;;
esac
