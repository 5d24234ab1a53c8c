#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs to build, run and test Tambrel.
# Safe to run again: apt-get skips what is already installed. Extra packages
# (for example the fuzzing compiler) may be named as arguments. Then installs
# the embedded fonts from npm (pinned in resources/fonts/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source juce-tools lv2-dev
    nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
    libgl-dev libcurl4-gnutls-dev libgtk-3-dev libwebkit2gtk-4.0-dev
    libflac-dev libvorbis-dev libpng-dev libjpeg-dev zlib1g-dev
    xvfb xauth x11-utils imagemagick xdotool python3-xlib
    jackd2 jack-tools lilv-utils jalv desktop-file-utils python3-numpy python3-scipy sox
    librubberband-dev
    ardour lintian help2man
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# npm comes with some Node.js installations; otherwise Debian's.
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
else
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
        sudo_cmd=(sudo)
    fi

    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The fonts: reinstalled when the lock file changed since the last install.
fonts=resources/fonts
if ! cmp -s "$fonts/package-lock.json" "$fonts/node_modules/.tambrel-installed-lock" 2>/dev/null; then
    (cd "$fonts" && npm ci --ignore-scripts --no-audit --no-fund)
    cp "$fonts/package-lock.json" "$fonts/node_modules/.tambrel-installed-lock"
fi
