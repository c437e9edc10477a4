#!/usr/bin/env bash
# Shared by scripts/run and scripts/test: the Debian packages the build needs,
# installed when missing.
KO_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-connectivity-dev qt6-qpa-plugins qt6-translations-l10n qcoro-qt6-dev libgl-dev libxcb1-dev
  libssl-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  xvfb xauth openbox xdotool x11-utils fonts-dejavu-core fonts-noto-cjk fonts-material-design-icons-iconfont
)

ko_ensure_packages() {
  local missing=()
  local p
  for p in "${KO_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root: apt-get update && $line"
    exit 1
  fi
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
}

ko_jobs() {
  nproc 2>/dev/null || echo 2
}

ko_launcher_args() {
  if command -v ccache >/dev/null 2>&1; then
    echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
  fi
}
