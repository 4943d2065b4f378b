# Shared by scripts/run, scripts/test, scripts/bench and scripts/fuzz.
# Installs the Debian packages the build needs (only those missing) and builds.

ZAVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ZAVO_BUILD=${ZAVO_BUILD:-$ZAVO_ROOT/build/main}
# How many compile jobs and test processes run at once (every core by default;
# lower it when several builds share the machine).
ZAVO_JOBS=${ZAVO_JOBS:-$(nproc)}
# Extra cache settings for a build folder's first configure (scripts/test
# --sanitize sets its compiler flags here).
ZAVO_CMAKE_ARGS=(${ZAVO_CMAKE_ARGS[@]+"${ZAVO_CMAKE_ARGS[@]}"})

ZAVO_PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  libcurl4-openssl-dev libsqlite3-dev libwebp-dev libturbojpeg0-dev libjpeg62-turbo-dev
  libpng-dev libssl-dev libicu-dev nlohmann-json3-dev libsimdjson-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  openssl
)

zavo_log() { printf '==> %s\n' "$*" >&2; }

# The words to put before a program a script starts from its own process (in
# the foreground or with &, not from a subshell or a pipeline): the program
# ends (SIGTERM) when the script ends, however it ends, kill -9 included, so
# no sample server or app outlives the run or the test that started it. The
# kernel sends the signal once the program's parent is gone (setpriv
# --pdeathsig); the check after it ends a program whose script was gone before
# the signal was set. The program keeps its process id ($!) and its status.
if command -v setpriv >/dev/null 2>&1; then
  ZAVO_CHILD=(setpriv --pdeathsig TERM -- bash -c '[ "$PPID" = "$1" ] || exit 143; shift; exec "$@"' zavo-child "$BASHPID")
else
  ZAVO_CHILD=()
fi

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

# The compiler cache serves any checkout, wherever it is: paths inside the
# checkout reach the compiler relative to the build folder (base directory),
# the build folder's own path is left out, and the precompiled headers
# (rebuilt in every fresh build folder) are accepted by their contents rather
# than their times. Batches of files include them by their paths in the
# checkout (zavo_batches in cmake/Zavo.cmake), so no unit names the checkout's
# place except the two given it on purpose (NSBundle.cpp, BuildPaths.cpp).
zavo_ccache_settings() {
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ZAVO_ROOT}
  export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  local sloppy=pch_defines,time_macros,include_file_mtime,include_file_ctime
  case ",${CCACHE_SLOPPINESS:-}," in
    *,pch_defines,*) ;;
    *) export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}$sloppy ;;
  esac
}

# zavo_build_estimate [TARGET...]: before a build that has steps to do (the
# first in a build folder, or one after sources changed or other targets were
# built), says how many steps that is, of which kinds, and about how long they
# take when the compiler cache holds none of them. Ninja's dry run lists what
# is out of date, each step by its output.
zavo_build_estimate() {
  local plan summary cores_here cores
  # As many cores as jobs, of those the machine has.
  cores_here=$(nproc)
  cores=$((ZAVO_JOBS < cores_here ? ZAVO_JOBS : cores_here))
  # The manifest is read through an include: given as itself, a dry run would
  # stop at CMake's check of the globbed folders (always due), and zavo_build
  # has just configured anyway.
  plan=$(printf 'include build.ninja\n' | ninja -C "$ZAVO_BUILD" -f /dev/stdin -n "$@" 2>/dev/null) || return 0
  # Seconds of one core each kind of step takes with an empty compiler cache,
  # from a clean build's CPU time per step (docs/architecture.md, Build),
  # shared among the cores.
  summary=$(awk -v cores="$cores" '
    /^\[[0-9]+\/[0-9]+\] / {
      out = $NF
      if (out ~ /cmake_pch/) { cost = 5; small++ }
      else if (out ~ /^tests\/CMakeFiles\/app_tests\.dir\/.*\.o$/) { cost = 24; tests++ }
      else if (out ~ /^tests\/CMakeFiles\/[a-z]+_tests\.dir\/.*\.o$/) { cost = 13; tests++ }
      else if (out ~ /^app\/.*\.o$/) { cost = 4; app++ }
      else if (out ~ /^platform\/.*\.o$/) { cost = 7; platform++ }
      else if (out ~ /^tools\/sample-server\/.*\.o$/) { cost = 8; server++ }
      else if (out ~ /^bench\/.*\.o$/) { cost = 10; bench++ }
      else if (out ~ /\.o$/) { cost = 2; small++ }
      else { cost = 1; small++ }
      steps++
      total += cost
    }
    function kind(count, name) { if (count > 0) kinds = kinds (kinds == "" ? "" : ", ") count " " name }
    END {
      if (steps == 0) exit
      kind(app, app == 1 ? "app file" : "app files")
      kind(tests, tests == 1 ? "test batch" : "test batches")
      kind(platform, platform == 1 ? "platform batch" : "platform batches")
      kind(server, server == 1 ? "sample server batch" : "sample server batches")
      kind(bench, bench == 1 ? "benchmark batch" : "benchmark batches")
      kind(small, small == 1 ? "small step" : "small steps")
      minutes = int(total / cores / 60 + 0.5)
      printf "%d %s (%s), %s on %d idle %s", steps, (steps == 1 ? "step" : "steps"), kinds,
        (minutes < 1 ? "under a minute" : "about " minutes " min"), cores, (cores == 1 ? "core" : "cores")
    }' <<<"$plan")
  [ -n "$summary" ] || return 0
  # A machine already busy leaves the build fewer cores than it asks for.
  local busy="longer on a busy machine" load
  load=$(cut -d ' ' -f 1 /proc/loadavg 2>/dev/null) || load=0
  if [ "${load%.*}" -gt $((cores_here - cores)) ] 2>/dev/null; then
    busy="longer: this machine is busy, load $load on $cores_here cores"
  fi
  if [ -f "$ZAVO_BUILD/.ninja_log" ]; then
    zavo_log "building: $summary if the compiler cache holds none of them ($busy), seconds to minutes if it holds them"
  else
    zavo_log "first build here: $summary if the compiler cache is empty ($busy), a few minutes if it holds them"
  fi
}

# zavo_build [TARGET...]: configure once, then build with every core.
zavo_build() {
  # Warnings are errors in every build, so CI and a developer compile alike
  # and share the compiler cache.
  local werror=ON
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  zavo_ccache_settings
  if [ ! -f "$ZAVO_BUILD/build.ninja" ]; then
    cmake -S "$ZAVO_ROOT" -B "$ZAVO_BUILD" -G Ninja -DZAVO_WERROR=$werror ${ZAVO_CMAKE_ARGS[@]+"${ZAVO_CMAKE_ARGS[@]}"} >/dev/null
  else
    cmake "$ZAVO_BUILD" -DZAVO_WERROR=$werror ${ZAVO_CMAKE_ARGS[@]+"${ZAVO_CMAKE_ARGS[@]}"} >/dev/null
  fi
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  zavo_build_estimate "$@"
  cmake --build "$ZAVO_BUILD" --parallel "$ZAVO_JOBS" "${targets[@]}"
}
