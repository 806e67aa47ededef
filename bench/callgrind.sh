#!/bin/sh
# The figures in instructions, which a busy machine does not disturb, as one
# table beside their goals. bench_figures --once runs each measured piece
# five times under callgrind (after a round that warms the device's caches)
# and prints the device's call counts of one run of each; a piece's cost is
# its inclusive instructions over its runs. Start-up is one headless start of
# the launcher, on the built-in device and on devices/heavy.dev; the fsyncs
# are those of one first start on an empty data folder.
#   sh bench/callgrind.sh [BUILD]      (BUILD defaults to build-release)
set -e
build=${1:-build-release}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$work/figures.out" "$build/bench/bench_figures" --once \
  >"$work/counts.txt" 2>/dev/null
callgrind_annotate --inclusive=yes --threshold=100 "$work/figures.out" >"$work/figures.txt" 2>/dev/null
# Inclusive instructions of the function named NAME (a figure piece or an
# entry point of the device).
cost() { grep -E "[: ]$1(\(| )" "$work/figures.txt" | head -1 | awk '{gsub(",", "", $1); print $1}'; }
count() { awk -v k="$1" '$1 == k {print $2}' "$work/counts.txt"; }
start() {
  valgrind --tool=callgrind --callgrind-out-file="$work/start$1.out" "$build/tolvane" --headless \
    --data "$work/data$1" $2 >/dev/null 2>"$work/start$1.txt"
  grep Collected "$work/start$1.txt" | awk '{print $NF}'
}
builtin=$(start 1 "")
heavy=$(start 2 "--device $here/../devices/heavy.dev")
syncs=$("$build/bench/bench_figures" --first-start "$work/first/data" | awk '{print $2}')
awk -v walk="$(cost FigureBareWalk)" -v next_ir="$(cost Heap32Next)" -v next_run="$(count run_heap32next)" \
    -v blocks="$(count walk_blocks)" \
    -v process="$(cost FigureProcessRefreshPaint)" -v window="$(cost FigureWindowRefreshPaint)" \
    -v processBare="$(cost FigureProcessRefresh)" -v windowBare="$(cost FigureWindowRefresh)" \
    -v repaint="$(cost FigureThemedRepaint)" -v primitives="$(cost FigurePrimitives)" \
    -v wrows="$(count window_rows)" -v wprocs="$(count window_processes)" -v wwalks="$(count window_heapwalks)" \
    -v cnext="$(count cleanup_heap32next)" -v clists="$(count cleanup_heaplists)" -v firstCleanup="$(cost FigureFirstCleanup)" -v cleanup="$(cost FigureCleanup)" \
    -v regSmall="$(cost FigureRegistryLoadSmall)" -v regLarge="$(cost FigureRegistryLoadLarge)" \
    -v bytesSmall="$(count registry_small_bytes)" -v bytesLarge="$(count registry_large_bytes)" \
    -v builtin="$builtin" -v heavy="$heavy" -v syncs="$syncs" 'BEGIN {
  reps = 5
  # Heap32Next over every call of it in the run (boot, warm-up, walks,
  # refreshes, cleanups alike).
  hnb = next_ir / next_run
  printf "\nFigures in instructions (callgrind)\n\n"
  printf "| %-52s | %-22s | %-20s |\n", "Figure", "Now", "Goal"
  printf "|------------------------------------------------------|------------------------|----------------------|\n"
  row("Heap32Next per block, device", sprintf("%.2f Ir", hnb), "<= 20 Ir", hnb <= 20)
  row("Heap walks per refresh, window view", sprintf("%d (%d processes)", wwalks, wprocs),
      "<= one per process", wwalks <= wprocs)
  row("Heap32Next calls per cleanup", sprintf("%d (%d heap lists)", cnext, clists), "0", cnext == 0)
  row("Refresh with its repaint, process view", sprintf("%.2f M Ir", process / reps / 1e6), "<= 2.0 M Ir",
      process / reps <= 2.0e6)
  row("Refresh with its repaint, window view", sprintf("%.2f M Ir", window / reps / 1e6), "<= 2.2 M Ir",
      window / reps <= 2.2e6)
  own = (process - walk) / reps
  row("Program work in a refresh, beyond the walk", sprintf("%.2f M Ir", own / 1e6), "<= 0.5 M Ir", own <= 0.5e6)
  row("Start-up, built-in device", sprintf("%.1f M Ir", builtin / 1e6), "<= 6 M Ir", builtin <= 6e6)
  row("Start-up, heavy.dev", sprintf("%.1f M Ir", heavy / 1e6), "<= 12 M Ir", heavy <= 12e6)
  row("First start, fsyncs", sprintf("%d", syncs), "<= 2", syncs <= 2)
  small = regSmall / bytesSmall; large = regLarge / bytesLarge
  row("Registry load (10 k / 100 k values)", sprintf("%.1f / %.1f Ir/B", small, large), "<= 30 Ir/B, linear",
      large <= 30 && large <= small * 1.25)
  row("Memory cleanup, heavy.dev (its first)", sprintf("%.2f M Ir", firstCleanup / 1e6), "<= 4.5 M Ir",
      firstCleanup <= 4.5e6)
  printf "\n(per call: bare walk %.2f M (%d blocks), process refresh %.2f M, window refresh %.2f M,", walk / reps / 1e6,
         blocks, processBare / reps / 1e6, windowBare / reps / 1e6
  printf " themed repaint %.2f M against its primitives %.2f M; %d window rows; a later cleanup %.2f M)\n\n",
         repaint / reps / 1e6, primitives / reps / 1e6, wrows, cleanup / reps / 1e6
}
function row(figure, now, goal, met) {
  printf "| %-52s | %-22s | %-20s | %s\n", figure, now, goal, met ? "met" : "NOT MET"
}'
