#!/usr/bin/env bash
# Installs the Debian packages Quillmark needs, when they are missing.
#   scripts/install-deps.sh          what building and running need
#   scripts/install-deps.sh --test   also what the tests need
#   scripts/install-deps.sh --windows  what the Windows build and its Wine
#                                      tests need (scripts/build-windows.sh)
set -euo pipefail

packages=(build-essential cmake pkg-config dpkg-dev file libsdl2-dev libx11-dev libpng-dev zlib1g-dev
          console-setup-linux libtomlplusplus-dev libcli11-dev nlohmann-json3-dev
          libxlsxwriter-dev libutf8proc-dev libpugixml-dev libcsv-dev)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(googletest libgtest-dev libbenchmark-dev xvfb xdotool clang clang-format clang-tidy
             libclang-rt-14-dev desktop-file-utils man-db x11-apps x11-utils openbox xclip lintian
             appstream python3-jsonschema python3-openpyxl chromium poppler-utils shellcheck)
fi
if [[ "${1:-}" == "--windows" ]]; then
  packages+=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev nsis cmark-gfm
             icoutils zip googletest wine64 xvfb xdotool x11-apps unzip)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
