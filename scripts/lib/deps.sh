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
    # Wine runs in zh_CN.UTF-8 so that its ANSI code page is 936 (GBK); the
    # locale must exist, or Wine cannot turn Chinese file names into Unix ones.
    if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
        echo "Generating the locale zh_CN.UTF-8"
        $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 || return 1
    fi
}
