#!/usr/bin/env bash
# ansible-doc renders every module of the collection and ansible-lint (offline, production
# profile) has nothing to say about the collection, its role and its examples.
set -u
COLLECTION="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/collections/ansible_collections/skarvel" "$dir/home"
cp -r "$COLLECTION" "$dir/collections/ansible_collections/skarvel/nvr"
export HOME="$dir/home" ANSIBLE_COLLECTIONS_PATH="$dir/collections" ANSIBLE_LOCAL_TEMP="$dir/tmp"
export ANSIBLE_NOCOLOR=1 NO_COLOR=1
fail=0
for module in skarvel_setup skarvel_discover; do
  if ansible-doc -t module "skarvel.nvr.$module" >"$dir/doc" 2>&1 && grep -q "OPTIONS" "$dir/doc"; then
    echo "ok   ansible-doc $module"
  else
    echo "FAIL ansible-doc $module"; cat "$dir/doc"; fail=$((fail + 1))
  fi
done
if ansible-doc -t role -l skarvel.nvr 2>&1 | grep -q skarvel_site; then
  echo "ok   ansible-doc lists the role"
else
  echo "FAIL ansible-doc does not list the role"; fail=$((fail + 1))
fi
# The linter reads the collection where the engine would find it, as an installed copy.
if (cd "$dir/collections/ansible_collections/skarvel/nvr" &&
    ansible-lint --offline --profile production roles examples plugins galaxy.yml meta >"$dir/lint" 2>&1); then
  echo "ok   ansible-lint"
else
  echo "FAIL ansible-lint"; cat "$dir/lint"; fail=$((fail + 1))
fi
echo "$fail failed"
[ "$fail" -eq 0 ]
