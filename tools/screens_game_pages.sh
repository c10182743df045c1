#!/bin/bash
# A picture page added to the sample game under a virtual X server: "Games" / "Edit" / "Game Info
# Pages", "Add Image Page" with the sample map's compass picture (from Maps/, another folder than
# the game's), "Ok", the game saved; then the program started again on the game and the pages
# opened once more. Takes a screenshot of the page before saving and after reopening.
#
#   xvfb-run -a -s "-screen 0 1280x800x24" tools/screens_game_pages.sh build/debug/bin /tmp/qel3-pages 1
#
# The third argument is the colour scheme (1 light, 0 dark). Needs xdotool and ImageMagick's import.
set -e
bin=$(realpath "$1"); out=$(realpath -m "$2"); scheme=${3:-1}
mkdir -p "$out"; rm -rf "$out/prog"; cp -r "$bin" "$out/prog"; cd "$out/prog"

click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
shot() { xdotool mousemove 0 0; sleep 0.5; import -window root "$out/$1.png"; }
pages() { click 113 8; xdotool mousemove 130 51; sleep 1; click 285 273 2; }

# A first run writes the preferences; the scheme byte follows the file's first int.
./qel3 >/dev/null 2>&1 & pid=$!; sleep 6; click 20 8; click 45 325 3; wait $pid || true
printf "\\x$(printf %02x "$scheme")" | dd of=qel3prefs.dat bs=1 seek=4 conv=notrunc status=none

./qel3 Games/Sample.gme >/dev/null 2>&1 & pid=$!; sleep 7
xdotool key Return; sleep 2                       # the log-on window: the game master
pages
w=$(xdotool search --name '^Game Pages$' | head -1); xdotool windowmove "$w" 100 100; sleep 1
click $((100 + 290)) $((100 + 455)) 2             # "Add Image Page"
xdotool type --delay 20 "$out/prog/Maps/Sample Compass.bmp"; xdotool key Return; sleep 2
shot pages-1-added
click $((100 + 555)) $((100 + 455)) 2             # "Ok"
click 56 55 3                                     # save the game
kill $pid; sleep 1
ls "$out/prog/Games" > "$out/games-folder.txt"

./qel3 Games/Sample.gme >/dev/null 2>&1 & pid=$!; sleep 7
xdotool key Return; sleep 2
pages
w=$(xdotool search --name '^Game Pages$' | head -1); xdotool windowmove "$w" 100 100; sleep 1
shot pages-2-reopened
kill $pid
