# Installs with apt-get whatever the build, the tests and the program need
# and this machine lacks. Source it and call helan_install_deps.

HELAN_PACKAGES=(
    cmake g++ make libgtest-dev libbenchmark-dev        # native build and tests
    g++-mingw-w64-x86-64 g++-mingw-w64-i686              # cross compilers
    binutils-mingw-w64-x86-64 binutils-mingw-w64-i686    # windres, objdump
    wine wine64                                          # our Windows
    fonts-wqy-microhei                                   # CJK font the skin's fonts map to
    xvfb xauth x11-utils xdotool imagemagick             # real windows, headless
)

helan_install_deps() {
    local missing=() p
    for p in "${HELAN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
