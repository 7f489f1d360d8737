#!/usr/bin/env bash
# skarvel-cli setup adding cameras beside those a recorder holds (camera_slots.json), inside the
# namespaces scripts/netns made: the cameras it had stay in their slots, the step is done only
# when the recorder lists the new ones as added, and a recorder the plan names that is not found
# is not run.
set -u
CLI="$1"
fail=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out="$dir/out"
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; tail -30 "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
# The recorder's camera table as avdevid:hostname, sorted by slot.
table() { python3 -c "import json,sys; s=json.load(open('$SKARVEL_SIM_STATE')); \
r=[r for r in s['recorders'] if r['id']==sys.argv[1]][0]; \
print(' '.join('%d:%s' % (c['avdevid'], c['hostname']) for c in sorted(r['cameras'], key=lambda c: c['avdevid'])))" "$@"; }
step() { # step REPORT ADDRESS STEP -> "status" or "status: why"
  python3 -c "import json,sys; r=json.load(open(sys.argv[1])); \
x=[x for x in r['recorders'] if x['address']==sys.argv[2]][0]['steps'][sys.argv[3]]; \
print(x['status'] + (': ' + x['why'] if 'why' in x else ''))" "$@"; }

cat >"$dir/plan.json" <<'J'
{ "recorders": { "addresses": ["10.77.0.80", "10.77.0.81", "10.77.0.89"] },
  "admin_password": { "env": "SITE_ADMIN_PASSWORD" },
  "cameras": { "all": true, "new_password": { "env": "CAMERA_PASSWORD" } } }
J
export SITE_ADMIN_PASSWORD=Site2024x CAMERA_PASSWORD=cam-new-1
check "setup: one recorder missing, one camera never held" 1 \
  "$("$CLI" setup "$dir/plan.json" --report "$dir/report.json" >"$out" 2>&1; echo $?)"

# slot 1 and slot 3 keep their cameras; the two new ones sit where nothing was.
got=$(table slots)
check "kept camera still in slot 1" 1 "$(echo "$got" | grep -c '\b1:10.77.0.85\b')"
check "unseen camera still in slot 3" 1 "$(echo "$got" | grep -c '\b3:10.77.0.86\b')"
check "four cameras held" 4 "$(echo "$got" | wc -w)"
check "both new cameras held" 2 "$(echo "$got" | grep -o '10.77.0.8[78]' | sort -u | wc -l)"
check "cameras done from the read-back" "done: added KCM-5600X" "$(step "$dir/report.json" 10.77.0.80 cameras | cut -c1-21)"
check "the held one named" 1 "$(step "$dir/report.json" 10.77.0.80 cameras | grep -c 'already added: KCM-1000X')"

# An add the recorder answers "ok" but never lists as added is a failure that names the camera.
check "ghost add sent" 1 "$(table ghost | grep -c '10.77.0.99')"
check "ghost camera failed" "failed" "$(step "$dir/report.json" 10.77.0.81 cameras | cut -d: -f1)"
check "ghost named" 1 "$(step "$dir/report.json" 10.77.0.81 cameras | grep -c 'KCM-9000 00:1b:fe:00:00:99 is not listed as added after its add')"

# A recorder the search did not find is not run: its report keeps why.
check "missing recorder: password" "failed: no KVR-880X with this address answered the search" \
  "$(step "$dir/report.json" 10.77.0.89 password)"
for s in time_zone disks cameras cloud; do
  check "missing recorder: $s" "not_run: the recorder was not found" "$(step "$dir/report.json" 10.77.0.89 $s)"
done
echo "$fail failed"
[ "$fail" -eq 0 ]
