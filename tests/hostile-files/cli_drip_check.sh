#!/usr/bin/env bash
# skarvel-cli against devices of hostile.json: replies dripped a byte a second must not hold a
# command or a setup run past its bound, and device text must not reach the terminal raw.
set -u
CLI="$1"
HERE="$2"
fail=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out="$dir/out"
export SITE_ADMIN_PASSWORD=Site2024x
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; tail -20 "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
# timed LIMIT CMD...: runs CMD (killed at 3 x LIMIT), prints "STATUS within" or "STATUS after Ns"
timed() {
  local limit=$1; shift
  local start=$SECONDS
  timeout $((limit * 3)) "$@" >"$out" 2>&1
  local rc=$? took=$((SECONDS - start))
  if [ $took -le "$limit" ]; then echo "$rc within"; else echo "$rc after ${took}s"; fi
}

# The zone list at a byte a second: the search (6 s), then 12 s for the list.
check "dripped zone list ends on time" "2 within" \
  "$(timed 22 "$CLI" timezone 10.77.0.40 00:1b:fe:88:00:40 admin Site2024x)"
check "and says why" 1 "$(grep -c 'no zone list from 10.77.0.40 within 12 s' "$out")"

check "dripped picture ends on time" "1 within" \
  "$(timed 15 "$CLI" snapshot 10.77.0.51 admin porch22 --out "$dir/drip.jpg")"
check "nothing saved" no "$([ -e "$dir/drip.jpg" ] && echo yes || echo no)"
check "an honest camera still gives its picture" "0 within" \
  "$(timed 15 "$CLI" snapshot 10.77.0.52 admin porch22 --out "$dir/cam.jpg")"
check "a picture claiming 45000 x 45000 is refused" "1 within" \
  "$(timed 15 "$CLI" snapshot 10.77.0.53 admin porch22 --out "$dir/bomb.jpg")"
check "said why, nothing saved" "1 no" \
  "$(grep -c 'claims 45000 x 45000 pixels' "$out") $([ -e "$dir/bomb.jpg" ] && echo yes || echo no)"

# setup: search 6 s, password check, zone list 12 s; the report says what ran out.
check "setup with a dripping recorder ends on time" "1 within" \
  "$(timed 35 "$CLI" setup "$HERE/hostile_plan.json" --report "$dir/report.json")"
check "its zone step failed on the bound" "failed no zone list within 12 s" \
  "$(python3 -c "import json; s=json.load(open('$dir/report.json'))['recorders'][0]['steps']['time_zone']; print(s['status'], s['why'])")"

# Device text with a right-to-left override, isolates and escape sequences.
check "zones listed" "0 within" "$(timed 30 "$CLI" timezone 10.77.0.41 x admin Site2024x)"
check "override and isolates escaped" \
  '    1  (GMT+09:00) Tokyo\u202e)00:90+TMG(|*   2  \u2066Osaka\u2069\x1b[2J' \
  "$(paste -sd'|' "$out")"
check "drives listed" "0 within" "$(timed 30 "$CLI" disks 10.77.0.41 x admin Site2024x)"
check "drive size escaped" 'size 3815447\u202e\x1b]0;owned\x07' \
  "$(grep -o 'size [^ ]*' "$out" | sed -n 2p)"
check "no raw override, isolate or escape byte" 0 "$(python3 -c "import sys; d=open(sys.argv[1],'rb').read(); \
print(sum(d.count(x) for x in [b'\xe2\x80\xae', b'\xe2\x81\xa6', b'\x1b']))" "$out")"
echo "$fail failed"
[ "$fail" -eq 0 ]
