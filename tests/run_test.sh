#!/usr/bin/env bash
# The README's first command, as a new user runs it: scripts/run in a fresh
# clone of this checkout (what is committed, plus the changes not yet
# committed; never a build folder), with no display. It must build what it
# runs, walk through a quick installation headless and report it:
# - the walkthrough's screenshots of the four pages exist, and so do the
#   pages as the window draws them;
# - its report lists the install folder, the icon file and both shortcuts
#   with their targets;
# - run again over a build of an older commit, with a DISPLAY that nothing
#   answers on, it says so and walks through again;
# - a build folder configured for another checkout stops it with a message
#   that says what to do, before anything is built.
# Usage: run_test.sh <win64 build folder>
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$1/run-test
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# clone DEST: a clone of the checkout with its uncommitted changes to
# tracked files, and nothing else.
clone() {
    git clone --quiet --no-hardlinks "$source_dir" "$1"
    git -C "$source_dir" diff HEAD --binary >"$work/changes.diff"
    [ -s "$work/changes.diff" ] && git -C "$1" apply --whitespace=nowarn "$work/changes.diff"
    return 0
}

# check_walkthrough OUTPUT FOLDER: what a walkthrough must leave and say.
check_walkthrough() {
    local output=$1 shots=$2 page name
    for page in 1-start:1 3-custom:3 2-progress:2 4-finish:4; do
        name=page${page%%:*}
        if [ -s "$shots/$name.png" ] && identify "$shots/$name.png" >/dev/null 2>&1; then
            ok "screenshot $name.png"
        else
            fail "no screenshot $shots/$name.png"
        fi
    done
    for page in 1 2 3 4; do
        [ -n "$(ls "$shots/rendered/page$page"*.png 2>/dev/null)" ] || fail "no rendered page $page in $shots/rendered"
    done
    grep -qF '  folder     C:\windows\禾岚物流网\ (exists)' <<<"$output" || fail "the report lacks the install folder"
    grep -qE '^  icon file  禾岚物流网\.ico, [1-9][0-9]* bytes$' <<<"$output" || fail "the report lacks the icon file"
    for name in 禾岚物流网 禾岚物流云管理; do
        grep -qF "  shortcut   Desktop\\$name.lnk" <<<"$output" || fail "the report lacks the shortcut $name"
    done
    [ "$(grep -c '^ *target=C:\\windows\\system32\\winebrowser.exe$' <<<"$output")" -eq 2 ] ||
        fail "the report does not give both shortcuts' target"
    grep -qF 'Finished with exit code 0.' <<<"$output" || fail "the walkthrough did not end with exit code 0"
}

# run_in CHECKOUT [ENV...]: scripts/run there; its output in $output, its
# exit code in $status.
run_in() {
    local checkout=$1 started=$SECONDS
    shift
    status=0
    output=$(cd "$checkout" && env -u DISPLAY "$@" scripts/run 2>&1) || status=$?
    echo "$output" >"$work/run-$(basename "$checkout")-$SECONDS.log"
    echo "scripts/run in $(basename "$checkout"): exit code $status after $((SECONDS - started)) s"
}

clone "$work/clone"
[ ! -e "$work/clone/build" ] || fail "the fresh clone has a build folder"

# A new machine's first command.
run_in "$work/clone"
if [ "$status" -ne 0 ]; then
    echo "$output" | tail -25 >&2
    fail "scripts/run in a fresh clone ended with $status"
fi
grep -qF 'No display found: running a headless walkthrough' <<<"$output" || fail "no word of the headless walkthrough"
check_walkthrough "$output" "$work/clone/build/win64/walkthrough"

# Again, over a build left from the commit before (what a user who built an
# older version and then pulled has), with a display that is gone.
git -C "$work/clone" add -A
git -C "$work/clone" -c user.name=test -c user.email=test@invalid commit -qm "the checkout's changes" --allow-empty
if git -C "$work/clone" rev-parse -q --verify HEAD~2 >/dev/null; then
    git -C "$work/clone" checkout -q HEAD~2
    (cd "$work/clone" && cmake --preset win64 >/dev/null && cmake --build --preset win64 --target HelanSetup >/dev/null) ||
        echo "(the commit before does not build; its build folder stays as it is)"
    git -C "$work/clone" checkout -q -
fi
run_in "$work/clone" DISPLAY=:1999
[ "$status" -eq 0 ] || { echo "$output" | tail -25 >&2; fail "scripts/run over its own build ended with $status"; }
grep -qF 'No X server answers on DISPLAY=:1999' <<<"$output" || fail "no word of the display that does not answer"
check_walkthrough "$output" "$work/clone/build/win64/walkthrough"

# A build folder configured elsewhere: a clear stop, nothing built.
clone "$work/moved"
mkdir -p "$work/moved/build/win64"
cp "$work/clone/build/win64/CMakeCache.txt" "$work/moved/build/win64/"
run_in "$work/moved"
[ "$status" -ne 0 ] || fail "scripts/run went on with a build folder of another checkout"
grep -qF "was configured for another checkout ($work/clone)" <<<"$output" || fail "no message naming the other checkout: $output"
grep -qF 'rm -rf build/win64' <<<"$output" || fail "the message does not say what to do"
[ ! -e "$work/moved/build/win64/HelanSetup.exe" ] || fail "something was built in the moved checkout"

if [ "$failures" -eq 0 ]; then
    rm -rf "$work"
    echo "PASS"
else
    echo "$failures failure(s); the clones stay in $work"
    exit 1
fi
