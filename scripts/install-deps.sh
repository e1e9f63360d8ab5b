#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs (with the virtual X server of the end-to-end test)
# and the Czech UTF-8 locale the tests use; does nothing when all are present.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config lld
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-serialport-dev qt6-webengine-dev libqt6opengl6-dev libgl1-mesa-dri qt6-svg-dev qt6-image-formats-plugins qt6-translations-l10n libzip-dev libxml2-dev zlib1g-dev libsodium-dev libpcre2-dev
    libemf2svg-dev libtiff-dev libtiff-tools libjpeg62-turbo-dev libpng-dev libgif-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
    libcpp-httplib-dev nlohmann-json3-dev mdbtools-dev gdal-bin libgeos-dev python3 locales
    libxml2-utils sqlite3 # the benchmarks' outside XML reader, the tests' look into work databases
    time # the benchmarks' peak of an outside program (/usr/bin/time)
    cgi-mapserver mapcache-cgi # the tests' map and tile servers only
    poppler-utils # the tests read printed text back from PDF files (pdftotext)
    unrtf # the tests' outside reader of written rich text only
    python3-openpyxl python3-pil # the tests' outside reader of workbooks
    fp-compiler # the tests' outside reader of 6-byte reals only
    proj-bin # the tests' outside scale factors of the Křovák projection only
    gpsd-clients socat # the tests' outside NMEA decoder and pseudo-terminal pairs only
    cups-daemon cups-client # the end-to-end test's private print queue only
    hershey-fonts-data xvfb xauth xdotool x11-utils
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, so that the tests see the program ignore the user's locale.
if ! locale -a 2>/dev/null | grep -qix 'cs_CZ.utf8'; then
    echo "Generating the cs_CZ.UTF-8 locale"
    grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'cs_CZ.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen
fi
