#!/usr/bin/env bash
# Registers an installation of Dropverter in the machine-wide hive of its prefix: writes
# "AppID" / "AppPath" (the installation folder with the converters) and "AppID" /
# "MinorVersion" (the version text of the about box).
#
#   scripts/register.sh PREFIX [INSTALL_FOLDER] [MINOR_VERSION] [DROPVERTER_REG]
#
# INSTALL_FOLDER is relative to PREFIX (default lib/dropverter, or the multiarch libdir when
# that holds the converters); DROPVERTER_REG defaults to PREFIX/bin/dropverter-reg. When
# DESTDIR is set (staged installs), the hive is written below it and names the final paths.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 PREFIX [INSTALL_FOLDER] [MINOR_VERSION] [DROPVERTER_REG]" >&2
  exit 2
fi
prefix=${1%/}
folder=${2:-}
version=${3:-R1.1.0}
regtool=${4:-${DESTDIR:-}$prefix/bin/dropverter-reg}

if [ -z "$folder" ]; then
  folder=lib/dropverter
  for candidate in "${DESTDIR:-}$prefix"/lib*/dropverter "${DESTDIR:-}$prefix"/lib/*/dropverter; do
    if [ -e "$candidate/Outdoc.exe" ]; then
      folder=${candidate#"${DESTDIR:-}$prefix/"}
      break
    fi
  done
fi
case $folder in
  /*) app_path=$folder ;;
  *) app_path=$prefix/$folder ;;
esac
app_path=${app_path%/}/

if [ ! -x "$regtool" ]; then
  echo "register: $regtool is not an executable dropverter-reg" >&2
  exit 1
fi

hive=${DESTDIR:-}$prefix/etc/tessaline/machine.hive
mkdir -p "$(dirname "$hive")"
key='HKLM\Software\Tessaline\TextorraDD\3.0\AppID'
DROPVERTER_MACHINE_HIVE=$hive "$regtool" add "$key" AppPath REG_SZ "$app_path" >/dev/null
DROPVERTER_MACHINE_HIVE=$hive "$regtool" add "$key" MinorVersion REG_SZ "$version" >/dev/null
echo "Registered $app_path ($version) in $hive"
