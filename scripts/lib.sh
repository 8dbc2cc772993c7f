# Shared by the project's scripts: installing Debian packages that are missing, and the build.
# shellcheck shell=bash

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev
                libbenchmark-dev wavpack fonts-liberation2 appstream)
# Making the Debian package: dpkg-shlibdeps finds the libraries the program links, with `file`.
PACKAGE_PACKAGES=(dpkg-dev file)

# Installs those of the named Debian packages that are not installed yet.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    apt_install --no-install-recommends "${missing[@]}"
}

# Installs Debian packages (names or package files) with apt-get, as root or through sudo.
apt_install() {
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Installing needs root: apt-get install $*" >&2
            echo "Run that as root, or install sudo." >&2
            exit 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq "$@"
}

# The test builds treat warnings as errors. A user's build (scripts/run, plain CMake) does not,
# so that a newer compiler's new warning never keeps anyone from building Quendral.
STRICT_WARNINGS=(-DQUENDRAL_WERROR=ON)

# Configures the given build folder; further arguments go to CMake (a later
# -DCMAKE_BUILD_TYPE wins). Rebuilds reuse earlier compiles when ccache is installed.
configure_into() {
    local dir=$1
    shift
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
}

# Configures and builds everything into the given folder; further arguments go to CMake.
build_into() {
    configure_into "$@"
    cmake --build "$1" -j "$(nproc)"
}
