# Shared by the project's scripts: installing Debian packages that are missing, and the build.
# shellcheck shell=bash

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev
                libbenchmark-dev wavpack fonts-liberation2)
# The Windows build: Debian's cross compilers, GoogleTest's sources, Wine (64-bit) for the tests,
# and dpkg-dev to unpack WavPack's source package.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine wine64
                  dpkg-dev xvfb fonts-wine)

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "This needs root: $*" >&2
        echo "Run it as root, or install sudo." >&2
        exit 1
    fi
}

# Installs those of the named Debian packages that are not installed yet.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures the given build folder; further arguments go to CMake.
configure_into() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# Configures and builds everything into the given folder; further arguments go to CMake.
build_into() {
    configure_into "$@"
    cmake --build "$1" -j "$(nproc)"
}
