#!/usr/bin/env bash
# The installed keyvanectl runs from the scratch root: it finds its language file in
# <root>/usr/share/keyvane/ (the shipped file chooses English; without it the names would be
# Chinese), keeps the user's files in the temporary home (a key colour changes the user's copy of
# the shipped colour template), and writes nothing under the root.
# usage: installed_program_test.sh ROOT
set -euo pipefail
root=$(realpath "$1")
home=$(mktemp -d "${TMPDIR:-/tmp}/keyvane-home-XXXXXX")
trap 'rm -rf "$home"' EXIT

snapshot() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(snapshot)

run() {
  (cd "$home" && env -i HOME="$home" PATH=/usr/bin:/bin "$root/usr/bin/keyvanectl" --sim-state "$home/keyboard.state" "$@" 2>&1)
}

failures=0
status=0
output=$(run info) || status=$?
echo "$output"
[ "$status" -eq 0 ] || { echo "FAIL: keyvanectl --simulate info ended with $status"; failures=$((failures + 1)); }
for change in "lighting effect 20" "lighting key W ff0000"; do
  # shellcheck disable=SC2086 # the words of the command
  run $change || { echo "FAIL: keyvanectl $change ended with $?"; failures=$((failures + 1)); }
done
# The English names: the installed skin's section "Mode1" when it has one, else the built-in ones.
english=$(sed -n '/^\[Mode1\]/,/^\[/{s/^1=//p}' "$root/usr/share/keyvane/Skins/Main.ini" 2>/dev/null | tr -d '\r' | head -n 1)
grep -q "^ *1  ${english:-Effect 1}\$" <<< "$output" ||
  { echo "FAIL: the effect names are not the shipped language file's English ones"; failures=$((failures + 1)); }
[ "$(snapshot)" = "$before" ] ||
  { echo "FAIL: the run changed the installed tree:"; diff <(echo "$before") <(snapshot) || true; failures=$((failures + 1)); }
[ -n "$(find "$home/.config/keyvane/Skins" -name 'UserDengColor_*' 2> /dev/null)" ] ||
  { echo "FAIL: the key colour did not go to the user's copy in ~/.config/keyvane/Skins/"; failures=$((failures + 1)); }

exit $((failures != 0))
