#!/usr/bin/env bash
# Starts the wizard (run by with_weston.sh, so on Wayland) and waits for its report that the
# home page has been painted; then ends it.
#   home_page_appears.sh SKARVEL APP_ID [SECONDS]
# Also checks that the window reached the compositor under APP_ID, the id of the desktop entry.
set -euo pipefail
wizard="$1"
app_id="$2"
limit="${3:-60}"
report="$XDG_RUNTIME_DIR/first-frame"
log="$XDG_RUNTIME_DIR/skarvel.log"

WAYLAND_DEBUG=client SKARVEL_REPORT_FIRST_FRAME="$report" XDG_DATA_HOME="$XDG_RUNTIME_DIR/data" "$wizard" >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

for _ in $(seq $((limit * 10))); do
  [ -s "$report" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "home_page_appears: the wizard ended before its home page was painted:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$report" ]; then
  echo "home_page_appears: no home page after $limit s" >&2
  cat "$log" >&2
  exit 1
fi
cat "$report"
# The report: the monotonic clock at that paint (ns) and the peak resident set (KiB).
grep -q '^[0-9]\+ [0-9]\+$' "$report" || {
  echo "home_page_appears: the report is malformed" >&2; exit 1; }
grep -q "set_app_id(\"$app_id\")" "$log" || {
  echo "home_page_appears: the window did not carry the app id $app_id" >&2; exit 1; }
# Still running: the compositor kept the connection.
kill -0 "$pid"
