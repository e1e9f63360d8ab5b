#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs; does nothing when all are present.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-image-formats-plugins libzip-dev zlib1g-dev libsodium-dev libpcre2-dev
    libsqlite3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev gdal-bin
    hershey-fonts-data
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
