#!/usr/bin/env bash
# skarvel-cli cameras, camera-check, camera-password and snapshot against the simulator
# (cameras.json), inside the namespaces scripts/netns made; each step checks the simulator too.
set -u
CLI="$1"
fail=0
out=$(mktemp)
pic=$(mktemp --suffix .jpg)
dir=$(mktemp -d)
trap 'rm -rf "$out" "$pic" "$dir"' EXIT
cam() { python3 -c "import json,sys; s=json.load(open('$SKARVEL_SIM_STATE')); \
c=[c for c in s['cameras'] if c['id']==sys.argv[1]][0]; print(eval(sys.argv[2]))" "$@"; }
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; cat "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
run() { "$@" >"$out" 2>&1; echo $?; }

check "cameras listed" 0 "$(run "$CLI" cameras 10.77.0.40 00:1b:fe:88:00:40 admin Secret12 --port 80)"
check "five lines" 5 "$(grep -c '^ *[0-9]' "$out")"
check "the old one added" 1 "$(grep -c '^ 1  added http  10.77.0.45' "$out")"
check "the udp camera" 1 "$(grep -c ' -     udp   10.77.0.43' "$out")"
check "wrong recorder password" 2 "$(run "$CLI" cameras 10.77.0.40 x admin nope --port 80)"

check "http check wrong" 1 "$(run "$CLI" camera-check 10.77.0.42 nope)"
check "http check right" 0 "$(run "$CLI" camera-check 10.77.0.42 porch22)"
check "http password set" 0 "$(run "$CLI" camera-password 10.77.0.41 "" cli-pass1)"
check "http password in the camera" cli-pass1 "$(cam blank "c['password']")"
check "udp password set" 0 "$(printf 'udp-pass1\n' | run "$CLI" camera-password 10.77.0.43 "" - --udp)"
check "udp password in the camera" udp-pass1 "$(cam udp "c['password']")"
check "udp check" 0 "$(run "$CLI" camera-check 10.77.0.43 udp-pass1 --udp)"

check "snapshot" 0 "$(run "$CLI" snapshot 10.77.0.42 admin porch22 --out "$pic")"
check "a jpeg" "ffd8" "$(head -c2 "$pic" | od -An -tx1 | tr -d ' \n')"
check "snapshot counted" 1 "$(cam secured "int(c['snapshots'] >= 1)")"
check "saved for its owner alone" 600 "$(stat -c %a "$pic")"
check "truncated snapshot" 1 "$(run "$CLI" snapshot 10.77.0.54 admin pw --out "$pic")"
# Only a whole JPEG is saved: a one-byte body or a picture without its end marker leaves no file.
for bad in 10.77.0.56 10.77.0.52; do
  check "$bad: no whole picture" 1 "$(run "$CLI" snapshot $bad admin pw --out "$dir/$bad.jpg")"
  check "$bad: nothing saved" "" "$(ls -A "$dir")"
done
# The file is made anew: a link waiting at the name is replaced, not written through.
echo keep >"$dir/other"; ln -s "$dir/other" "$dir/link.jpg"
check "over a link" 0 "$(run "$CLI" snapshot 10.77.0.42 admin porch22 --out "$dir/link.jpg")"
check "the link's target untouched" keep "$(cat "$dir/other")"
check "a picture in its place" "ffd8" "$(test -L "$dir/link.jpg" || head -c2 "$dir/link.jpg" | od -An -tx1 | tr -d ' \n')"
echo "$fail failed"
[ "$fail" -eq 0 ]
