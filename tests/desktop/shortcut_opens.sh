#!/usr/bin/env bash
# The FINISH shortcut started by the launchers desktops use on a desktop file: gio launch (what
# GNOME's desktop icons do), dex, and kioclient5 exec (what Plasma's desktop does). Each must hand
# the stand-in browser, the default for http and https in a throw-away home, exactly the link the
# entry was written for; desktop-file-validate must accept the entry; device text that tries to
# break out of the Exec line must run nothing. xdg-open on the entry file is no launcher: as
# GNOME (gio open) and as KDE (kde-open5) it opens any application entry in the text editor,
# since neither runs programs from a file it is asked to open.
#   shortcut_opens.sh WRITE_SHORTCUT
# Exits 77 (skipped) when xdg-utils is missing, and after the other launchers when one is.
set -euo pipefail
writer="$1"
for tool in xdg-open xdg-mime desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done

work="$(mktemp -d /tmp/skarvel-shortcut-XXXXXX)"
trap 'rm -rf "$work"' EXIT
# Never the real user's settings: every folder a launcher reads or writes is in here.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_DESKTOP_DIR="$HOME/Desktop"
export XDG_RUNTIME_DIR="$work/run" XDG_DATA_DIRS="$XDG_DATA_HOME:/usr/local/share:/usr/share"
export XDG_CONFIG_DIRS="$work/etc-xdg"
# xdg-open asks the desktop's default handlers only when a display is named (else it tries the
# text browsers); nothing here connects to it.
export WAYLAND_DISPLAY=skarvel-no-display
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION BROWSER \
      GNOME_DESKTOP_SESSION_ID
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications" "$XDG_CACHE_HOME" "$XDG_CONFIG_DIRS" \
         "$work/bin"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The stand-in browser: records each address it is given, one per line.
export SKARVEL_OPENED="$work/opened"
cat >"$work/bin/standin-browser" <<'SH'
#!/bin/sh
for a in "$@"; do printf '%s\n' "$a" >>"$SKARVEL_OPENED"; done
SH
chmod +x "$work/bin/standin-browser"
cat >"$XDG_DATA_HOME/applications/skarvel-standin-browser.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Stand-in browser
Exec=$work/bin/standin-browser %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;
NoDisplay=true
DESKTOP
for scheme in http https; do
  xdg-mime default skarvel-standin-browser.desktop "x-scheme-handler/$scheme"
  got="$(xdg-mime query default "x-scheme-handler/$scheme")"
  [ "$got" = skarvel-standin-browser.desktop ] || { echo "stand-in not registered for $scheme: $got"; exit 1; }
done

failures=0
missing=()
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the entry with one launcher and waits (10 s at most) for the browser's address.
try_launcher() { # name entry expected command...
  local name="$1" entry="$2" expected="$3"; shift 3
  if ! command -v "$1" >/dev/null; then missing+=("$name"); return; fi
  rm -f "$SKARVEL_OPENED"
  local status=0
  timeout 30 "$@" "$entry" >"$work/launcher.log" 2>&1 || status=$?
  for _ in $(seq 1 100); do [ -s "$SKARVEL_OPENED" ] && break; sleep 0.1; done
  sleep 0.3 # a second address, if one were sent, lands too
  local got
  got="$(cat "$SKARVEL_OPENED" 2>/dev/null || true)"
  if [ "$got" = "$expected" ]; then
    echo "ok: $name opened $expected"
  else
    fail "$name (status $status) gave the browser [$got], not [$expected]"
    sed 's/^/    /' "$work/launcher.log"
  fi
}

# access, portal host, device number, recorder's own link, recorder address; the link expected.
cases=(
  "1|cloud.example.test|12345|||https://cloud.example.test/device#12345?lang=en"
  "0|||http://10.1.2.3:8080/a%20b?x=1&y=(2)||http://10.1.2.3:8080/a%20b?x=1&y=(2)"
  "1|cloud.example.test|\"; touch \$HOME/PWNED; \"../x||10.77.0.10|http://10.77.0.10/"
  "0|||http://x/\`touch \$HOME/PWNED\`|10.77.0.10|http://10.77.0.10/"
)
n=0
for row in "${cases[@]}"; do
  n=$((n + 1))
  IFS='|' read -r access portal number local_link recorder expected <<<"$row"
  [ -n "$recorder" ] || recorder=10.77.0.10
  rm -rf "$XDG_DESKTOP_DIR"
  out="$("$writer" "$access" "$portal" "$number" "$local_link" "$recorder")" || { fail "case $n: not written"; continue; }
  entry="$(head -n1 <<<"$out")"
  link="$(tail -n1 <<<"$out")"
  [ "$link" = "$expected" ] || fail "case $n: the entry opens [$link], not [$expected]"
  [ -x "$entry" ] || fail "case $n: $entry is not executable"
  desktop-file-validate "$entry" || fail "case $n: desktop-file-validate refused $entry"
  echo "case $n: $(grep '^Exec=' "$entry")"
  try_launcher "gio launch" "$entry" "$expected" gio launch
  try_launcher "kioclient5 exec" "$entry" "$expected" kioclient5 exec
  if [[ "$expected" == *%* ]]; then
    # dex 0.9 hands "%%" on as it stands instead of as the "%" the desktop-entry rules make of it.
    echo "not tried: dex on a link with %"
  else
    try_launcher "dex" "$entry" "$expected" dex
  fi
  # A fresh icon picture sits beside the entry's Icon= line (no icon theme of the package here).
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  [ -f "$icon" ] && [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "case $n: the icon [$icon] is no PNG file"
done
[ ! -e "$HOME/PWNED" ] || fail "device text ran a command"

if [ "$failures" -gt 0 ]; then echo "$failures failure(s)"; exit 1; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED in part: not installed: ${missing[*]} (scripts/install-deps installs them)"
  exit 77
fi
echo "every launcher opened every link"
