#!/bin/sh
# Runs one script through the launcher on a fresh data folder, the way a user
# would: `tolvane --script FILE`. The script's header names its device and
# command line ("# device: ...", "# command line: ..."), which the launcher
# reads; a line "# exits: N" names the exit code it ends with (0 when it
# names none). A line "# then: FILE" names a script (beside this one) that
# runs next on the same data folder, as the program started again; its own
# "# exits: N" counts for it, and its "# start menu: NAME" starts the program
# from that Start-menu shortcut. A script without one runs exactly as the
# docs show it, without --data, on a home of its own: it must leave the
# personal data folder untouched (the launcher runs it on a temporary one).
#   run.sh LAUNCHER SOURCE_DIR SCRIPT
set -u
launcher=$1 top=$2 script=$3
want=$(sed -n 's/^# exits: //p' "$script" | head -n 1)
[ -n "$want" ] || want=0
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cd "$top"
next=$(sed -n 's/^# then: //p' "$script" | head -n 1)
if [ -n "$next" ]; then
  "$launcher" --data "$data" --script "$script"
  got=$?
else
  mkdir -p "$data/tmp"
  HOME="$data/home" XDG_DATA_HOME="$data/personal" TMPDIR="$data/tmp" "$launcher" --script "$script"
  got=$?
  if [ -e "$data/personal" ] || [ -n "$(ls -A "$data/tmp")" ]; then
    echo "$script: the run left a data folder behind" >&2
    exit 1
  fi
fi
if [ "$got" -ne "$want" ]; then
  echo "$script: the launcher ended with $got, expected $want" >&2
  exit 1
fi
if [ -n "$next" ]; then
  next="$(dirname "$script")/$next"
  want=$(sed -n 's/^# exits: //p' "$next" | head -n 1)
  [ -n "$want" ] || want=0
  item=$(sed -n 's/^# start menu: //p' "$next" | head -n 1)
  if [ -n "$item" ]; then
    "$launcher" --data "$data" --start-menu "$item" --script "$next"
  else
    "$launcher" --data "$data" --script "$next"
  fi
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "$next: the launcher ended with $got, expected $want" >&2
    exit 1
  fi
fi
exit 0
