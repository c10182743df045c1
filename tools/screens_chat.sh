#!/bin/bash
# Two copies of the program chat under a virtual X server, inside a network namespace of their own
# (only its loopback interface, so that nothing leaves it): copy A listens on 127.0.0.1, copy B is
# set to the own address 127.0.0.2 (typed "127.000.000.002") and connects to A, A accepts, and
# each sends one line; then B's port box is given a port that is refused. Takes a screenshot after
# the question, one after the exchange and one after the refusal.
#
#   unshare -n sh -c 'ip link set lo up; xvfb-run -a -s "-screen 0 1500x960x24" \
#     tools/screens_chat.sh build/debug/bin /tmp/qel3-chat 1'
#
# The third argument is the colour scheme (1 light, 0 dark). Needs xdotool and ImageMagick's import.
set -e
bin=$(realpath "$1"); out=$(realpath -m "$2"); scheme=${3:-1}
mkdir -p "$out"; rm -rf "$out/prog"; cp -r "$bin" "$out/prog"; cd "$out/prog"

click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }
typein() { xdotool key ctrl+a; xdotool type --delay 30 "$1"; sleep 1; }
shot() { xdotool mousemove 0 0; sleep 0.5; import -window root "$out/$1.png"; }

# A first run writes the preferences; the scheme byte follows the file's first int.
./qel3 >/dev/null 2>&1 & pid=$!; sleep 6; click 20 8; click 45 325 3; wait $pid || true
printf "\\x$(printf %02x "$scheme")" | dd of=qel3prefs.dat bs=1 seek=4 conv=notrunc status=none

# Copy A: Help / Chat; its chat window goes to the left.
./qel3 >/dev/null 2>&1 & a=$!; sleep 6
click 450 8; click 475 51 2
w=$(xdotool search --name '^Chat$' | head -1); xdotool windowmove "$w" 1030 20; sleep 1
# Copy B: Help / Chat, its window below; own address 127.0.0.2 (written with leading zeros), listen,
# connect to A.
./qel3 >/dev/null 2>&1 & b=$!; sleep 6
click 450 8; click 475 51 2
v=$(xdotool search --name '^Chat$' | grep -v "^$w$" | head -1); xdotool windowmove "$v" 1030 490; sleep 1
click $((1030 + 230)) $((490 + 39)); typein "127.000.000.002"; click $((1030 + 406)) $((490 + 39)) 2
click $((1030 + 80)) $((490 + 91)); typein "127.0.0.1"; click $((1030 + 200)) $((490 + 91)) 3
shot chat-1-question
# A accepts ("Yes"), then each sends a line.
xdotool key Return; sleep 2
click $((1030 + 100)) $((20 + 361)); typein "Hello from A"; click $((1030 + 413)) $((20 + 362)) 2
click $((1030 + 100)) $((490 + 361)); typein "Hello from B"; click $((1030 + 413)) $((490 + 362)) 2
shot chat-2-exchanged
# B types a port that is refused and presses Return in the port box: the refusal stays in the
# info panel, the box shows the port in use again.
click $((1030 + 336)) $((490 + 39)); typein "99999"; xdotool key Return; sleep 2
shot chat-3-refused
kill $a $b
