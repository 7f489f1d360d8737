#!/usr/bin/env bash
# skarvel-cli setup against provision.json inside the namespaces scripts/netns made: a dry run
# that changes nothing, the real run, a second run that skips what is done, the reports, and a
# plan with a written password in a file others can read.
set -u
CLI="$1"
PLAN="$2"
fail=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out="$dir/out"
export SITE_ADMIN_PASSWORD=Site2024x
secrets() { printf 'cam-new-1\ncloudpw9\n'; }
. "$(dirname "$0")/../sim-state.sh"
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; tail -30 "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
step() { # step REPORT ADDRESS STEP -> "status" or "status: why"
  python3 -c "import json,sys; r=json.load(open(sys.argv[1])); \
x=[x for x in r['recorders'] if x['address']==sys.argv[2]][0]['steps'][sys.argv[3]]; \
print(x['status'] + (': ' + x['why'] if 'why' in x else ''))" "$@"; }
status() { step "$@" | cut -d: -f1; }

# A password written into a plan that others can read is refused before anything is sent.
cat >"$dir/open.json" <<'J'
{ "recorders": { "all": true }, "admin_password": "Site2024x" }
J
chmod 644 "$dir/open.json"
check "readable plan with a secret refused" 2 "$("$CLI" setup "$dir/open.json" >"$out" 2>&1; echo $?)"
check "it says why" 1 "$(grep -c 'only its owner can read' "$out")"

before=$(settled)
check "dry run" 1 "$(secrets | "$CLI" setup "$PLAN" --dry-run --report "$dir/dry.json" >"$out" 2>&1; echo $?)"
check "dry run changes nothing" "" "$(diff <(echo "$before") <(settled))"
check "dry: would set the password" "would: set the admin password" "$(step "$dir/dry.json" 10.77.0.60 password)"
check "dry: would set the zone" "would: set zone 24 ((GMT+01:00) Brussels, Copenhagen, Madrid, Paris)" \
  "$(step "$dir/dry.json" 10.77.0.60 time_zone)"
check "dry: would format" "would: format HDD1 and HDD2" "$(step "$dir/dry.json" 10.77.0.60 disks)"
check "dry: would add the camera" would "$(status "$dir/dry.json" 10.77.0.60 cameras)"
check "dry: set-up recorder entered" "skipped: the admin password is already the plan's" \
  "$(step "$dir/dry.json" 10.77.0.62 password)"
check "dry: report flagged" True "$(python3 -c "import json; print(json.load(open('$dir/dry.json'))['dry_run'])")"

check "real run: two recorders fail" 1 \
  "$(secrets | "$CLI" setup "$PLAN" --parallel 4 --report "$dir/run1.json" >"$out" 2>&1; echo $?)"
for r in 60 61; do
  check "10.77.0.$r all done" "done done done done done" \
    "$(for s in password time_zone disks cameras cloud; do status "$dir/run1.json" 10.77.0.$r $s; done | paste -sd' ')"
done
check "fresh1 password" "Site2024x 1" "$(rec fresh1 "r['password'], r['password_changes']" | tr -d "(),'")"
check "fresh1 zone" 24 "$(rec fresh1 "r['timezone']")"
check "fresh1 both drives formatted" "1 1" "$(rec fresh1 "r['disks'][0]['format_count'], r['disks'][1]['format_count']" | tr -d '(),')"
check "fresh2 only HDD2 formatted" "0 1" "$(rec fresh2 "r['disks'][0].get('format_count', 0), r['disks'][1]['format_count']" | tr -d '(),')"
check "fresh2 udp camera added with the new password" "cam-new-1" "$(rec fresh2 "r['cameras'][0]['password']")"
check "fresh1 registered to the new account" "1 new@example.com" "$(rec fresh1 "r['regstatus'], r['reginfo']['email']" | tr -d "(),'")"
check "one account made, the others signed in to it" "1 True" "$(python3 -c "import json; c=json.load(open('$SKARVEL_SIM_STATE'))['cloud']; \
print(sum(a['email'] == 'new@example.com' for a in c['accounts']), c['signins'] >= 2)")"
check "set-up recorder: nothing to do" "skipped skipped skipped skipped skipped" \
  "$(for s in password time_zone disks cameras cloud; do status "$dir/run1.json" 10.77.0.62 $s; done | paste -sd' ')"
check "set-up recorder untouched" "0 0 1" "$(rec done "r['password_changes'], r['disks'][0]['format_count'], len(r['cameras'])" | tr -d '(),')"
check "cloud left to its account" "skipped: already registered to site@example.com, not the plan's account: left as it is" \
  "$(step "$dir/run1.json" 10.77.0.62 cloud)"
check "refused format is a failure" "failed: Failed to format HDD!" "$(step "$dir/run1.json" 10.77.0.63 disks)"
check "the others still run" "done done" "$(for s in cameras cloud; do status "$dir/run1.json" 10.77.0.63 $s; done | paste -sd' ')"
check "unreachable half-way" "done done failed failed not_run" \
  "$(for s in password time_zone disks cameras cloud; do status "$dir/run1.json" 10.77.0.64 $s; done | paste -sd' ')"
check "plain progress lines" 1 "$(grep -c '^10.77.0.60 time_zone: done: zone 24' "$out")"
check "failures listed at the end" 1 "$(grep -c '^10.77.0.64 cameras failed: no answer to the camera list' "$out")"

# The second run, on a terminal: every step of the recorders that were set up is skipped.
after1=$(settled)
secrets >"$dir/secrets"
check "second run" 1 "$(script -qec "$CLI setup $PLAN --report $dir/run2.json <$dir/secrets" /dev/null >"$out" 2>&1; echo $?)"
check "second run changes nothing" "" "$(diff <(echo "$after1") <(settled))"
for r in 60 61; do
  check "10.77.0.$r all skipped" "skipped skipped skipped skipped skipped" \
    "$(for s in password time_zone disks cameras cloud; do status "$dir/run2.json" 10.77.0.$r $s; done | paste -sd' ')"
done
check "camera already added" "skipped: already added: KCM-5600X 00:1b:fe:" "$(step "$dir/run2.json" 10.77.0.60 cameras | cut -c1-43)"
check "lines redrawn on the terminal" 1 "$(grep -q $'\x1b''\[5A' "$out" && echo 1 || echo 0)"

# A terminal shorter than the site: the drawing keeps to its height, totals on its last line.
check "short terminal run" 1 \
  "$(script -qec "stty rows 4; $CLI setup $PLAN <$dir/secrets" /dev/null >"$out" 2>&1; echo $?)"
check "redrawn three lines at a time, never five" "1 0" \
  "$(grep -q $'\x1b''\[3A' "$out" && echo 1 || echo 0) $(grep -c $'\x1b''\[5A' "$out")"
check "totals line" 1 \
  "$(grep -aq '5 recorder(s): 5 finished ([0-9] with a failed step), 0 at work, 0 waiting' "$out" && echo 1 || echo 0)"

# For engines that follow a run: standard output is one JSON object per finished step, nothing else.
check "json lines run" 1 "$(secrets | "$CLI" setup "$PLAN" --json-lines >"$dir/lines" 2>"$out"; echo $?)"
check "only step objects on standard output" "25 0" "$(python3 - "$dir/lines" <<'PY'
import json, sys
lines = open(sys.argv[1]).read().splitlines()
bad = 0
for line in lines:
    o = json.loads(line)
    bad += sorted(o) != ["address", "mac", "status", "step", "why"]
print(len(lines), bad)
PY
)"
check "a step as it ended" '{"address":"10.77.0.60","mac":"00:1b:fe:88:00:60","step":"password","status":"skipped","why":"the admin password is already the plan'"'"'s"}' \
  "$(grep -m1 '"10.77.0.60".*"password"' "$dir/lines")"
check "people's lines on standard error" 1 "$(grep -c 'recorder(s) in' "$out")"
echo "$fail failed"
[ "$fail" -eq 0 ]
