#!/bin/bash
# The display benchmark: the real game under an X server of its own, the game's own
# display choice against the library's default, side by side in one run, over the title
# (waving, after the slide-in), a game being played and the pause. Prints one table of CPU
# per frame, peak memory, threads, the time from exec to the first title frame, the frame
# periods and the window updates the X server saw per title frame, then the ratios, and a
# table of key-to-screen latency: from an XTEST key press in a game to the first change of
# the man row that the X server holds. A benchmark, not a test: nothing fails on its figures.
#
#   bench/display.sh [--runs N] [--seconds S] [--presses P] [--classic DIR] [--load] [VANTRIK]
#
# --runs N      runs of each configuration, alternating; each figure is the median (3)
# --seconds S   length of each measured phase (6)
# --presses P   key presses timed in each run (30)
# --classic DIR also runs the game on the classic SDL 1.2 library found in DIR (for example
#               the libSDL-1.2.so.0 unpacked from Debian's libsdl1.2debian)
# --load        keeps every core but the first busy with a loop of its own while measuring
# Run from the source tree (the game reads data/ from the working directory).
set -u

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=3
SECONDS_PER_PHASE=6
PRESSES=30
CLASSIC=""
LOAD=0
VANTRIK=""
KEY_LATENCY=""  # the X client that presses keys and reads the window back

# The library's own choice, spelt out: SDL2's first working renderer here is opengl, the
# window framebuffer accelerated, sdl12-compat's window at the size asked for and scaled
# linearly. The game leaves a player's settings alone, so these give the library default.
LIBRARY_ENV=(SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1
  SDL12COMPAT_WINDOW_SCALING=1 SDL12COMPAT_SCALE_METHOD=linear)

usage() {
  echo "usage: bench/display.sh [--runs N] [--seconds S] [--presses P] [--classic DIR] [--load] [VANTRIK]" >&2
  exit 2
}

# ---- one measured run, inside its own X server -------------------------------------------

now_us() { echo "${EPOCHREALTIME/./}"; }

# utime + stime of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

status_field() { sed -n "s/^$2:[[:space:]]*\([0-9]*\).*/\1/p" "/proc/$1/status"; }

# Frame start times (µs) of the log inside [from, to): each line holds when a frame's work
# was done and when its sleep ended, the next frame's start.
frames_between() { awk -v a="$2" -v b="$3" '$2 >= a && $2 < b { print $2 }' "$1"; }

# Median, p99 and max of the periods between consecutive frame times on stdin, in ms.
periods() {
  awk 'NR > 1 { print ($1 - last) / 1000 } { last = $1 }' | sort -n | awk '
    { v[NR] = $1 }
    END {
      if (NR == 0) { print "- - -"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      p = int(NR * 0.99 + 0.999999); if (p < 1) p = 1; if (p > NR) p = NR
      printf "%.1f %.1f %.1f\n", m, v[p], v[NR]
    }'
}

# Measures the phase that runs while the given command keeps the game busy: prints CPU ms
# per frame, then the frame periods.
measure_phase() {
  local pid=$1 log=$2
  shift 2
  local c0 t0 c1 t1 frames
  c0=$(cpu_ticks "$pid")
  t0=$(now_us)
  "$@"
  c1=$(cpu_ticks "$pid")
  t1=$(now_us)
  frames=$(frames_between "$log" "$t0" "$t1" | wc -l)
  awk -v c=$((c1 - c0)) -v f="$frames" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { if (f > 0) printf "%.2f ", c * 1000 / hz / f; else printf "- " }'
  frames_between "$log" "$t0" "$t1" | periods
}

idle_for() { sleep "$SECONDS_PER_PHASE"; }

# Walking, grabbing, throwing, and a row brought in every few seconds.
play_for() {
  local end=$(($(now_us) + SECONDS_PER_PHASE * 1000000)) i=0
  local keys=(Left Down Right Up Right Down Left Up)
  while [ "$(now_us)" -lt "$end" ]; do
    xdotool key "${keys[$((i % ${#keys[@]}))]}"
    [ $((i % 12)) -eq 11 ] && xdotool key Return
    i=$((i + 1))
    sleep 0.2
  done
}

# The highest thread count seen at the end of a phase.
THREADS_SEEN=0
note_threads() {
  local threads
  threads=$(status_field "$1" Threads)
  [ "${threads:-0}" -gt "$THREADS_SEEN" ] && THREADS_SEEN=$threads
}

measure_one() {
  local config=$1 out=$2 work
  work=$(mktemp -d)
  local extra=()
  [ "$config" = library ] && extra=("${LIBRARY_ENV[@]}")
  [ "$config" = classic ] && extra=("LD_LIBRARY_PATH=$CLASSIC")
  mkdir -p "$work/home"
  # The exec time is noted by the shell that becomes the game, just before it does.
  HOME="$work/home" SDL_AUDIODRIVER=dummy VANTRIK_FRAME_LOG="$work/frames" bash -c \
    'echo "${EPOCHREALTIME/./}" >"$1"; shift; exec "$@"' _ "$work/exec" \
    env "${extra[@]+"${extra[@]}"}" "$VANTRIK" >"$work/out" 2>&1 &
  local pid=$!
  local waited=0
  until [ -s "$work/frames" ]; do
    sleep 0.01
    waited=$((waited + 1))
    if [ "$waited" -gt 2000 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "the game did not show its title:" >&2
      cat "$work/out" >&2
      kill -9 "$pid" 2>/dev/null
      rm -rf "$work"
      return 1
    fi
  done
  local first_ms
  first_ms=$(awk -v e="$(cat "$work/exec")" 'NR == 1 { printf "%.0f", ($1 - e) / 1000 }' "$work/frames")
  local win
  win=$(timeout 20 xdotool search --sync --name '^Vantrik!$' | head -n 1)
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null
  # The title slides in over 62 frames and waves from its 124th (today's title picture).
  sleep 7
  local title play pause
  title=$(measure_phase "$pid" "$work/frames" idle_for)
  note_threads "$pid"
  local t0 t1 updates
  t0=$(now_us)
  updates=$("$KEY_LATENCY" updates "$win" 3)
  t1=$(now_us)
  updates=$(awk -v u="$updates" -v f="$(frames_between "$work/frames" "$t0" "$t1" | wc -l)" \
    'BEGIN { if (f > 0) printf "%.1f", u / f; else print "-" }')
  xdotool key Return
  sleep 1
  "$KEY_LATENCY" latency "$win" "$PRESSES" >>"$out.latency.$config"
  play=$(measure_phase "$pid" "$work/frames" play_for)
  note_threads "$pid"
  xdotool key p
  sleep 0.5
  pause=$(measure_phase "$pid" "$work/frames" idle_for)
  note_threads "$pid"
  local rss
  rss=$(status_field "$pid" VmHWM)
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # config, CPU title/play/pause, RSS MB, threads, first frame ms, periods title/play/pause,
  # window updates per title frame
  echo "$config ${title%% *} ${play%% *} ${pause%% *} $((rss / 1024)) $THREADS_SEEN $first_ms" \
    "${title#* } ${play#* } ${pause#* } $updates" >>"$out"
  rm -rf "$work"
}

if [ "${1:-}" = --measure ]; then
  VANTRIK=$4
  SECONDS_PER_PHASE=$5
  KEY_LATENCY=$6
  PRESSES=$7
  CLASSIC=$8
  measure_one "$2" "$3"
  exit
fi

# ---- the whole run ------------------------------------------------------------------------

while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=${2:?}; shift 2 ;;
    --seconds) SECONDS_PER_PHASE=${2:?}; shift 2 ;;
    --presses) PRESSES=${2:?}; shift 2 ;;
    --classic) CLASSIC=$(realpath "${2:?}"); shift 2 ;;
    --load) LOAD=1; shift ;;
    -*) usage ;;
    *) VANTRIK=$1; shift ;;
  esac
done
[ -n "$VANTRIK" ] || VANTRIK="$ROOT/build/vantrik"
VANTRIK=$(realpath "$VANTRIK")
[ -x "$VANTRIK" ] || { echo "no game binary at $VANTRIK" >&2; exit 1; }
KEY_LATENCY="$(dirname "$VANTRIK")/bench/key_latency"
[ -x "$KEY_LATENCY" ] || { echo "no key_latency beside the game (it needs libxtst-dev and libxdamage-dev)" >&2; exit 1; }
if [ -n "$CLASSIC" ] && [ ! -e "$CLASSIC/libSDL-1.2.so.0" ]; then
  echo "no libSDL-1.2.so.0 in $CLASSIC" >&2
  exit 1
fi
CONFIGS=(game library)
[ -n "$CLASSIC" ] && CONFIGS+=(classic)
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "bench-display needs $tool" >&2; exit 1; }
done
cd "$ROOT" || exit 1

RESULTS=$(mktemp)
LOADERS=()
stop_all() {
  for p in "${LOADERS[@]+"${LOADERS[@]}"}"; do kill "$p" 2>/dev/null; done
  rm -f "$RESULTS" "$RESULTS".latency.*
}
trap stop_all EXIT

if [ "$LOAD" = 1 ]; then
  cores=$(nproc)
  for core in $(seq 1 $((cores - 1))); do
    taskset -c "$core" sh -c 'while :; do :; done' &
    LOADERS+=($!)
  done
  echo "load: a busy loop on each of cores 1 to $((cores - 1)) of $cores"
fi

for run in $(seq "$RUNS"); do
  for config in "${CONFIGS[@]}"; do
    echo "run $run of $RUNS: $config" >&2
    "$ROOT/tests/e2e/with-xvfb" bash "$0" --measure "$config" "$RESULTS" "$VANTRIK" \
      "$SECONDS_PER_PHASE" "$KEY_LATENCY" "$PRESSES" "$CLASSIC" || exit 1
  done
done

# Medians over the runs of each configuration, per column.
summary() {
  awk -v cfg="$1" '$1 == cfg' "$RESULTS" | awk '
    { n++; for (i = 2; i <= NF; i++) v[i, n] = $i; nf = NF }
    END {
      for (i = 2; i <= nf; i++) {
        for (a = 1; a <= n; a++) s[a] = v[i, a]
        for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (s[b] + 0 < s[a] + 0) { t = s[a]; s[a] = s[b]; s[b] = t }
        m = (n % 2) ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
        printf "%s%s", m, (i < nf ? " " : "\n")
      }
    }'
}

read -r g_title g_play g_pause g_rss g_threads g_first g_tm g_tp g_tx g_pm g_pp g_px \
  g_zm g_zp g_zx g_up <<<"$(summary game)"
read -r l_title l_play l_pause l_rss l_threads l_first l_tm l_tp l_tx l_pm l_pp l_px \
  l_zm l_zp l_zx l_up <<<"$(summary library)"

label() {
  case "$1" in
    game) echo "game's choice" ;;
    library) echo "library default" ;;
    classic) echo "classic SDL 1.2" ;;
  esac
}

echo
echo "Medians of $RUNS runs each, $SECONDS_PER_PHASE s phases$([ "$LOAD" = 1 ] && echo ', other cores busy')."
echo
echo "| configuration | title CPU ms/frame | play | pause | peak RSS MB | threads | first title frame ms | title period median / p99 / max ms | play period | pause period | window updates per title frame |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for config in "${CONFIGS[@]}"; do
  read -r c_title c_play c_pause c_rss c_threads c_first c_tm c_tp c_tx c_pm c_pp c_px \
    c_zm c_zp c_zx c_up <<<"$(summary "$config")"
  echo "| $(label "$config") | $c_title | $c_play | $c_pause | $c_rss | $c_threads | $c_first |" \
    "$c_tm / $c_tp / $c_tx | $c_pm / $c_pp / $c_px | $c_zm / $c_zp / $c_zx | $c_up |"
done
echo
echo "Key to screen, from an XTEST press in a game to the first change of the man row in the X server, $PRESSES presses a run:"
echo
echo "| configuration | presses | min ms | median | p99 | max | lost |"
echo "|---|---|---|---|---|---|---|"
for config in "${CONFIGS[@]}"; do
  sort -n "$RESULTS.latency.$config" | awk -v name="$(label "$config")" '
    $1 == "lost" { lost++; next }
    { v[++n] = $1 }
    END {
      if (n == 0) { printf "| %s | %d | - | - | - | - | %d |\n", name, lost, lost; exit }
      m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      p = int(n * 0.99 + 0.999999); if (p > n) p = n
      printf "| %s | %d | %.1f | %.1f | %.1f | %.1f | %d |\n", name, n + lost, v[1], m, v[p], v[n], lost + 0
    }'
done
echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0) printf "%.3f", a / b; else print "-" }'; }
echo "game / library: title CPU $(ratio "$g_title" "$l_title") (target <= 0.125)," \
  "play CPU $(ratio "$g_play" "$l_play") (<= 0.25), pause CPU $(ratio "$g_pause" "$l_pause")," \
  "peak RSS $(ratio "$g_rss" "$l_rss"), threads $(ratio "$g_threads" "$l_threads")," \
  "first title frame $(ratio "$g_first" "$l_first")"
echo "game's choice against the absolute targets: RSS $g_rss MB (<= 40), threads $g_threads (<= 4)," \
  "first title frame $g_first ms (<= 100); periods idle: median <= 50.5, p99 <= 52;" \
  "under load: p99 <= 55, max <= 70"
