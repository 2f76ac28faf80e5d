#!/bin/sh
# An autopilot run in a window keeps going when another window takes the focus: it
# must end after its --seconds. Needs a display (make test runs one under Xvfb).
# Usage: AutoplayKeepsGoingWithoutFocus.sh GEARSTORM WORKDIR
game=$1
dir=$2
if [ -z "$DISPLAY" ]; then echo "no display: skipped"; exit 77; fi
mkdir -p "$dir"
rm -f "$dir"/first.db* "$dir"/second.db*
timeout 60 "$game" --level 1 --autoplay --windowed --mute --seconds 4 --seed 3 --profile "$dir/first.db" >/dev/null 2>"$dir/first.log" &
first=$!
sleep 1
# A second window, which takes the focus and keeps it as it closes.
timeout 60 "$game" --windowed --mute --frames 20 --profile "$dir/second.db" >/dev/null 2>&1
wait $first
code=$?
if [ $code -ne 0 ]; then
    echo "the autopilot run did not end on its own (exit $code)" >&2
    exit 1
fi
echo "the autopilot run ended after its 4 seconds"
