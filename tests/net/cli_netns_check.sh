#!/usr/bin/env bash
# skarvel-cli's text output and its passwords from standard input, against the simulator in
# the namespaces of scripts/netns (scenario cli_names.json).
set -u
CLI="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail=0 count=0
check() { # check DESCRIPTION CONDITION...
  local what="$1"; shift
  count=$((count + 1))
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; cat "$out"; fail=$((fail + 1)); fi
}
exits() { # exits CODE INPUT CMD...: runs CMD with INPUT on standard input
  local want="$1" input="$2"; shift 2
  printf '%s' "$input" | "$@" >"$out" 2>&1
  [ "$?" = "$want" ]
}
MAC=00:1b:fe:88:00:21

"$CLI" discover >"$out" 2>&1
check "discover lists both recorders" test "$(grep -c " via " "$out")" = 2
check "no escape byte reaches the terminal" bash -c "! grep -q $'\x1b' '$out'"
check "no C1 control reaches the terminal" bash -c "! grep -q $'\xc2\x9b' '$out'"
check "the colour sequence is shown escaped" grep -qF 'KVR\x1b[31m\x1b[2J-880X' "$out"
check "the C1 control is shown escaped" grep -qF 'KVR\xc2\x9b2J' "$out"

check "verify reads its password from standard input" \
  exits 0 $'Secret12\n' "$CLI" verify 10.77.0.21 $MAC admin -
check "a wrong password from standard input is refused" \
  exits 1 $'nope\n' "$CLI" verify 10.77.0.21 $MAC admin -
check "set-password reads CURRENT then NEW" \
  exits 0 $'Secret12\nNew12345\n' "$CLI" set-password 10.77.0.21 $MAC admin - -
check "the new password opens it" exits 0 '' "$CLI" verify 10.77.0.21 $MAC admin New12345
check "no line on standard input: nothing is sent" \
  exits 2 '' "$CLI" verify 10.77.0.21 $MAC admin -
echo "$((count - fail)) passed, $fail failed"
[ "$fail" -eq 0 ]
