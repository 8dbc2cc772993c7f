# Shared by the project's scripts: installing Debian packages that are missing, and the build.
# shellcheck shell=bash

# The CJK fonts are the ones the window tests measure Japanese and Chinese captions in.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev
                libbenchmark-dev wavpack fonts-liberation2 appstream gettext fonts-vlgothic
                fonts-wqy-microhei)
# Making the Debian package: dpkg-shlibdeps finds the libraries the program links, with `file`.
PACKAGE_PACKAGES=(dpkg-dev file)
# The Windows build: Debian's cross compilers, GoogleTest's sources, Wine (64-bit) for the tests,
# and dpkg-dev to unpack WavPack's source package.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine wine64
                  dpkg-dev xvfb fonts-wine locales gettext python3 fonts-dejavu-core fonts-vlgothic
                  fonts-wqy-microhei)
# The locales of the Windows names and language tests: Wine takes its code pages and the user's
# display language from the locale it runs in.
TEST_LOCALES=(de_DE pl_PL ja_JP en_US fr_FR es_ES it_IT pt_BR ru_RU zh_CN)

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
    apt_install --no-install-recommends "${missing[@]}"
}

# Installs Debian packages (names or package files) with apt-get, as root or through sudo.
apt_install() {
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq "$@"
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

# Sets up the Wine folder $WINEPREFIX with one wine server for the whole run, started before
# Wine's set-up so that the set-up's own server is this one. The folder gets the fonts Windows
# has (fonts-wine's Tahoma among them): Debian's Wine finds them only in the folder's own Fonts
# folder, and without them the windows draw in a stand-in font of other sizes.
start_wine_prefix() {
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wineboot --init >"$WINEPREFIX.boot.log" 2>&1
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # Greek, Cyrillic, Japanese and Chinese letters: the dialog font borrows them from DejaVu Sans,
    # VL Gothic and WenQuanYi Micro Hei, as Windows borrows them for its own fonts.
    cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
        /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf \
        /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"
    # The links are Tahoma's, which the dialog font stands for, and its bold face's (the bold face
    # has a link of its own in Wine): a link of the dialog font's own name would make it a font of
    # its own, drawn in the first linked one.
    local face
    for face in Tahoma "Tahoma Bold"; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v "$face" /t REG_MULTI_SZ \
            /d 'DejaVuSans.ttf,DejaVu Sans\0VL-Gothic-Regular.ttf,VL Gothic\0wqy-microhei.ttc,WenQuanYi Micro Hei' \
            /f >>"$WINEPREFIX.boot.log" 2>&1
    done
}

# Makes the UTF-8 locales of TEST_LOCALES that this machine lacks.
ensure_test_locales() {
    local name
    for name in "${TEST_LOCALES[@]}"; do
        locale -a 2>/dev/null | grep -qx "$name.utf8" || as_root localedef -i "$name" -f UTF-8 "$name.UTF-8"
    done
}
