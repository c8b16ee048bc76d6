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

# helan_runs_32bit: true when this machine's kernel runs 32-bit x86 code. A
# four-instruction i386 program that exits with status 42 tells: on some
# kernels it runs, on others exec refuses it.
helan_runs_32bit() {
    local dir status=0
    command -v as >/dev/null && command -v ld >/dev/null || return 1
    dir=$(mktemp -d)
    printf '.globl _start\n_start:\n mov $1, %%eax\n mov $42, %%ebx\n int $0x80\n' >"$dir/t.s"
    if as --32 "$dir/t.s" -o "$dir/t.o" 2>/dev/null && ld -m elf_i386 "$dir/t.o" -o "$dir/t" 2>/dev/null; then
        "$dir/t" 2>/dev/null || status=$?
    fi
    rm -rf "$dir"
    [ "$status" -eq 42 ]
}

# helan_x86_unavailable: why the x86 build cannot run here, or nothing when
# it can (under WoW64: the 32-bit loader of wine32:i386, which wine64 hands
# 32-bit programs to).
HELAN_WINE32_LOADER=${HELAN_WINE32_LOADER:-/usr/lib/wine/wine}
helan_x86_unavailable() {
    if ! helan_runs_32bit; then
        echo "this machine's kernel does not run 32-bit code"
    elif [ ! -x "$HELAN_WINE32_LOADER" ]; then
        echo "Wine's 32-bit half (wine32:i386, $HELAN_WINE32_LOADER) is not installed"
    fi
}

# helan_wine_env PREFIX: exports the environment every Wine call here uses.
helan_wine_env() {
    export WINEPREFIX=$1
    export HOME=$1.home
    export WINEDEBUG=${HELAN_WINEDEBUG:--all}
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
    export WINEARCH=win64
    mkdir -p "$HOME"
}

# helan_wine_prefix_create PREFIX [VERSION]: creates a ready prefix at PREFIX
# (once; safe to call from parallel runs) that reports the Windows VERSION,
# Wine's name for it: win10 (10.0.18362) unless given; win7 is 6.1.7601.
helan_wine_prefix_create() {
    local prefix=$1 version=${2:-win10}
    helan_wine_prefix_ready "$prefix" "$version" && return 0
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        helan_wine_prefix_ready "$prefix" "$version" && exit 0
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
        "${HELAN_WINE_CMD[@]}" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$version" /f \
            >/dev/null 2>&1 || exit 1
        helan_wine_headless "$prefix"
        "$HELAN_WINESERVER" -w
        echo "$version" >"$prefix/.helan-ready"
    ) 9>"$prefix.lock"
}
# A prefix is ready once made, and says which Windows it reports.
helan_wine_prefix_ready() { [ -f "$1/.helan-ready" ] && [ "$(cat "$1/.helan-ready")" == "$2" ]; }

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

# helan_wine_prefix_copy TEMPLATE DEST [VERSION]: a fresh prefix, copied
# from a ready one (which reports VERSION, if it has to be made).
helan_wine_prefix_copy() {
    local template=$1 dest=$2
    helan_wine_prefix_create "$template" "${3:-win10}"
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
