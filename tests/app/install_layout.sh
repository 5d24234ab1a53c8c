#!/usr/bin/env bash
# Installs the build into a temporary prefix (with a space in its path, as a
# home folder may have) and checks the layout a Linux desktop and the plug-in
# hosts expect: the app and its link in bin/, the command-line tools beside
# it, a valid menu entry that starts the installed app, its icon at 48, 128
# and 256 px, the fonts' licence, and the LV2 and VST3 bundles where hosts
# search (the LV2 one found by lv2info).
#   install_layout.sh CMAKE BUILD_DIR
set -euo pipefail
# (grep -q would end a pipe early; its writer's broken pipe would fail it.)
cmake="$1"
build="$2"

prefix_parent=$(mktemp -d)
trap 'rm -rf "$prefix_parent"' EXIT
prefix="$prefix_parent/Tambrel Test"
"$cmake" --install "$build" --prefix "$prefix" >"$prefix_parent/install.log"

failures=0
expect() {
    if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

expect "bin/Tambrel is the app" "[ -x \"$prefix/bin/Tambrel\" ] && [ ! -L \"$prefix/bin/Tambrel\" ]"
expect "bin/tambrel starts it too" "[ \"\$(readlink -f \"$prefix/bin/tambrel\")\" = \"\$(readlink -f \"$prefix/bin/Tambrel\")\" ]"
expect "the app finds every library it needs" "! ldd \"$prefix/bin/Tambrel\" | grep 'not found'"
for tool in tambrel-render tambrel-capture; do
    expect "bin/$tool runs" "\"$prefix/bin/$tool\" --help >/dev/null"
done

entry="$prefix/share/applications/tambrel.desktop"
expect "a menu entry that desktop-file-validate accepts" "desktop-file-validate \"$entry\""
# Exec="PATH": the quoted full path of the installed app.
exec_path=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")
expect "the menu entry starts the installed app ($exec_path)" "[ \"$exec_path\" = \"$prefix/bin/Tambrel\" ]"
expect "the menu entry names the icon tambrel" "grep -qx 'Icon=tambrel' \"$entry\""
for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tambrel.png"
    expect "the icon at $size px" "[ \"\$(identify -format '%m %wx%h' \"$icon\" 2>/dev/null)\" = 'PNG ${size}x${size}' ]"
done
expect "the fonts' licence" "grep -q 'SIL Open Font License' \"$prefix/share/doc/tambrel/FONT-LICENSES.txt\""

lv2="$prefix/lib/lv2/Tambrel.lv2"
expect "the LV2 bundle with its licence" "[ -f \"$lv2/manifest.ttl\" ] && [ -f \"$lv2/libTambrel.so\" ] && [ -f \"$lv2/FONT-LICENSES.txt\" ]"
expect "lv2info finds the installed plug-in" "LV2_PATH=\"$prefix/lib/lv2\" lv2info https://tambrel.audio/plugins/tambrel 2>/dev/null | grep 'Name: *Tambrel' >/dev/null"
vst3="$prefix/lib/vst3/Tambrel.vst3/Contents"
expect "the VST3 bundle exports its factory, with its licence" \
    "nm -D --defined-only \"$vst3/$(uname -m)-linux/Tambrel.so\" | grep ' GetPluginFactory\$' >/dev/null && [ -f \"$vst3/Resources/FONT-LICENSES.txt\" ]"

[ "$failures" -eq 0 ] || { cat "$prefix_parent/install.log"; exit 1; }
