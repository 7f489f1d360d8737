#!/usr/bin/env bash
# skarvel-cli timezone, disks and format against the simulator (drives.json), inside the
# namespaces scripts/netns made; each step checks the simulator's state as well.
set -u
CLI="$1"
fail=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
state() { python3 -c "import json,sys; s=json.load(open('$SKARVEL_SIM_STATE')); \
r=[r for r in s['recorders'] if r['id']==sys.argv[1]][0]; print(eval(sys.argv[2]))" "$@"; }
check() { # check DESCRIPTION WANT GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', wanted '$2'"; cat "$out"; fail=$((fail + 1))
  else echo "ok   $1"; fi
}
run() { "$@" >"$out" 2>&1; echo $?; }

check "timezone lists, current marked" 0 "$(run "$CLI" timezone 10.77.0.30 00:1b:fe:88:00:30 admin Secret12)"
check "zone 21 marked" 1 "$(grep -c '^\*  21  ' "$out")"
check "timezone --set" 0 "$(run "$CLI" timezone 10.77.0.30 00:1b:fe:88:00:30 admin Secret12 --port 80 --set 7)"
check "zone written" 7 "$(state two "r['timezone']")"
check "zone refused" 1 "$(run "$CLI" timezone 10.77.0.30 x admin Secret12 --port 80 --set 999)"
check "wrong password" 2 "$(run "$CLI" timezone 10.77.0.30 x admin nope --port 80)"
# A redirect or a list without a zone is no zone list.
for r in 10.77.0.34 10.77.0.35; do
  check "$r: no zone list" 2 "$(run "$CLI" timezone $r x admin Secret12 --port 80)"
  check "$r: said" 1 "$(grep -c 'zone list' "$out")"
done
check "--set wants a number" 2 "$(run "$CLI" timezone 10.77.0.30 x admin Secret12 --port 80 --set seven)"
check "zone unchanged" 7 "$(state two "r['timezone']")"

check "disks" 0 "$(run "$CLI" disks 10.77.0.31 00:1b:fe:88:00:31 admin Secret12 --port 80)"
check "HDD2 mounted, HDD1 not" "HDD1  mounted no |HDD2  mounted yes" \
  "$(cut -c1-17 "$out" | head -2 | paste -sd'|')"

# Replies not read are told, and not shown as an empty bay or an unused drive.
check "disks unanswered" 2 "$(run "$CLI" disks 10.77.0.36 x admin Secret12 --port 80)"
check "bays and match not read" "HDD1  not read|HDD2  not read|data match unknown" "$(grep -v '^skarvel-cli' "$out" | paste -sd'|')"
check "data match unanswered" 2 "$(run "$CLI" disks 10.77.0.37 x admin Secret12 --port 80)"
check "bays read, match unknown" "HDD1  mounted yes |data match unknown" "$(grep -v '^skarvel-cli' "$out" | sed -n '1p;3p' | cut -c1-18 | paste -sd'|')"
check "format of unread bays refused" 2 "$(run "$CLI" format 10.77.0.36 x admin Secret12 --port 80 --yes)"
check "nothing started" 0 "$(state mute "r['disks'][0].get('format_count', 0) + r['disks'][1].get('format_count', 0)")"

check "format asks first" 1 "$(echo no | run "$CLI" format 10.77.0.31 x admin Secret12 --port 80)"
check "nothing formatted" 0 "$(state one "r['disks'][1]['format_count']")"
check "RAID needs two drives" 1 "$(run "$CLI" format 10.77.0.31 x admin Secret12 --port 80 --raid 1 --yes)"
check "format one bay" 0 "$(run "$CLI" format 10.77.0.31 x admin Secret12 --port 80 --yes)"
check "plain progress lines end at 100" "HDD2 100%" "$(grep '%' "$out" | tail -1)"
check "bay 1 formatted" "1 100" "$(state one "r['disks'][1]['format_count'], r['format']['progress']" | tr -d '(),')"
check "one drive gets the format page's file system" 3 "$(state one "r['format']['fs']")"
# On a terminal the bar is redrawn in place.
check "RAID 1 on a terminal" 0 "$(script -qec "$CLI format 10.77.0.30 x admin Secret12 --port 80 --raid 1 --yes" /dev/null >"$out" 2>&1; echo $?)"
check "bar drawn" 1 "$(grep -c 'RAID  \[##############################\] 100%' "$out")"
check "raid 1 set" 1 "$(state two "r['raid']")"
check "stalled poll fails" 1 "$(run "$CLI" format 10.77.0.33 x admin Secret12 --port 80 --yes)"
# The stalled polls are asked again; the drive then still reads busy: the recorder goes on.
check "failure said" "Failed to format HDD! 10.77.0.33 still reports its drives busy: it goes on formatting; run format again to follow it." "$(tail -1 "$out")"
# One format command went out; none was repeated.
check "no second format" 1 "$(state stall "r['format']['started']")"
echo "$fail failed"
[ "$fail" -eq 0 ]
