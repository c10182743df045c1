#!/bin/bash
# Sets a game up through the main window under a virtual X server and takes a screenshot of each
# step: "Create New Game" on the sample map and unit set, a second player with a password, the
# facing and turn-name editors, the game saved, opened again, a wrong then the right password.
#
#   xvfb-run -a -s "-screen 0 1280x800x24" tools/screens_game_setup.sh build/debug/bin /tmp/shots 1
#
# The third argument is the colour scheme (1 light, 0 dark). The program runs in a copy of the
# program folder under the output folder; needs xdotool and ImageMagick's import.
set -e
bin=$(realpath "$1"); out=$(realpath -m "$2"); scheme=${3:-1}
mkdir -p "$out"; rm -rf "$out/prog"; cp -r "$bin" "$out/prog"; cd "$out/prog"

run() { ./qel3 >/dev/null 2>&1 & pid=$!; sleep 6; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
shot() { xdotool mousemove 0 0; sleep 0.5; import -window root "$out/$1.png"; }
type_enter() { xdotool type --delay 30 "$1"; xdotool key Return; sleep 3; }

# A first run writes the preferences; the scheme byte follows the file's first int.
run; click 20 8; click 45 325 3; wait $pid || true
printf "\\x$(printf %02x "$scheme")" | dd of=qel3prefs.dat bs=1 seek=4 conv=notrunc status=none

run
click 20 8; click 88 139 2; shot 01-dashboard
click 341 85 2; type_enter "Sample.qm3"
click 649 145 2; type_enter "Sample Units.ust"; shot 02-map-and-set
click 341 265 2; click 549 110; click 551 231; xdotool type --delay 30 "Crimson"; shot 03-players
click 669 405 2; xdotool mousemove 529 164 click --repeat 2 --delay 80 1; sleep 1; shot 04-alliances
click 636 380; click 669 465
click 341 435 2; shot 05-turn-names; xdotool key Escape; sleep 1
click 341 503 2; shot 06-facings; click 601 420
click 536 585 2; type_enter "Set Up"; shot 07-game-created
click 20 8; click 69 29 2; xdotool key n; sleep 2; type_enter "Set Up.gme"; shot 08-log-on
click 566 293; xdotool key Down Return; sleep 1
click 566 345; xdotool type --delay 30 "crimson"; click 411 439 2; shot 09-wrong-password
click 566 345; xdotool key ctrl+a; xdotool type --delay 30 "Crimson"; click 411 439 2; shot 10-logged-on
kill $pid
