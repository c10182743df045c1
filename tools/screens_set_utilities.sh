#!/bin/bash
# Opens the symbol editor's set utilities through their menu items under a virtual X server and
# takes a screenshot of each: the sample unit set opened from the editor's own menu, "Remove
# Symbols", "Optimize Symbol Set", "Merge Symbol Sets", a folder of three PNG pictures imported,
# a 3 x 2 counter sheet imported, a game view set, and the editor with the new symbols.
#
#   xvfb-run -a -s "-screen 0 1280x800x24" tools/screens_set_utilities.sh build/debug/bin /tmp/shots 1
#
# The third argument is the colour scheme (1 light, 0 dark). The program runs in a copy of the
# program folder under the output folder; needs xdotool and ImageMagick (import, convert).
set -e
bin=$(realpath "$1"); out=$(realpath -m "$2"); scheme=${3:-1}
mkdir -p "$out"; rm -rf "$out/prog"; cp -r "$bin" "$out/prog"; cd "$out/prog"

# Three pictures on a see-through background and a counter sheet of 3 x 2 counters of 100 x 100.
mkdir -p pictures
convert -size 64x64 xc:none -fill '#c82828' -stroke black -strokewidth 3 -draw 'circle 32,32 32,6' pictures/Shield.png
convert -size 64x64 xc:none -fill '#2878c8' -stroke black -strokewidth 3 -draw 'rectangle 16,4 48,60' pictures/Tower.png
convert -size 64x64 xc:none -fill '#f0c828' -stroke black -strokewidth 3 -draw 'polygon 8,8 56,20 8,40' pictures/Flag.png
draw=()
for r in 0 1; do for c in 0 1 2; do
  x=$((c * 100 + 8)); y=$((r * 100 + 8))
  draw+=(-fill "rgb($((60 + 60 * c)),$((90 + 80 * r)),70)" -draw "rectangle $x,$y $((x + 84)),$((y + 84))")
done; done
convert -size 300x200 xc:'#e6dcbe' -stroke black -strokewidth 2 "${draw[@]}" counters.png

run() { ./qel3 >/dev/null 2>&1 & pid=$!; sleep 6; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
shot() { xdotool mousemove 1270 790; sleep 0.5; import -window root "$out/$1.png"; }
type_enter() { xdotool type --delay 30 "$1"; xdotool key Return; sleep "${2:-3}"; }
field() { xdotool mousemove "$1" "$2" click --repeat 3 --delay 60 1; xdotool type --delay 30 "$3"; xdotool key Tab; sleep 1; }
utility() { click 255 67; click "$1" "$2" 3; }   # the editor's "Utilities" menu, then an item

# A first run writes the preferences; the scheme byte follows the file's first int.
run; click 20 8; click 45 325 3; wait $pid || true
printf "\\x$(printf %02x "$scheme")" | dd of=qel3prefs.dat bs=1 seek=4 conv=notrunc status=none

run
click 236 8 3                                   # "Symbol Editor"
click 81 67; click 140 110; click 305 132 2     # "File" / "Open Symbol Set" / "Unit/Card Set"
type_enter "Sample Units.ust"; shot 01-editor
utility 308 88; xdotool key Return; sleep 2; shot 02-remove-symbols; click 625 493 2
utility 319 110; shot 03-optimize; xdotool key Escape; sleep 1
utility 314 132; shot 04-merge; xdotool key Escape; sleep 1
utility 354 198; click 796 101 2; type_enter "$out/prog/pictures"
click 153 483; shot 05-import-images; click 796 493 4; shot 06-images-imported
utility 329 220; click 742 595 2; type_enter "$out/prog/counters.png"
field 800 436 3; field 800 464 2; field 815 518 Counter; shot 07-import-sheet
click 838 595 3; shot 08-sheet-imported; click 917 595 4
click 181 67 3; click 567 125 2; field 567 139 Winter; click 500 177 2
click 310 94; click 754 368; click 821 533 2; shot 09-game-view; click 821 569 3
click 870 342 2; shot 10-editor-new-symbols
kill $pid
