# Shared by scripts/test and scripts/demo: installs what the build needs and builds.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
PACKAGES=(g++ cmake ninja-build qt6-base-dev libxcb1-dev libqt6sql6-sqlite libsqlite3-dev libgtest-dev libgmock-dev fonts-dejavu-core
          qt6-translations-l10n)

install_missing_packages() {
    local missing=()
    for pkg in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# How many jobs the build and the test run may take at once: JOBS, or one
# per core.
JOBS="${JOBS:-$(nproc)}"

# configure [CMAKE-OPTION...]: the options replace the default build type
# when the build folder is first configured.
configure() {
    local generator=()
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    local options=("$@")
    [ ${#options[@]} -gt 0 ] || options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" "${generator[@]}" "${options[@]}"
    fi
}

# build [TARGET...]: the named targets with what they need, or everything.
build() {
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --build "$BUILD_DIR" --parallel "$JOBS" "${targets[@]}"
}

# configure_and_build [CMAKE-OPTION...]: configures, then builds everything.
configure_and_build() {
    configure "$@"
    build
}

# Runs every test of the build folder and says how long the pass took.
run_tests() {
    local start=$SECONDS status=0
    (cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$JOBS" --timeout 300) || status=$?
    echo "Test pass of $(basename "$BUILD_DIR"): $((SECONDS - start)) s"
    return $status
}
