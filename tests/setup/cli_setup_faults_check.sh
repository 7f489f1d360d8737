#!/usr/bin/env bash
# skarvel-cli setup against setup_faults.json: a step is "done" only when the recorder did it,
# and what the recorders hold afterwards (the simulator's state) is checked, not only the report.
set -u
CLI="$1"
PLAN="$2"
fail=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out="$dir/out"
export SITE_ADMIN_PASSWORD=Site2024x
. "$(dirname "$0")/../sim-state.sh"
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; tail -30 "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
status() { # status ADDRESS STEP
  python3 -c "import json,sys; r=json.load(open('$dir/report.json')); \
print([x for x in r['recorders'] if x['address']==sys.argv[1]][0]['steps'][sys.argv[2]]['status'])" "$@"; }

printf 'porch22\ncloudpw1\n' | "$CLI" setup "$PLAN" --parallel 4 --report "$dir/report.json" \
  >"$out" 2>&1
kill -USR1 "$SKARVEL_SIM_PID"; sleep 0.3

# A data-match flag that could not be read is not "not in use": nothing is formatted.
check "unknown match: not formatted" failed "$(status 10.77.0.80 disks)"
check "unknown match: drives untouched" "[0, 0]" "$(rec nomatch "[d['format_count'] for d in r['disks']]")"

# A Digest recorder with a Digest camera: the camera check does not spoil the recorder's
# authentication, so the add and the cloud registration both go through.
check "digest: camera added" done "$(status 10.77.0.81 cameras)"
check "digest: camera in the recorder's table" "['10.77.0.91']" \
  "$(rec digest "[c['hostname'] for c in r['cameras']]")"
check "digest: cloud registration" done "$(status 10.77.0.81 cloud)"
check "digest: registration status" 1 "$(rec digest "r['regstatus']")"

# A zone write answered 500 is no zone set.
check "zone 500: failed" failed "$(status 10.77.0.82 time_zone)"
check "zone 500: zone kept" 3 "$(rec zone500 "r['timezone']")"

# A registration status answered 501 is no registration.
check "regstatus 501: failed" failed "$(status 10.77.0.83 cloud)"
check "regstatus 501: status kept" 0 "$(rec reg501 "r['regstatus']")"

# The cloud step as the first request of the run to a Digest recorder.
cat >"$dir/cloud.json" <<'J'
{ "recorders": { "addresses": [ "10.77.0.84" ] }, "admin_password": { "env": "SITE_ADMIN_PASSWORD" },
  "cloud": { "mode": "sign_in", "email": "site@example.com", "password": { "env": "CLOUD_PASSWORD" } } }
J
CLOUD_PASSWORD=cloudpw1 "$CLI" setup "$dir/cloud.json" --report "$dir/report.json" >"$out" 2>&1
kill -USR1 "$SKARVEL_SIM_PID"; sleep 0.3
check "digest, cloud first: registered" done "$(status 10.77.0.84 cloud)"
check "digest, cloud first: registration status" 1 "$(rec cloudonly "r['regstatus']")"

exit $((fail > 0))
