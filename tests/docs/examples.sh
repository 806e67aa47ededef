#!/bin/sh
# Runs every launcher example of README.md and docs/automation.md as written
# (`tolvane ...` and `make run ARGS="..."` lines of their code blocks), and
# the script of docs/automation.md's "Example", each on a fresh home: no
# display, a new personal data folder, a folder of its own to write in.
# An example passes when the launcher ends with the program's own code (0, or
# 1 after -free).
#   examples.sh LAUNCHER SOURCE_DIR
set -u
launcher=$1 top=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

run() {  # run DESCRIPTION ARGS...
  what=$1
  shift
  home="$work/home.$$.$(date +%s%N)"
  mkdir -p "$home/run/build"
  ln -s "$top/devices" "$home/run/devices"
  ln -s "$top/tests" "$home/run/tests"
  out=$(cd "$home/run" && env -u DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" TMPDIR="$home" \
        "$launcher" "$@" 2>&1 < /dev/null)
  code=$?
  if [ "$code" -ne 0 ] && [ "$code" -ne 1 ]; then
    echo "FAILED ($code): $what"
    echo "$out" | tail -n 5
    failed=1
  else
    echo "ok ($code): $what"
  fi
}

for doc in README.md docs/automation.md; do
  # The lines inside code blocks, one a line.
  awk '/^```/ { inside = !inside; next } inside { print }' "$top/$doc" > "$work/lines"
  while IFS= read -r line; do
    line=${line%%#*}
    case $line in
      *'['*) continue ;;  # a usage line, not an example
      'make run ARGS="'*)
        args=${line#make run ARGS=\"}
        args=${args%\"*}
        eval "run \"$doc: \$line\" $args" ;;
      'tolvane'|'tolvane '*)
        args=${line#tolvane}
        eval "run \"$doc: \$line\" $args" ;;
    esac
  done < "$work/lines"
done

# README.md's profile of a few lines, and its registry lines put into a new
# data folder before a start, each run as they stand; the registry lines
# must change what the start shows.
block() {  # block PATTERN FILE: the code block whose first line matches
  awk -v pat="$1" '/^```/ { if (inside && keep) exit; inside = !inside; first = 1; next }
    inside { if (first) { keep = ($0 ~ pat); first = 0 } if (keep) print }' "$2"
}
block '^screen ' "$top/README.md" > "$work/few.dev"
block '^\\[HKEY_CURRENT_USER' "$top/README.md" > "$work/registry.txt"
if [ ! -s "$work/few.dev" ] || [ ! -s "$work/registry.txt" ]; then
  echo "FAILED: README.md's profile or registry example is not where this test looks"
  failed=1
fi
run "README.md: the profile of a few lines" --device "$work/few.dev"
mkdir -p "$work/shown"
cp "$work/registry.txt" "$work/shown/registry.txt"
run "README.md: the registry lines" --data "$work/shown"
# They take effect: the memory column shows its unit letters.
if ! printf '%s\n' "$out" | grep -q ' K$'; then
  echo "FAILED: README.md's registry lines did not take effect (no unit letter in the memory column)"
  printf '%s\n' "$out" | head -n 3
  failed=1
fi

# The example script of docs/automation.md, written to a file as it stands.
awk '/^### Example/ { found = 1; next } found && /^```/ { if (inside) exit; inside = 1; next } inside { print }' \
  "$top/docs/automation.md" > "$work/example.tlv"
run "docs/automation.md: the example script" --script "$work/example.tlv"
exit $failed
