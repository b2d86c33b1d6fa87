#!/usr/bin/env bash
# The installed desktop entry and AppStream metadata pass their validators, and the metadata names
# the installed desktop entry and icon.
# usage: desktop_files_test.sh ROOT
set -euo pipefail
usr=$1/usr
desktop=$usr/share/applications/org.keyvane.Keyvane.desktop
metainfo=$usr/share/metainfo/org.keyvane.Keyvane.metainfo.xml

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" > /dev/null; then
    echo "FAIL: $tool is not installed (scripts/install-deps installs it)"
    exit 1
  fi
done

failures=0
desktop-file-validate "$desktop" || { echo "FAIL: desktop-file-validate $desktop"; failures=$((failures + 1)); }
appstreamcli validate --no-net --explain "$metainfo" || { echo "FAIL: appstreamcli validate $metainfo"; failures=$((failures + 1)); }

launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$usr/share/applications/$launchable" ] ||
  { echo "FAIL: the metadata launches \"$launchable\", which is not installed"; failures=$((failures + 1)); }
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  { echo "FAIL: the desktop entry's icon \"$icon\" is not installed"; failures=$((failures + 1)); }

exit $((failures != 0))
