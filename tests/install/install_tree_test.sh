#!/usr/bin/env bash
# Installs the build into a scratch root (DESTDIR, prefix /usr) and checks the tree: lists every
# file that is missing, and checks the udev rule, the icon sizes and the permissions.
# usage: install_tree_test.sh CMAKE BUILD_DIR SOURCE_DIR ROOT WITH_GUI ICON_SIZE...
set -euo pipefail
cmake=$1 build=$2 source=$3 root=$4 with_gui=$5
shift 5
icon_sizes=("$@")

rm -rf "$root"
mkdir -p "$root"
if ! DESTDIR="$root" "$cmake" --install "$build" --prefix /usr > "$root/../install.log" 2>&1; then
  cat "$root/../install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi
usr=$root/usr

expected=(
  bin/keyvanectl
  share/keyvane/Skins/language.ini
  share/keyvane/Skins/UserDengColor_3.userd
  share/keyvane/Package/README
  lib/udev/rules.d/70-keyvane.rules
  share/applications/org.keyvane.Keyvane.desktop
  share/metainfo/org.keyvane.Keyvane.metainfo.xml
  share/icons/hicolor/scalable/apps/keyvane.svg
  share/man/man1/keyvane.1.gz
  share/man/man1/keyvanectl.1.gz
  share/bash-completion/completions/keyvanectl
  share/doc/keyvane/copyright
  share/doc/keyvane/changelog.gz
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/keyvane.png")
done
if [ "$with_gui" = ON ]; then
  # The window needs the generated skin's ini files beside its images.
  expected+=(bin/keyvane share/keyvane/Skins/Main.ini share/keyvane/Skins/Composite.ini
             share/keyvane/Skins/Profile.ini share/keyvane/Skins/UpdateDlg.ini)
fi
# Whatever the build has beside its programs in Skins (the generated skin included) and the help
# pages are shipped whole.
while IFS= read -r -d '' file; do
  expected+=("share/keyvane/Skins/${file#"$build/bin/Skins/"}")
done < <(find "$build/bin/Skins" -type f -print0 2>/dev/null)
while IFS= read -r -d '' file; do
  expected+=("share/keyvane/Help/${file#"$source/resources/Help/"}")
done < <(find "$source/resources/Help" -type f -print0 2>/dev/null)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for file in "${expected[@]}"; do
  [ -f "$usr/$file" ] || fail "missing /usr/$file"
done

[ -x "$usr/bin/keyvanectl" ] || fail "/usr/bin/keyvanectl is not executable"
if [ -f "$usr/lib/udev/rules.d/70-keyvane.rules" ]; then
  cmp -s "$source/resources/70-keyvane.rules" "$usr/lib/udev/rules.d/70-keyvane.rules" ||
    fail "the installed udev rule differs from resources/70-keyvane.rules"
fi

# A PNG's width and height are the big-endian numbers at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
for size in "${icon_sizes[@]}"; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/keyvane.png
  if [ -f "$png" ] && [ "$(png_size "$png")" != "${size}x${size}" ]; then
    fail "$png is $(png_size "$png"), not ${size}x${size}"
  fi
done

# Nobody but root may change what is installed.
while IFS= read -r -d '' path; do
  fail "${path#"$root"} is writable by group or others"
done < <(find "$root" -perm /022 ! -type l -print0)

if [ "$failures" -ne 0 ]; then
  echo "$failures problem(s) in the install tree under $root"
  exit 1
fi
echo "install tree complete: ${#expected[@]} files checked"
