#!/usr/bin/env bash
# Makes the Debian package from the build (cpack -G DEB, as scripts/package.sh
# does) into a temporary folder and checks it: the files a player and the
# plug-in hosts need where Debian puts them, dependencies found by
# dpkg-shlibdeps, tools that still run once stripped, and no error from lintian.
#   package_contents.sh BUILD_DIR
set -euo pipefail
build="$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; echo "FAILED: cpack"; exit 1; }
debs=("$work"/tambrel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$work"; echo "FAILED: no tambrel_VERSION_ARCH.deb"; exit 1; }
deb="${debs[0]}"
echo "package: $(basename "$deb")"

failures=0
expect() {
    if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

dpkg-deb -c "$deb" | awk '{ path = $6; if ($7 == "->") path = path " -> " $8; print path }' >"$work/contents.txt"
for path in ./usr/bin/Tambrel "./usr/bin/tambrel -> Tambrel" ./usr/bin/tambrel-render ./usr/bin/tambrel-capture \
            ./usr/lib/lv2/Tambrel.lv2/manifest.ttl ./usr/lib/lv2/Tambrel.lv2/dsp.ttl ./usr/lib/lv2/Tambrel.lv2/libTambrel.so \
            "./usr/lib/vst3/Tambrel.vst3/Contents/$(uname -m)-linux/Tambrel.so" \
            ./usr/share/applications/tambrel.desktop \
            ./usr/share/icons/hicolor/48x48/apps/tambrel.png ./usr/share/icons/hicolor/128x128/apps/tambrel.png \
            ./usr/share/icons/hicolor/256x256/apps/tambrel.png \
            ./usr/share/man/man1/Tambrel.1.gz "./usr/share/man/man1/tambrel.1.gz -> Tambrel.1.gz" \
            ./usr/share/man/man1/tambrel-render.1.gz ./usr/share/man/man1/tambrel-capture.1.gz \
            ./usr/share/doc/tambrel/copyright ./usr/share/doc/tambrel/changelog.gz ./usr/share/doc/tambrel/FONT-LICENSES.txt; do
    expect "holds $path" "grep -qxF -- '$path' '$work/contents.txt'"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 librubberband2 libfreetype6; do
    expect "depends on $library (found by dpkg-shlibdeps)" "[[ '$depends' == *'$library '* ]]"
done

dpkg-deb -x "$deb" "$work/root"
expect "the menu entry starts /usr/bin/Tambrel" "grep -qx 'Exec=\"/usr/bin/Tambrel\"' '$work/root/usr/share/applications/tambrel.desktop'"
version=$(dpkg-deb -f "$deb" Version)
for tool in tambrel-render tambrel-capture; do
    expect "$tool runs once stripped and says version $version" "[ \"\$('$work/root/usr/bin/$tool' --version)\" = '$tool $version' ]"
done
expect "the manual page of tambrel-render documents its options" "zcat '$work/root/usr/share/man/man1/tambrel-render.1.gz' | grep -c -F 'list\\-params' >/dev/null"

if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
    sed 's/^/lintian: /' "$work/lintian.txt"
    expect "lintian reports no error" "! grep -q '^E: ' '$work/lintian.txt'"
else
    echo "FAILED: lintian is not installed (scripts/setup.sh installs it)"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { cat "$work/cpack.log"; exit 1; }
