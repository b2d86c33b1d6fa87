#!/usr/bin/env bash
# The installed keyvanectl runs from the scratch root: it finds its language file in
# <root>/usr/share/keyvane/ (the shipped file chooses English; without it the names would be
# Chinese), keeps the user's files in the temporary home, and writes nothing under the root.
# usage: installed_program_test.sh ROOT
set -euo pipefail
root=$1
home=$(mktemp -d "${TMPDIR:-/tmp}/keyvane-home-XXXXXX")
trap 'rm -rf "$home"' EXIT

snapshot() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(snapshot)

status=0
output=$(cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin "$root/usr/bin/keyvanectl" --simulate info 2>&1) ||
  status=$?
echo "$output"

failures=0
[ "$status" -eq 0 ] || { echo "FAIL: keyvanectl --simulate info ended with $status"; failures=$((failures + 1)); }
grep -q '^ *1  Effect 1$' <<< "$output" ||
  { echo "FAIL: the effect names are not the shipped language file's English ones"; failures=$((failures + 1)); }
[ "$(snapshot)" = "$before" ] ||
  { echo "FAIL: the run changed the installed tree:"; diff <(echo "$before") <(snapshot) || true; failures=$((failures + 1)); }
[ -n "$(find "$home" -type f)" ] ||
  { echo "FAIL: the run kept nothing in the home folder"; failures=$((failures + 1)); }

exit $((failures != 0))
