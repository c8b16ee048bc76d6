# Installs with apt-get whatever the build, the tests and the program need
# and this machine lacks. Source it and call helan_install_deps.

HELAN_PACKAGES=(
    cmake g++ make libgtest-dev libbenchmark-dev        # native build and tests
    libstb-dev                                           # the skin's PNG decoder (stb_image.h)
    g++-mingw-w64-x86-64 g++-mingw-w64-i686              # cross compilers
    binutils-mingw-w64-x86-64 binutils-mingw-w64-i686    # windres, objdump
    wine wine64                                          # our Windows
    fonts-wqy-microhei                                   # CJK font the skin's fonts map to
    locales                                              # zh_CN.UTF-8, for Wine's file names
    xvfb xauth x11-utils xdotool imagemagick             # real windows, headless
    clang libclang-rt-dev                                # fuzz targets (libFuzzer, sanitizers)
    git                                                  # clean checkouts for the reproducibility check
    osslsigncode openssl                                 # signing a release, and its test
)

# helan_install_packages PACKAGE...: installs those that this machine lacks.
helan_install_packages() {
    local missing=() p sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        $sudo apt-get update -q || return 1
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" || return 1
    fi
}

helan_install_deps() {
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    helan_install_packages "${HELAN_PACKAGES[@]}" || return 1
    # Wine takes its ANSI code page from the Unix locale: zh_CN.UTF-8 (936,
    # the default), zh_TW.UTF-8 (950), en_US.UTF-8 (1252) and ja_JP.UTF-8
    # (932), under which the end-to-end tests run. Each must exist, or Wine
    # cannot turn non-ASCII file names into Unix ones.
    local locale
    for locale in zh_CN zh_TW en_US ja_JP; do
        if ! locale -a 2>/dev/null | grep -qix "$locale.utf8"; then
            echo "Generating the locale $locale.UTF-8"
            $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8" || return 1
        fi
    done
}
