# Shared by scripts/run, scripts/test, scripts/bench and scripts/fuzz.
# Installs the Debian packages the build needs (only those missing) and builds.

ZAVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ZAVO_BUILD=${ZAVO_BUILD:-$ZAVO_ROOT/build/main}
# Extra cache settings for a build folder's first configure (scripts/test
# --sanitize sets its compiler flags here).
ZAVO_CMAKE_ARGS=(${ZAVO_CMAKE_ARGS[@]+"${ZAVO_CMAKE_ARGS[@]}"})

ZAVO_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  libcurl4-openssl-dev libsqlite3-dev libwebp-dev libturbojpeg0-dev libjpeg62-turbo-dev
  libpng-dev libssl-dev libicu-dev nlohmann-json3-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  openssl
)

zavo_log() { printf '==> %s\n' "$*" >&2; }

# zavo_install_packages PKG...: apt-get install of those not yet installed.
zavo_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  zavo_log "installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q >/dev/null || "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

zavo_install_deps() { zavo_install_packages "${ZAVO_PACKAGES[@]}"; }

# zavo_build [TARGET...]: configure once, then build with every core.
zavo_build() {
  # Warnings are errors in every build, so CI and a developer compile alike
  # and share the compiler cache.
  local werror=ON
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  if [ ! -f "$ZAVO_BUILD/build.ninja" ]; then
    cmake -S "$ZAVO_ROOT" -B "$ZAVO_BUILD" -G Ninja -DZAVO_WERROR=$werror ${ZAVO_CMAKE_ARGS[@]+"${ZAVO_CMAKE_ARGS[@]}"} >/dev/null
  else
    cmake "$ZAVO_BUILD" -DZAVO_WERROR=$werror ${ZAVO_CMAKE_ARGS[@]+"${ZAVO_CMAKE_ARGS[@]}"} >/dev/null
  fi
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$ZAVO_BUILD" --parallel "$(nproc)" "${targets[@]}"
}
