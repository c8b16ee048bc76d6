# Wine, isolated: its own prefix and home inside the build tree, never the
# user's real home or desktop. Source this file; it defines functions only.

HELAN_WINE=/usr/lib/wine/wine64
# Run Wine as "${HELAN_WINE_CMD[@]}" program...: the Unix locale picks Wine's
# ANSI code page, and its Unix file names are UTF-8 (the locale must be
# generated; scripts/lib/deps.sh does so). Passed through env so that this
# shell does not try the locale itself.
# helan_wine_locale LOCALE: Wine runs in LOCALE from now on. HELAN_WINE_LOCALE
# sets the first one: zh_CN.UTF-8 (code page 936) unless given; zh_TW.UTF-8
# gives 950, en_US.UTF-8 1252, ja_JP.UTF-8 932.
#
# Without address randomisation (setarch -R, inherited by every process Wine
# starts): Debian's Wine has no preloader to reserve the Windows address
# ranges before the C library runs, and Linux places the loader's heap up to
# 1 GiB after the loader (0x7d000000). About one start in two thousand
# then finds its heap over the page every Windows process must have at
# 0x7ffe0000, and ends at once with status 1: "wine: failed to map the
# shared user data: c0000018". Without randomisation the heap starts
# right after the loader, 48 MiB below it.
helan_wine_locale() { HELAN_WINE_CMD=(env LC_ALL="$1" setarch "$(uname -m)" --addr-no-randomize "$HELAN_WINE"); }
helan_wine_locale "${HELAN_WINE_LOCALE:-zh_CN.UTF-8}"
HELAN_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$HELAN_WINESERVER" ] || HELAN_WINESERVER=/usr/lib/wine/wineserver

# helan_wine_env PREFIX: exports the environment every Wine call here uses.
helan_wine_env() {
    export WINEPREFIX=$1
    export HOME=$1.home
    export WINEDEBUG=${HELAN_WINEDEBUG:--all}
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
    export WINEARCH=win64
    mkdir -p "$HOME"
}

# Creates a ready prefix at PREFIX (once; safe to call from parallel runs).
helan_wine_prefix_create() {
    local prefix=$1
    [ -f "$prefix/.helan-ready" ] && return 0
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        [ -f "$prefix/.helan-ready" ] && exit 0
        rm -rf "$prefix" "$prefix.home"
        helan_wine_env "$prefix"
        "${HELAN_WINE_CMD[@]}" wineboot -i >/dev/null 2>&1
        "$HELAN_WINESERVER" -w
        # The user's shell folders are symlinks to $HOME: make them real
        # folders inside the prefix, so that a desktop is a desktop of our own.
        local user_dir
        for user_dir in "$prefix"/drive_c/users/*/; do
            local link
            for link in "$user_dir"*; do
                if [ -L "$link" ]; then rm -f "$link"; mkdir -p "$link"; fi
            done
        done
        # Text must measure the same in every run: map the fonts the program
        # asks for to one installed font.
        local face
        for face in 微软雅黑 宋体 "Microsoft YaHei" SimSun; do
            "${HELAN_WINE_CMD[@]}" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
                /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
        done
        helan_wine_headless "$prefix"
        "$HELAN_WINESERVER" -w
        touch "$prefix/.helan-ready"
    ) 9>"$prefix.lock"
}

# helan_wine_headless PREFIX: windows can be created without an X display,
# for the Win32 tests that make real windows in-process. Wine tries its X11
# driver first and falls back to its null display driver (no output, same
# window manager, GDI and messages). With an X display nothing changes.
# Done once per prefix; call it with the prefix's Wine environment set.
helan_wine_headless() {
    local prefix=$1
    [ -f "$prefix/.helan-headless" ] && return 0
    "${HELAN_WINE_CMD[@]}" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d x11,null /f \
        >/dev/null 2>&1 || return 1
    touch "$prefix/.helan-headless"
}

# helan_wine_prefix_copy TEMPLATE DEST: a fresh prefix, copied from a ready one.
helan_wine_prefix_copy() {
    local template=$1 dest=$2
    helan_wine_prefix_create "$template"
    rm -rf "$dest" "$dest.home"
    # The system's program files (600 MB) are never written: share them with
    # the template through hard links, and copy everything else for real.
    cp -al "$template" "$dest"
    find "$dest" -type f -regextype posix-extended \
        ! -iregex '.*\.(dll|exe|drv|sys|ocx|cpl|acm|ax|tlb|ds|com|msstyles|nls)' -print0 |
        while IFS= read -r -d '' f; do
            cp --remove-destination "$template/${f#"$dest"/}" "$f"
        done
    mkdir -p "$dest.home"
}
