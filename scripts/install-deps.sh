#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the main job need.
# Idempotent and quiet: does nothing when every package is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libicu-dev libboost-dev libharfbuzz-dev libfreetype-dev libdeflate-dev zlib1g-dev libpng-dev
  libqpdf-dev qpdf libpoppler-cpp-dev libpoppler-private-dev poppler-utils poppler-data
  fonts-urw-base35 fonts-ipafont-gothic fonts-noto-cjk
  qt6-base-dev qt6-translations-l10n libgl-dev xvfb xauth
  libhpdf-dev libpodofo-dev libcairo2-dev
  locales file libxml2-utils lintian python3
  python3-xlrd libreoffice-calc libreoffice-writer
  nlohmann-json3-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# A locale with a decimal comma, used to prove that number output ignores the locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
