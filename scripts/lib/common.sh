# Shared by scripts/play and scripts/test: install what is missing, configure, build.
set -euo pipefail

BRIMBLE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian packages the build and the program need, and those of the programs the scripts run (curl
# seeds the returning player; clang and its fuzzer runtime build the fuzz targets, which
# scripts/test checks on every machine, as it checks the sources' layout with clang-format;
# scripts/lib/packages_test.sh checks that none is missing).
BRIMBLE_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache git
  clang libclang-rt-dev
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimdjson-dev libssl-dev libsqlite3-dev libcurl4-openssl-dev curl
  libcpp-httplib-dev nlohmann-json3-dev
  # The device's own fonts, for the texts the game's fonts cannot draw: Droid's fallback draws
  # Japanese and Chinese but next to none of the Korean syllables, which Nanum's draw.
  fonts-dejavu-core fonts-droid-fallback fonts-nanum
  libpng-dev
  libpugixml-dev libfreetype-dev libicu-dev
  libcairo2-dev libpango1.0-dev libsdl2-dev libjpeg62-turbo-dev xvfb xauth python3
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libpcre2-dev
  libsecret-1-dev
)

# One query for the whole list: asking the package database once per package cost most of a
# second of every start.
brimble_missing_packages() {
  local installed=() p
  declare -A have=()
  mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${BRIMBLE_PACKAGES[@]}" 2>/dev/null |
    sed -n 's/^\([^ ]*\) install ok installed$/\1/p')
  for p in "${installed[@]}"; do have[$p]=1; done
  local missing=()
  for p in "${BRIMBLE_PACKAGES[@]}"; do
    [ -n "${have[$p]:-}" ] || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

brimble_install_packages() {
  local missing
  missing="$(brimble_missing_packages)"
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}

# Parallel jobs for builds and test runs; BRIMBLE_JOBS narrows it on a shared machine.
brimble_jobs() { echo "${BRIMBLE_JOBS:-$(nproc)}"; }

# The C++ sources as the house's .clang-format lays them out. The Debian package pins the version:
# another clang-format lays some lines out otherwise. Prints the files that differ, with the way to
# mend them, and fails.
brimble_check_format() {
  local unformatted
  unformatted="$(cd "$BRIMBLE_ROOT" && find src devserver tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 -n 50 -P "$(brimble_jobs)" clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)"
  [ -z "$unformatted" ] && return 0
  echo "scripts/test: these sources are not laid out as .clang-format says (clang-format -i FILE mends one):" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  return 1
}

# The compiler cache keys its entries by paths under the checkout, so that another checkout of the
# same sources (CI's fresh clone beside a developer's) finds what this one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$BRIMBLE_ROOT}"
# The test, fuzz and default builds together pass the cache's stock 5 GB, which would evict one
# build's objects while the next compiles.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

# brimble_build <build-dir> <cmake options...>: configures once, then builds incrementally.
brimble_build() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$BRIMBLE_ROOT" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" --parallel "$(brimble_jobs)"
}

# The fuzz targets' names, from fuzz/CMakeLists.txt.
brimble_fuzz_targets() {
  sed -n 's/^brimble_fuzz(\([a-z_0-9]*\).*/\1/p' "$BRIMBLE_ROOT/fuzz/CMakeLists.txt"
}

# Whether clang can build a libFuzzer program here (clang and its fuzzer runtime installed).
brimble_have_libfuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe="$(mktemp -d)"
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
  clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
  local found=$?
  rm -rf "$probe"
  return $found
}

# brimble_build_fuzz <build-dir> [targets...]: the fuzz targets built with clang and libFuzzer.
brimble_build_fuzz() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$BRIMBLE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DBRIMBLE_FUZZ=ON -DBRIMBLE_TESTS=OFF
  fi
  if [ $# -gt 0 ]; then
    cmake --build "$dir" --parallel "$(brimble_jobs)" --target "$@"
  else
    cmake --build "$dir" --parallel "$(brimble_jobs)"
  fi
}
