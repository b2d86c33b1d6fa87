#!/usr/bin/env bash
# keyvanectl's bash completion knows what the program knows (its commands, both models' key names
# and the effect codes), and completes words as a user types them.
# usage: bash_completion_test.sh KEYVANECTL COMPLETION_FILE
set -euo pipefail
keyvanectl=$(realpath "$1") completion=$2

if [ ! -f /usr/share/bash-completion/bash_completion ]; then
  echo "FAIL: bash-completion is not installed (scripts/install-deps installs it)"
  exit 1
fi
home=$(mktemp -d "${TMPDIR:-/tmp}/keyvane-home-XXXXXX")
trap 'rm -rf "$home"' EXIT
tool() { (cd "$home" && HOME="$home" "$keyvanectl" "$@"); }

source /usr/share/bash-completion/bash_completion
source "$completion"
compopt() { :; }  # only valid inside a real completion

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
same_set() {  # name, expected (one per line), actual (one per line)
  local missing extra
  missing=$(comm -23 <(sort -u <<< "$2") <(sort -u <<< "$3"))
  extra=$(comm -13 <(sort -u <<< "$2") <(sort -u <<< "$3"))
  [ -z "$missing$extra" ] || fail "$1: missing [${missing//$'\n'/, }] unknown [${extra//$'\n'/, }]"
}

# What the program itself lists.
commands=$(tool --help | sed -n '/^commands$/,/^exit codes/p' | sed -n 's/^  \([a-z][a-z-]*\).*/\1/p')
keys=$(for model in a b; do tool --simulate=$model --json keys; done |
  sed -n 's/.*"key": "\(\([^"\\]\|\\.\)*\)".*/\1/p' | sed 's/\\\(.\)/\1/g')
effects=$(tool --simulate info | sed -n '/^effects$/,$p' | sed -n 's/^ *\([0-9][0-9]*\)  .*/\1/p')
[ -n "$commands" ] && [ -n "$keys" ] && [ -n "$effects" ] || fail "keyvanectl listed nothing to compare with"

same_set "commands" "$commands" "$(tr -s ' \n' '\n' <<< "$_keyvanectl_commands" | sed '/^$/d')"
same_set "key names" "$keys" "$(_keyvanectl_key_names)"
same_set "effect codes" "$effects" "$(tr ' ' '\n' <<< "$_keyvanectl_effect_codes")"

# Completes the line (the cursor at its end) and compares the offers, joined by '|'.
complete_line() {  # expected, line
  local expected=$1 line=$2
  COMP_LINE=$line
  COMP_POINT=${#line}
  # bash splits at blanks that are not escaped, and also at ':' and '=' (COMP_WORDBREAKS), keeping
  # those as words; an escaped blank stays in its word with its backslash.
  local words
  words=$(sed -e 's/\\ /\x01/g' -e 's/\([:=]\)/ \1 /g' <<< "$line")
  read -r -a COMP_WORDS <<< "$words"
  COMP_WORDS=("${COMP_WORDS[@]//$'\x01'/\\ }")
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _keyvanectl keyvanectl
  local actual
  actual=$(IFS='|'; echo "${COMPREPLY[*]}")
  [ "$actual" = "$expected" ] || fail "\"$line\": offered [$actual], expected [$expected]"
}

complete_line 'keys|key' 'keyvanectl ke'
complete_line '--simulate|--simulate=a|--simulate=b|--sim-state' 'keyvanectl --si'
complete_line 'a|b' 'keyvanectl --simulate='
complete_line 'zh' 'keyvanectl --lang z'
complete_line 'info' 'keyvanectl --sim-state keyboard.state --lang en in'
complete_line 'set' 'keyvanectl key '
complete_line 'Caps\ Lock' 'keyvanectl key set Ca'
complete_line 'Caps\ Lock' 'keyvanectl key set Caps\ L'
complete_line 'Num\ 7' 'keyvanectl --simulate key set --profile 2 Num\ 7'
complete_line 'macro:|macro-stop|media:' 'keyvanectl key set Esc m'
complete_line 'Pause|Page\ Up|Page\ Down' 'keyvanectl key set Esc key:Pa'
complete_line '+Backspace' 'keyvanectl macro add hello +Bac'
complete_line '18' 'keyvanectl lighting effect 18'
complete_line '1|10|11|12|13|14|15|16|17|18' 'keyvanectl lighting effect 1'
complete_line 'G|G1|G2|G3|G4|G5|G6|G7|G8|G9' 'keyvanectl lighting key G'
complete_line 'Fn' 'keyvanectl lighting key Fn'
complete_line 'keytables' 'keyvanectl sim dump k'
complete_line '' 'keyvanectl info '

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the completion"
  exit 1
fi
echo "completion agrees with keyvanectl"
