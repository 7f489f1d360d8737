#!/usr/bin/env bash
# Runs CMD inside a headless Weston of its own and passes on CMD's status.
#   with_weston.sh CMD [ARG...]
# CMD finds WAYLAND_DISPLAY, XDG_RUNTIME_DIR (a private temporary folder) and
# QT_QPA_PLATFORM=wayland. Exits 77 (skipped) when weston or Qt's wayland platform plugin is
# missing: scripts/install-deps installs both. QT_WAYLAND_PLUGIN names the plugin to look for.
set -euo pipefail
SKIP=77

command -v weston >/dev/null || { echo "SKIPPED: weston is not installed" >&2; exit $SKIP; }
if [ -n "${QT_WAYLAND_PLUGIN:-}" ] && [ ! -e "$QT_WAYLAND_PLUGIN" ]; then
  echo "SKIPPED: Qt's wayland platform plugin is missing ($QT_WAYLAND_PLUGIN; Debian: qt6-wayland)" >&2
  exit $SKIP
fi

runtime="$(mktemp -d "${TMPDIR:-/tmp}/skarvel-weston.XXXXXX")"
chmod 700 "$runtime"
socket="skarvel-$$"
weston_pid=""
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Headless: no screen, no input device, nothing outside this process group. The pixman
# renderer and --debug let a client of this private socket take screenshots.
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --use-pixman --debug \
  --socket="$socket" --idle-time=0 --no-config --width=1280 --height=800 \
  >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "with_weston: weston ended at start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  sleep 0.1
done
[ -S "$runtime/$socket" ] || { echo "with_weston: no compositor socket after 10 s" >&2; exit 1; }

status=0
XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne $SKIP ]; then
  echo "--- weston log" >&2
  tail -n 30 "$runtime/weston.log" >&2
fi
exit "$status"
