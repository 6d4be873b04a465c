#!/usr/bin/env bash
# Installs, with apt-get, every Debian package the build, the demo and the
# tests need, and generates the locales the tests run under. Packages and
# locales already present are left alone.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libcurl4-openssl-dev libcjson-dev libmxml-dev gsoap libgsoap-dev libssl-dev
  g++-multilib libgtest-dev libgmock-dev
  curl lighttpd
  clang libclang-rt-14-dev lld
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  gir1.2-gst-rtsp-server-1.0 python3-gi gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly nginx-light libnginx-mod-rtmp
  coturn
  libasound2-dev
  libx11-dev libxext-dev xvfb
  locales
)
# The tests read and write the protocols' numbers and words under a comma
# locale and a Turkish one as an application that takes its user's locale.
locales=(de_DE.UTF-8 fr_FR.UTF-8 ru_RU.UTF-8 tr_TR.UTF-8)
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# locale -a names them in its own spelling ("de_DE.utf8"). Each one missing
# is switched on in /etc/locale.gen, which locale-gen builds from, so that a
# later run of locale-gen keeps it.
generate=()
for l in "${locales[@]}"; do
  spelled="${l%.UTF-8}.utf8"
  locale -a 2>/dev/null | grep -qix "$spelled" || generate+=("$l")
done
if [ ${#generate[@]} -gt 0 ]; then
  for l in "${generate[@]}"; do
    if grep -q "^# *$l UTF-8" /etc/locale.gen; then
      $sudo_cmd sed -i "s/^# *$l UTF-8/$l UTF-8/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" | $sudo_cmd tee -a /etc/locale.gen > /dev/null
    fi
  done
  $sudo_cmd locale-gen
fi
