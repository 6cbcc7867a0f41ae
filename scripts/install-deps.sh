#!/usr/bin/env bash
# Installs the Debian packages Quillmark needs, when they are missing.
#   scripts/install-deps.sh          what building and running need
#   scripts/install-deps.sh --test   also what the tests need
set -euo pipefail

packages=(build-essential cmake pkg-config dpkg-dev file libsdl2-dev libx11-dev libpng-dev zlib1g-dev
          console-setup-linux libtomlplusplus-dev libcli11-dev nlohmann-json3-dev
          libxlsxwriter-dev libutf8proc-dev libpugixml-dev libcsv-dev)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(googletest libgtest-dev libbenchmark-dev xvfb xdotool clang clang-format clang-tidy
             libclang-rt-14-dev desktop-file-utils man-db x11-apps x11-utils openbox xclip lintian
             appstream python3-jsonschema python3-openpyxl chromium poppler-utils shellcheck)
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
