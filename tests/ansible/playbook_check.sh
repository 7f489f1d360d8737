#!/usr/bin/env bash
# The collection through the real engine, inside the namespaces scripts/netns made: a check-mode
# run that changes nothing, the first run that sets both sites up, a second run that finds
# nothing to do, a recorder that refuses a step, and no secret in any of it at -vvv.
set -u
CLI="$1"
COLLECTION="$2"
here=$(cd "$(dirname "$0")" && pwd)
fail=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out="$dir/out"
. "$(dirname "$0")/../sim-state.sh"
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; tail -40 "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
# The engine's own files stay in the test's folder, never the user's ~/.ansible.
mkdir -p "$dir/collections/ansible_collections/skarvel" "$dir/home"
ln -s "$COLLECTION" "$dir/collections/ansible_collections/skarvel/nvr"
export HOME="$dir/home" ANSIBLE_COLLECTIONS_PATH="$dir/collections" ANSIBLE_LOCAL_TEMP="$dir/tmp"
export ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 ANSIBLE_HOST_KEY_CHECKING=0
export SKARVEL_CLI="$CLI"
playbook() { ansible-playbook -i "$here/inventory.yml" "$@" -vvv >>"$out" 2>&1; echo $?; }
# "changed=N" of one host in the play recap.
changed() { grep -E "^$1 +:" "$out" | tail -1 | sed -E 's/.*changed=([0-9]+).*/\1/'; }

before=$(settled)
: >"$out"
check "check mode passes" 0 "$(playbook "$here/site.yml" --check)"
check "check mode: harbour would change" 1 "$(changed harbour)"
check "check mode: depot would change" 1 "$(changed depot)"
check "check mode changes nothing" "" "$(diff <(echo "$before") <(settled))"
check "check mode says what it would do" 1 \
  "$(grep -c '10.77.0.60 time_zone: would: set zone 24' "$out" | sed 's/^[1-9][0-9]*$/1/')"
all="$dir/all"; cat "$out" >"$all"

: >"$out"
check "first run passes" 0 "$(playbook "$here/site.yml")"
check "first run: harbour changed" 1 "$(changed harbour)"
check "first run: depot changed" 1 "$(changed depot)"
for r in north south; do
  check "$r took the password once" "Fleet2026pw 1" "$(rec $r "r['password'], r['password_changes']" | tr -d "(),'")"
  check "$r zone" 24 "$(rec $r "r['timezone']")"
  check "$r drives formatted" "1 1" "$(rec $r "r['disks'][0]['format_count'], r['disks'][1]['format_count']" | tr -d '(),')"
  check "$r camera added with the new password" "1 cam-fleet-1" \
    "$(rec $r "len(r['cameras']), r['cameras'][0]['password']" | tr -d "(),'")"
done
check "the other recorder untouched" "0" "$(rec zone500 "r['password_changes']")"
cat "$out" >>"$all"

after=$(settled)
: >"$out"
check "second run passes" 0 "$(playbook "$here/site.yml")"
check "second run: harbour unchanged" 0 "$(changed harbour)"
check "second run: depot unchanged" 0 "$(changed depot)"
check "second run changes nothing" "" "$(diff <(echo "$after") <(settled))"
cat "$out" >>"$all"

: >"$out"
check "a refused step fails the play" 2 "$(playbook "$here/refused.yml")"
check "the failure names the step and what the recorder answered" 1 \
  "$(grep -c '"msg": "[0-9]* step(s) failed or did not run: 10.77.0.62 time_zone: failed: writing zone 24 [^;]*500 Internal Server Error' "$out" |
     sed 's/^[1-9][0-9]*$/1/')"
cat "$out" >>"$all"

check "no secret in any output at -vvv" 0 "$(grep -c -e Fleet2026pw -e cam-fleet-1 "$all")"
echo "$fail failed"
[ "$fail" -eq 0 ]
