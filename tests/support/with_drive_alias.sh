#!/usr/bin/env bash
# Runs a Win32 test under Wine with one more drive letter that stands for
# the Wine user's profile folder, as subst would make it on Windows (Wine's
# DefineDosDevice makes a name that opening files does not follow). The
# letter is passed as HELAN_ALIAS_DRIVE ("P:") and removed afterwards.
# Usage: with_drive_alias.sh <build dir> <test program> [arguments...]
set -euo pipefail
build=$1
shift
wine_run=$build/wine-run
"$wine_run" cmd /c exit >/dev/null 2>&1  # the prefix exists from here on
prefix=${HELAN_WINEPREFIX:-$build/wine/prefix}
# Wine names the profile folder after the Unix user.
profile=$prefix/drive_c/users/$(id -un)
[ -d "$profile" ] || { echo "no profile folder $profile" >&2; exit 1; }
letter=
for l in p q r s t u v w x y; do
    [ -e "$prefix/dosdevices/$l:" ] || [ -L "$prefix/dosdevices/$l:" ] || { letter=$l; break; }
done
[ -n "$letter" ] || { echo "no free drive letter in $prefix" >&2; exit 1; }
ln -s "$profile" "$prefix/dosdevices/$letter:"
trap 'rm -f "$prefix/dosdevices/$letter:"' EXIT
HELAN_ALIAS_DRIVE="$letter:" "$wine_run" "$@"
