# Shared by the run and test commands: packages, build.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev libqt6sql6-mysql libgl-dev qt6-translations-l10n
  mariadb-server mariadb-client libmariadb-dev openssl
  libsodium-dev libzint-dev libcups2-dev
  libgtest-dev libbenchmark-dev
  galera-4 rsync
  fonts-crosextra-carlito fonts-liberation fonts-dejavu-core poppler-utils zbar-tools
  cups cups-client
  adwaita-icon-theme
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# build DIR [TARGET]: the run and test commands share one build folder (tests configured
# in); the run command builds only the program.
build() {
  local dir=$1 target=${2:-}
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  # Paths relative to the checkout, so that two checkouts share the cache.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT}
  # Debug info would otherwise tie every object to its build folder and defeat the sharing.
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVO_TESTS=ON >/dev/null
  cmake --build "$dir" -j "$(nproc)" ${target:+--target "$target"}
}
