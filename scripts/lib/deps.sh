# Installs with apt-get whatever the build, the tests and the program need
# and this machine lacks. Source it and call helan_install_deps.

source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"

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
    wixl msitools faketime                               # HelanSetup.msi: build, read, reproducible times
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

# The four locales the tests run Wine in: zh_CN.UTF-8 (code page 936, the
# default), zh_TW.UTF-8 (950), en_US.UTF-8 (1252) and ja_JP.UTF-8 (932).
HELAN_LOCALES=(zh_CN zh_TW en_US ja_JP)

# helan_locales_missing: prints those of the four that this machine lacks.
helan_locales_missing() {
    local locale
    for locale in "${HELAN_LOCALES[@]}"; do
        locale -a 2>/dev/null | grep -qix "$locale.utf8" || echo "$locale.UTF-8"
    done
}

# helan_enable_locales: each of the four is enabled in /etc/locale.gen, so
# that the next install of a libc or locales package, which rebuilds the
# locale archive from that file, keeps it; those missing are generated.
helan_enable_locales() {
    local sudo= locale
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    for locale in "${HELAN_LOCALES[@]}"; do
        grep -qx "$locale.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null && continue
        if grep -qx "# *$locale.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
            $sudo sed -i "s/^# *$locale.UTF-8 UTF-8\$/$locale.UTF-8 UTF-8/" /etc/locale.gen || return 1
        else
            echo "$locale.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null || return 1
        fi
    done
    if [ -n "$(helan_locales_missing)" ]; then
        echo "Generating the locales: $(helan_locales_missing | tr '\n' ' ')"
        $sudo locale-gen >/dev/null || return 1
    fi
}

helan_install_deps() {
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    if ! helan_install_packages "${HELAN_PACKAGES[@]}"; then
        echo "error: the packages above could not be installed from Debian's archive (is it reachable?)" >&2
        return 1
    fi
    # The x86 build, the release build, runs under WoW64 where the kernel
    # runs 32-bit code: Wine's 32-bit half, the same version as wine64. Where
    # it cannot be had, the x86 tests show as skipped and say why.
    if helan_runs_32bit; then
        if ! dpkg --print-foreign-architectures | grep -qx i386; then
            echo "Adding the i386 architecture, for wine32:i386"
            $sudo dpkg --add-architecture i386 || return 1
            $sudo apt-get update -q || echo "warning: apt-get update failed after adding i386" >&2
        fi
        helan_install_packages wine32:i386 ||
            echo "warning: wine32:i386 could not be installed: the x86 tests will be skipped" >&2
    fi
    # Wine takes its ANSI code page from the Unix locale; without the locale
    # it cannot turn non-ASCII file names into Unix ones.
    helan_enable_locales || return 1
    local missing
    missing=$(helan_locales_missing)
    if [ -n "$missing" ]; then
        echo "error: these locales are missing after locale-gen: $missing" >&2
        return 1
    fi
}
