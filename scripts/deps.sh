#!/usr/bin/env bash
# Installs, with apt-get, every Debian package the build, the demo and the
# tests need. Packages already present are left alone.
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
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
