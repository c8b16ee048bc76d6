#!/usr/bin/env bash
# The record cut, or deleted: removal falls back to the search, and the
# folders the program's copy lives in go with the copy all the same, from
# the installed copy (both phases) and from the downloaded program alike.
# So does what an installation killed at once leaves: the quick folder,
# empty or holding only the copy's empty folders.
source "$(dirname "$0")/lib.sh"
e2e_setup
source "$(dirname "$0")/unattended_lib.sh"
source "$(dirname "$0")/apps_and_features_lib.sh"

for how in cut deleted; do
    for from in copy download; do
        echo "== the record $how, removed from the $from"
        e2e_expect_exit '/S' 0
        record=$(af_copies | grep 'HelanSetup-record.txt$')
        [ -n "$record" ] || fail "no record after /S"
        if [ "$how" == cut ]; then truncate -s 40 "$record"; else rm "$record"; fi
        if [ "$from" == copy ]; then
            U_SETUP_WIN=$(af_installed_copy) e2e_expect_exit '/UNINSTALL /S' 0
        else
            e2e_expect_exit '/UNINSTALL /S' 0
        fi
        af_wait_gone "$U_QUICK"
        check_eq "$(u_ours)" "" "what is left of ours ($how, from the $from)"
        check_eq "$(af_list)" "" "entries ($how, from the $from)"
    done
done

for left in "" "/Uninstall/S-1-5-21-0-0-0-1000"; do
    echo "== an installation killed at once left $U_QUICK$left"
    mkdir -p "$U_QUICK$left"
    e2e_expect_exit '/UNINSTALL /S' 0
    [ -e "$U_QUICK" ] && fail "the empty quick folder stayed ($left)"
    echo "ok: the empty quick folder is gone"
done
