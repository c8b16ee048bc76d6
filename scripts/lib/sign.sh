# Authenticode signing through osslsigncode. Source it; it defines functions.
#   HELAN_SIGN_PFX        the certificate and its key (PKCS#12 file)
#   HELAN_SIGN_PASS       the PFX file's password (must be set; may be empty)
#   HELAN_SIGN_TIMESTAMP  optional: an RFC 3161 timestamp server's address

# True when a certificate is given.
helan_sign_requested() { [ -n "${HELAN_SIGN_PFX:-}" ]; }

# helan_same_content A B WORK: true when A and B hold the same. A program
# file byte for byte; a Windows Installer package by its tables and streams,
# since taking a signature out of one rewrites the compound file around them
# (WORK: a folder for the dumps; msidump writes the Binary table's
# streams into the current folder, whatever -d says).
helan_same_content() {
    case $2 in
        *.msi)
            rm -rf "$3/a" "$3/b" && mkdir -p "$3/a" "$3/b" &&
                (cd "$3/a" && msidump -t -s -d . "$(realpath "$1")") >/dev/null 2>&1 &&
                (cd "$3/b" && msidump -t -s -d . "$(realpath "$2")") >/dev/null 2>&1 &&
                [ -n "$(ls -A "$3/b")" ] && diff -r "$3/a" "$3/b" >/dev/null
            ;;
        *) cmp -s "$1" "$2" ;;
    esac
}

# helan_sign IN OUT SITE_HOST: writes OUT, IN signed with SHA-256, named
# 禾岚物流网 and described by http://SITE_HOST/. Fails (non-zero, no OUT)
# on any problem: a missing PFX file, a wrong password, a timestamp server
# that does not answer.
helan_sign() {
    local in=$1 out=$2 site=$3
    rm -f "$out"
    if [ ! -f "$HELAN_SIGN_PFX" ]; then
        echo "error: HELAN_SIGN_PFX names no file: $HELAN_SIGN_PFX" >&2
        return 1
    fi
    if [ -z "${HELAN_SIGN_PASS+set}" ]; then
        echo "error: HELAN_SIGN_PASS is not set (export it, empty for a PFX without a password)" >&2
        return 1
    fi
    local private status=0
    private=$(mktemp -d) || return 1
    chmod 700 "$private"
    # The password reaches osslsigncode through a file that only this user
    # can read: a command line is visible to everyone through ps.
    (umask 077 && printf '%s' "$HELAN_SIGN_PASS" >"$private/pass") || status=1
    local timestamp=()
    [ -n "${HELAN_SIGN_TIMESTAMP:-}" ] && timestamp=(-ts "$HELAN_SIGN_TIMESTAMP")
    if [ $status -eq 0 ]; then
        env -u HELAN_SIGN_PASS osslsigncode sign -pkcs12 "$HELAN_SIGN_PFX" -readpass "$private/pass" \
            -h sha256 -n "禾岚物流网" -i "http://$site/" "${timestamp[@]}" -in "$in" -out "$out" \
            >"$private/log" 2>&1 || status=$?
    fi
    if [ $status -eq 0 ]; then
        # The signed file must be exactly IN plus its signature.
        osslsigncode remove-signature -in "$out" -out "$private/unsigned" >>"$private/log" 2>&1 &&
            helan_same_content "$private/unsigned" "$in" "$private" ||
            { echo "error: the signed file is not the build plus a signature" >&2; status=1; }
    else
        sed 's/^/  osslsigncode: /' "$private/log" >&2
        echo "error: signing failed (osslsigncode exit code $status)" >&2
    fi
    rm -rf "$private"
    [ $status -eq 0 ] || { rm -f "$out"; return 1; }
}
