# Sourced by the window benchmarks: a private Xvfb of $screen pixels for this run, taken down
# with the run's scratch folder $work on exit; DISPLAY points at it, and the sound, home and
# settings of the programs under test stay inside $work.
work=$(mktemp -d)
fifo=$work/display
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -s $fifo ]] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$fifo")
export SDL_AUDIODRIVER=dummy HOME=$work XDG_DATA_HOME=$work
