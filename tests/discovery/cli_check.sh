#!/usr/bin/env bash
# skarvel-cli against the simulator, inside the namespaces scripts/netns made.
set -u
CLI="$1"
fail=0
expect() { # expect EXIT-CODE DESCRIPTION CMD...
  local want="$1" what="$2"; shift 2
  "$@" >/tmp/cli_check.out 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL $what: exit $got, wanted $want"; cat /tmp/cli_check.out; fail=$((fail + 1))
  else
    echo "ok   $what"
  fi
}
MAC=00:1b:fe:88:00:11
expect 0 "discover" "$CLI" discover --json
grep -q '"model": "KVR-880X", "address": "10.77.0.11", "mac": "00:1b:fe:88:00:11", "httpPort": 8080' /tmp/cli_check.out \
  || { echo "FAIL discover lists the secured recorder"; fail=$((fail + 1)); }
expect 0 "verify right password" "$CLI" verify 10.77.0.11 $MAC admin Secret12
expect 1 "verify wrong password" "$CLI" verify 10.77.0.11 $MAC admin nope
expect 1 "set with wrong current" "$CLI" set-password 10.77.0.11 $MAC admin nope New12345
expect 0 "set with right current" "$CLI" set-password 10.77.0.11 $MAC admin Secret12 New12345
expect 0 "verify the new one" "$CLI" verify 10.77.0.11 $MAC admin New12345
expect 2 "unknown device" "$CLI" verify 10.77.0.99 00:1b:fe:88:00:99 admin x
expect 2 "password too long for a slot" "$CLI" verify 10.77.0.11 $MAC admin "$(printf 'x%.0s' {1..60})"
echo "$((8 - fail)) passed, $fail failed"
[ "$fail" -eq 0 ]
