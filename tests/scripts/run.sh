#!/bin/sh
# Runs one script through the launcher on a fresh data folder, the way a user
# would: `tolvane [ARGS] --script FILE`. A script names extra launcher
# arguments in a line "# launcher: ..." and the exit code it ends with in a
# line "# exits: N" (0 when it names none).
#   run.sh LAUNCHER SOURCE_DIR SCRIPT
set -u
launcher=$1 top=$2 script=$3
args=$(sed -n 's/^# launcher: //p' "$script" | head -n 1)
want=$(sed -n 's/^# exits: //p' "$script" | head -n 1)
[ -n "$want" ] || want=0
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cd "$top"
# Launcher options, then "--" and the program's own command line.
options=$args
rest=""
case " $args " in
  *" -- "*)
    options=$(printf '%s' " $args" | sed 's/ -- .*//; s/ --$//')
    rest="-- $(printf '%s ' "$args" | sed 's/^.*-- //')"
    ;;
esac
# shellcheck disable=SC2086
"$launcher" --data "$data" $options --script "$script" $rest
got=$?
if [ "$got" -ne "$want" ]; then
  echo "$script: the launcher ended with $got, expected $want" >&2
  exit 1
fi
exit 0
