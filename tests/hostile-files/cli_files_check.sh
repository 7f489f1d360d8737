#!/usr/bin/env bash
# skarvel-cli setup with files someone else prepared (quiet.json: no recorder answers): the
# report is written in every outcome and only through a fresh file of its own; a plan that is
# a FIFO is refused at once; a broken plan's error never quotes its text.
set -u
CLI="$1"
fail=0
dir=$(mktemp -d)
chmod 755 "$dir"
trap 'rm -rf "$dir"' EXIT
out="$dir/out"
export SITE_ADMIN_PASSWORD=Site2024x
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; tail -20 "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
field() { python3 -c "import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))" "$@"; }
plan="$dir/plan.json"
printf '{"recorders": {"all": true}, "admin_password": {"env": "SITE_ADMIN_PASSWORD"}}\n' >"$plan"

# No recorder answers: the run still ends with its report, replacing an older one that said 0.
printf '{"exit_status": 0, "recorders": []}\n' >"$dir/report.json"
check "nobody answers: exit 1" 1 "$(timeout 60 "$CLI" setup "$plan" --report "$dir/report.json" >"$out" 2>&1; echo $?)"
check "the old report is gone" "1|no recorder the plan names answered the search" \
  "$(field "$dir/report.json" exit_status)|$(field "$dir/report.json" error)"
check "the report is the owner's alone" 600 "$(stat -c %a "$dir/report.json")"

# <report>.tmp planted by another user (world-writable), and one that is a FIFO.
printf 'planted\n' >"$dir/r1.json.tmp"
chmod 666 "$dir/r1.json.tmp"
chown nobody "$dir/r1.json.tmp" 2>/dev/null
mkfifo -m 666 "$dir/r2.json.tmp"
check "planted .tmp: the run ends" 1 "$(timeout 60 "$CLI" setup "$plan" --report "$dir/r1.json" >"$out" 2>&1; echo $?)"
check "planted FIFO .tmp: the run ends" 1 "$(timeout 60 "$CLI" setup "$plan" --report "$dir/r2.json" >"$out" 2>&1; echo $?)"
check "reports written, 0600, the planted files untouched" "600 600 planted p" \
  "$(stat -c %a "$dir/r1.json" "$dir/r2.json" | paste -sd' ') $(cat "$dir/r1.json.tmp") $(stat -c %A "$dir/r2.json.tmp" | cut -c1)"

# Two runs writing one report: both end, the report is one whole run's, no temporary is left.
timeout 60 "$CLI" setup "$plan" --report "$dir/both.json" >"$out" 2>&1 &
first=$!
timeout 60 "$CLI" setup "$plan" --report "$dir/both.json" >"$out.2" 2>&1
second=$?
wait $first
first=$?
check "two runs, one report: both end" "1 1" "$first $second"
check "one whole report" 1 "$(field "$dir/both.json" exit_status)"
check "no temporary left" "" "$(ls "$dir" | grep '^both\.json\.')"

# A plan that is a FIFO: refused at once, not waited on for a writer.
mkfifo "$dir/plan.fifo"
check "FIFO plan refused" 2 "$(timeout 10 "$CLI" setup "$dir/plan.fifo" >"$out" 2>&1; echo $?)"
check "said why" 1 "$(grep -c 'cannot be read as a plain file' "$out")"

# A syntax error right after a written password: line and column, never the password.
printf '{"recorders": {"all": true},\n "admin_password": "Tr0ub4dor9"x}\n' >"$dir/broken.json"
chmod 600 "$dir/broken.json"
check "broken plan refused" 2 "$(timeout 10 "$CLI" setup "$dir/broken.json" --report "$dir/broken-report.json" >"$out" 2>&1; echo $?)"
check "where, by line" 1 "$(grep -c 'not valid JSON at line 2, column' "$out")"
check "the password is not quoted" 0 "$(cat "$out" "$dir/broken-report.json" | grep -c Tr0ub4dor9)"
echo "$fail failed"
[ "$fail" -eq 0 ]
