#!/usr/bin/env bash
# skarvel-cli portal and cloud against the simulator (cloud.json), inside the namespaces
# scripts/netns made; each step checks the simulator's state as well.
set -u
CLI="$1"
fail=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
py() { python3 -c "import json,sys; s=json.load(open('$SKARVEL_SIM_STATE')); \
r={x['id']:x for x in s['recorders']}; c=s['cloud']; print(eval(sys.argv[1]))" "$@"; }
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; cat "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
run() { "$@" >"$out" 2>&1; echo $?; }

check "portal (Digest recorder)" 0 "$(run "$CLI" portal 10.77.0.40 00:1b:fe:88:00:40 admin Secret12 --port 80)"
check "portal number shown" 1 "$(grep -c '^portal_number *Q880X0040$' "$out")"
check "portal, wrong password" 2 "$(run "$CLI" portal 10.77.0.40 x admin nope --port 80)"

check "sign up through the recorder" 0 "$(printf 'Pa+ss:word1\n' | run "$CLI" cloud 10.77.0.40 x admin Secret12 --port 80 \
  --signup 'cli+one@example.com' --first Ann --last Lee --account-password -)"
check "each step printed" 1 "$(grep -c '^registration info: done$' "$out")"
check "no password printed" 0 "$(grep -c 'Pa+ss:word1' "$out")"
check "bound" True "$(py "any(b['device']=='Q880X0040' and b['email']=='cli+one@example.com' for b in c['bindings'])")"
check "regstatus" 1 "$(py "r['reg']['regstatus']")"
check "reginfo keeps the password whole" "Pa+ss:word1" "$(py "r['reg']['reginfo']['password']")"

check "sign in refused" 1 "$(run "$CLI" cloud 10.77.0.41 x admin Secret12 --port 80 \
  --signin known@example.com --account-password wrong)"
check "cloud's answer shown" 1 "$(grep -c 'refused: SIGNINERR002' "$out")"
check "recorder left alone" True "$(py "r['old'].get('regstatus') != 1")"

check "a recorder step failing" 2 "$(run "$CLI" cloud 10.77.0.42 x admin Secret12 --port 80 \
  --signin known@example.com --account-password 'Known&Pass1')"
check "told as a network failure" 1 "$(grep -c 'Check Network Failed!' "$out")"

[ "$fail" -eq 0 ] && echo "all passed"
exit "$fail"
