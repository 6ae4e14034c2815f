#!/usr/bin/env bash
# Benchmarks: start-up time and peak memory against a minimal Qt program on a
# real X server (Xvfb); the first click of a fresh process against its floor,
# on the same server; click responsiveness and document loading in-process.
# Usage: bash bench/run.sh [RUNS]     (default 15 start-ups of each program,
#                                      and 15 fresh processes for each cold click)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bash scripts/install-deps.sh --test
if ! dpkg-query -W -f='${Status}' libx11-dev 2>/dev/null | grep -q "install ok installed"; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq libx11-dev
fi
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNWARDEN_BUILD_BENCH=ON -DSUNWARDEN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel

# Xvfb picks a free display number and writes it to the file.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$displayfile")
unset QT_QPA_PLATFORM

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Start-ups of the two programs alternate, so a change in the machine's load
# during the run weighs on both alike.
"$build/bench/sunwarden_mapwait" 300 "$build/bench/sunwarden_minimal" >/dev/null 2>&1  # warm the caches
"$build/bench/sunwarden_mapwait" 300 "$build/bin/sunwarden" >/dev/null 2>&1
min_times=() min_mems=() sw_times=() sw_mems=()
for _ in $(seq "$runs"); do
  out=$("$build/bench/sunwarden_mapwait" 300 "$build/bench/sunwarden_minimal" 2>/dev/null)
  min_times+=("${out% *}") min_mems+=("${out#* }")
  out=$("$build/bench/sunwarden_mapwait" 300 "$build/bin/sunwarden" 2>/dev/null)
  sw_times+=("${out% *}") sw_mems+=("${out#* }")
done
min_ms=$(printf '%s\n' "${min_times[@]}" | median) min_kib=$(printf '%s\n' "${min_mems[@]}" | median)
sw_ms=$(printf '%s\n' "${sw_times[@]}" | median) sw_kib=$(printf '%s\n' "${sw_mems[@]}" | median)
echo "Start-up to first window mapped (median of $runs, alternating, Xvfb):"
printf '  minimal Qt program  %8.1f ms  %8d KiB peak\n' "$min_ms" "$min_kib"
printf '  Sunwarden           %8.1f ms  %8d KiB peak\n' "$sw_ms" "$sw_kib"
awk -v a="$sw_ms" -v b="$min_ms" -v c="$sw_kib" -v d="$min_kib" \
  'BEGIN { printf "  ratio               %8.2f x      %8.2f x   (goal: 1.05 or less)\n", a/b, c/d }'
echo
# The floor of a cold click: the longest sport page put into a pane of the
# clicked window's guidance pane's size by a minimal Qt program, as HTML and
# through the program's RTF reader; the faster of the two is the floor. Fresh
# processes alternate with those of the clicks, as the start-ups do.
docs="$build/bin/documents"
page=$(ls -S "$docs"/{Football,Soccer,Tennis,Baseball,Running}*.rtf | head -n1)
html=$(mktemp --suffix=.html)
trap 'kill $xvfb 2>/dev/null || true; rm -f "$displayfile" "$html"' EXIT
"$build/bench/sunwarden_coldfloor" --to-html "$page" "$html"
mapfile -t keys < <("$build/bench/sunwarden_coldclick" --list 2>/dev/null | cut -f1)
mapfile -t labels < <("$build/bench/sunwarden_coldclick" --list 2>/dev/null | cut -f2)
# One click of each first, unmeasured: it gives the pane's size and fills
# the system's file cache.
declare -A size cold floor_rtf floor_html
for k in "${keys[@]}"; do
  out=$("$build/bench/sunwarden_coldclick" "$k" 2>/dev/null)
  size[$k]=${out#* }
done
sizes=$(printf '%s\n' "${size[@]}" | sort -u)
for _ in $(seq "$runs"); do
  for sz in $sizes; do
    floor_rtf[$sz]+="$("$build/bench/sunwarden_coldfloor" "$page" "$sz" 2>/dev/null) "
    floor_html[$sz]+="$("$build/bench/sunwarden_coldfloor" "$html" "$sz" 2>/dev/null) "
  done
  for k in "${keys[@]}"; do
    out=$("$build/bench/sunwarden_coldclick" "$k" 2>/dev/null)
    cold[$k]+="${out% *} "
  done
done
echo "First click of a fresh process, to the window painted (median of $runs processes, Xvfb):"
declare -A floor
for sz in $sizes; do
  rtf_ms=$(printf '%s\n' ${floor_rtf[$sz]} | median) html_ms=$(printf '%s\n' ${floor_html[$sz]} | median)
  floor[$sz]=$(awk -v a="$rtf_ms" -v b="$html_ms" 'BEGIN { print (a < b ? a : b) }')
  printf '  floor, %s in a %s pane: RTF reader %6.1f ms, HTML %6.1f ms\n' "$(basename "$page")" "$sz" "$rtf_ms" "$html_ms"
done
for i in "${!keys[@]}"; do
  k=${keys[$i]}
  ms=$(printf '%s\n' ${cold[$k]} | median)
  awk -v l="${labels[$i]}" -v a="$ms" -v f="${floor[${size[$k]}]}" -v s="${size[$k]}" \
    'BEGIN { printf "  %-48s %6.1f ms  %5.2f x the %s floor   (goal: 1.2 or less)\n", l, a, a/f, s }'
done

echo
echo "Responsiveness, warm: the same click repeated (in-process, offscreen):"
QT_QPA_PLATFORM=offscreen "$build/bench/sunwarden_uibench" 2>&1 | grep -v 'does not support raise'

echo
echo "Log of readings (in-process, offscreen):"
QT_QPA_PLATFORM=offscreen "$build/bench/sunwarden_logbench" 2>&1 | grep -v 'does not support'

echo
echo "District's shared log (a PostgreSQL server of its own):"
"$build/bench/sunwarden_sharedlogbench"

echo
echo "Document loading (in-process, offscreen):"
QT_QPA_PLATFORM=offscreen "$build/bench/sunwarden_documentbench"

echo
echo "Outdoor WBGT model:"
"$build/bench/sunwarden_fieldwbgtbench"
