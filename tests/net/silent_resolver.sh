#!/usr/bin/env bash
# Runs CMD in a private network and mount namespace whose name resolver never answers: only
# loopback exists, /etc/resolv.conf names 127.0.0.1 (where the test swallows the queries) and
# /etc/hosts knows nothing but localhost. Exits 77 (skip) when no such namespace can be made.
#   tests/net/silent_resolver.sh CMD [ARG...]
set -euo pipefail
if ! unshare -rnm true 2>/dev/null; then
  echo "silent_resolver: no private namespace here; skipped" >&2
  exit 77
fi
exec unshare -rnm -- bash -c '
  set -euo pipefail
  ip link set lo up
  dir=$(mktemp -d)
  printf "nameserver 127.0.0.1\noptions timeout:5 attempts:1\n" > "$dir/resolv.conf"
  printf "hosts: files dns\n" > "$dir/nsswitch.conf"
  printf "127.0.0.1 localhost\n" > "$dir/hosts"
  for f in resolv.conf nsswitch.conf hosts; do mount --bind "$dir/$f" "/etc/$f"; done
  rm -rf "$dir" # the mounts keep the files
  export SKARVEL_SILENT_RESOLVER=1
  exec "$@"
' silent_resolver "$@"
