#!/usr/bin/env bash
# scripts/release and its Authenticode signature, with a throwaway
# self-signed code-signing certificate made here (in a folder whose name has
# spaces, with a password full of shell characters):
# - a signed release verifies against the certificate, carries the product
#   name and the site, and is the unsigned build plus a signature;
# - one flipped byte breaks the signature;
# - a wrong password, a missing PFX file, an unset password and a timestamp
#   server that does not answer all fail loudly and leave nothing in dist/;
# - without a certificate the release says it is unsigned;
# - a signature taken from one clean build attaches to another with an
#   identical result (builds of scripts/check-reproducible);
# - the signed win64 program still starts and installs under Wine;
# - HelanSetup.msi: signed and verified, holding the released exe, its
#   version, ProductCode (from the version), UpgradeCode (the program's),
#   texts and hidden entry; two unsigned releases give the same package;
# - the winget manifest's fields against the built files.
# Needs the win32 and win64 builds of scripts/test. Exits non-zero on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/deps.sh
source scripts/lib/sign.sh
source scripts/lib/wine.sh
source scripts/lib/msi.sh
helan_install_deps || exit 1

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
ok() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cache_value() { sed -n "s/^$2:STRING=//p" "$1/CMakeCache.txt"; }

# The certificate. Its password reaches openssl through the environment.
certdir="$tmp/test certificate"
mkdir -p "$certdir"
password='pa ss $word "q" ;|&'
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=HelanSetup test signer" \
    -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
    -keyout "$certdir/key.pem" -out "$certdir/cert.pem" >/dev/null 2>&1 || { echo "FAIL: openssl req"; exit 1; }
TEST_PASS=$password openssl pkcs12 -export -inkey "$certdir/key.pem" -in "$certdir/cert.pem" \
    -out "$certdir/test signer.pfx" -passout env:TEST_PASS || { echo "FAIL: openssl pkcs12"; exit 1; }
cert=$certdir/cert.pem
export HELAN_SIGN_PFX="$certdir/test signer.pfx" HELAN_SIGN_PASS=$password
unset HELAN_SIGN_TIMESTAMP

# The release goes into the test's own folder, not into a dist/ that may hold a real one.
export HELAN_DIST=$tmp/dist

# release NAME: runs scripts/release with the environment as it stands;
# sets rc and leaves its output in $tmp/NAME.log.
release() {
    rc=0
    scripts/release >"$tmp/$1.log" 2>&1 || rc=$?
    if grep -qF -- "$password" "$tmp/$1.log"; then fail "$1: the password was printed"; fi
}

# flip FILE OFFSET: inverts one byte.
flip() {
    local byte
    byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    printf "\\x$(printf %02x $((byte ^ 0xFF)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

dist=$HELAN_DIST
site=$(cache_value build/win32 HELAN_SITE_HOST)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win32/CMakeCache.txt)
expect_value() { [ "$1" == "$2" ] && ok "$3 = $1" || fail "$3: expected '$2', got '$1'"; }

# check_msi MSI EXE: the package's properties, and the program file it holds is EXE.
check_msi() {
    local props code upgrade
    props=$(msiinfo export "$1" Property | tr -d '\r')
    prop() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' <<<"$props"; }
    expect_value "$(prop ProductName)" 禾岚物流网 "MSI ProductName"
    expect_value "$(prop Manufacturer)" 禾岚物流网 "MSI Manufacturer"
    expect_value "$(prop ProductVersion)" "$(helan_msi_version "$version")" "MSI ProductVersion"
    expect_value "$(prop ProductCode)" "{$(helan_msi_product_code "$(helan_msi_version "$version")")}" "MSI ProductCode"
    upgrade=$(sed -n 's/.*kPackageUpgradeCode\[\] = L"\({[0-9A-F-]*}\)".*/\1/p' listing/installer_package.h)
    expect_value "$(prop UpgradeCode)" "$upgrade" "MSI UpgradeCode (listing/installer_package.h)"
    expect_value "$(prop ARPSYSTEMCOMPONENT)" 1 "MSI entry hidden"
    expect_value "$(prop ALLUSERS)" 1 "MSI per machine"
    msiinfo suminfo "$1" | grep -q '^Template: Intel;2052' && ok "MSI for x86" || fail "MSI template is not Intel;2052"
    check_msi_tables "$1" "$2"
    rm -rf "$tmp/extracted" && mkdir -p "$tmp/extracted"
    msiextract -C "$tmp/extracted" "$1" >/dev/null 2>&1
    local held
    held=$(find "$tmp/extracted" -name HelanSetup.exe | head -n1)
    [ -n "$held" ] && cmp -s "$held" "$2" && ok "MSI holds the released HelanSetup.exe" ||
        fail "the program file in the MSI is not $2"
}

# check_msi_tables MSI EXE: what Windows Installer's rules ask of the tables.
check_msi_tables() {
    local id name file_version language action type
    # Empty columns kept: each row's tabs turned into a unit separator for reading.
    table() { msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4; }
    fields() { table "$1" "$2" | sed 's/\t/\x1f/g'; }
    # A short name beside every long one (ICE03): "SHORT|Long" where the long
    # name is no 8.3 name itself.
    while IFS=$'\x1f' read -r id _ name; do
        [[ $name == *'|'* || $name =~ ^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$ || $name == . || $name == SourceDir ]] &&
            ok "MSI directory $id: $name" || fail "MSI directory $id has no short name: $name"
    done < <(fields "$1" Directory)
    while IFS=$'\x1f' read -r id _ name _ file_version language _; do
        [[ $name =~ ^[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?\| ]] && ok "MSI file $id: $name" ||
            fail "MSI file $id has no short name: $name"
        # A versioned file carries its version (and no hash: MsiFileHash is
        # for unversioned files).
        [ "$id" != HelanSetupExe ] || expect_value "$file_version" "$(helan_msi_file_version "$2")" "MSI File version of HelanSetup.exe"
        [ "$id" != HelanSetupExe ] || expect_value "$language" 2052 "MSI File language of HelanSetup.exe"
    done < <(fields "$1" File)
    expect_value "$(table "$1" MsiFileHash | grep -c '^HelanSetupExe' || true)" 0 "MSI hashes of versioned files"
    # The no-impersonation flag (2048) only with the deferred one (1024), as
    # ICE68 asks; the program runs deferred, without impersonation, and a
    # rollback action (256 + 1024) undoes its installation.
    local rollback=0
    while IFS=$'\x1f' read -r action type _; do
        if (((type & 2048) && !(type & 1024))); then fail "MSI custom action $action: type $type, no impersonation without deferred"; fi
        (((type & 1280) == 1280)) && [[ $(table "$1" InstallExecuteSequence | grep -c "^$action"$'\t') -eq 1 ]] && rollback=$((rollback + 1))
    done < <(fields "$1" CustomAction)
    expect_value "$(table "$1" CustomAction | awk -F'\t' '$1 == "HelanInstall" { print $2 }')" 3073 "MSI HelanInstall: deferred DLL, no impersonation"
    expect_value "$(table "$1" CustomAction | awk -F'\t' '$1 == "UndoHelanInstall" { print $2 " " $4 }')" "3393 UndoHelanSetup" "MSI UndoHelanInstall: rollback DLL action"
    expect_value "$rollback" 1 "MSI rollback actions in the sequence"
    # The undo is scheduled after the installation (only an installation
    # that happened is undone), and only on a first installation.
    local install_at undo_at
    install_at=$(table "$1" InstallExecuteSequence | awk -F'\t' '$1 == "HelanInstall" { print $3 }')
    undo_at=$(table "$1" InstallExecuteSequence | awk -F'\t' '$1 == "UndoHelanInstall" { print $3 }')
    [ -n "$undo_at" ] && [ "$undo_at" -gt "$install_at" ] && ok "MSI undo after the installation ($undo_at > $install_at)" ||
        fail "MSI undo at '$undo_at', the installation at '$install_at'"
    # The folder is remembered and read back (AppSearch, RegLocator).
    expect_value "$(table "$1" AppSearch)" $'HELANREMEMBERED\tRememberedFolder' "MSI AppSearch"
    expect_value "$(table "$1" RegLocator | cut -f1-4)" $'RememberedFolder\t2\tSOFTWARE\\HelanSetup.msi\tInstallFolder' "MSI RegLocator"
    expect_value "$(table "$1" Registry | cut -f2-5)" $'2\tSOFTWARE\\HelanSetup.msi\tInstallFolder\tD=[INSTALLFOLDER]' "MSI Registry"
    # Nothing a user sets on msiexec's command line decides the removal.
    expect_value "$(table "$1" InstallExecuteSequence | grep -c HELANPROGRAMREMOVED || true)" 0 "MSI conditions on a user's property"
    expect_value "$(table "$1" Property | awk -F'\t' '$1 == "SecureCustomProperties" { print $2 }')" \
        'HELANNEWERFOUND;HELANOLDERFOUND;INSTALLFOLDER' "MSI SecureCustomProperties"
}

# check_winget DIST: the three manifest files of this version, against the released exe.
check_winget() {
    local dir=$1/winget/manifests/h/Helan/HelanLogistics/$version id=Helan.HelanLogistics entry
    local installer=$dir/$id.installer.yaml
    for f in "$id.yaml:version" "$id.installer.yaml:installer" "$id.locale.zh-CN.yaml:defaultLocale"; do
        [ -f "$dir/${f%%:*}" ] || { fail "winget: no ${f%%:*}"; continue; }
        grep -qx "ManifestType: ${f#*:}" "$dir/${f%%:*}" && grep -qx "PackageVersion: $version" "$dir/${f%%:*}" &&
            grep -qx 'ManifestVersion: 1.6.0' "$dir/${f%%:*}" && ok "winget ${f%%:*}: type, version, manifest 1.6.0" ||
            fail "winget ${f%%:*}: type, version or manifest version wrong"
    done
    local sha
    sha=$(sha256sum <"$1/HelanSetup.exe" | cut -d' ' -f1 | tr a-f A-F)
    expect_value "$(grep -c "^  InstallerSha256: $sha\$" "$installer")" 2 "winget InstallerSha256 of both scopes = the released exe's"
    entry=$(sed -n 's/.*kUninstallKeyName\[\] = L"\([^"]*\)".*/\1/p' listing/uninstall_entry.h)
    expect_value "$(sed -n 's/^ProductCode: //p' "$installer")" "$entry" "winget ProductCode (listing/uninstall_entry.h)"
    expect_value "$(sed -n 's/^  ProductCode: //p' "$installer")" "$entry" "winget AppsAndFeaturesEntries ProductCode"
    expect_value "$(sed -n 's/^  DisplayVersion: //p' "$installer")" \
        "$(sed -n 's/.*VALUE "ProductVersion", "\([^"]*\)".*/\1/p' res/HelanSetup.rc)" "winget DisplayVersion (the version block)"
    expect_value "$(sed -n 's/^InstallerType: //p' "$installer")" exe "winget InstallerType"
    expect_value "$(sed -n 's/^ElevationRequirement: //p' "$installer")" elevatesSelf "winget ElevationRequirement"
    expect_value "$(sed -n 's/^  Silent: //p' "$installer")" /S "winget Silent"
    # winget puts the path in unquoted: a path with a space must not split the switch.
    expect_value "$(sed -n 's/^  Log: //p' "$installer")" '/LOG="<LOGPATH>"' "winget Log (quoted)"
    expect_value "$(sed -n 's/^    Custom: //p' "$installer")" /ALLUSERS "winget machine scope's switch"
    expect_value "$(sed -n 's/^  InstallerUrl: //p' "$installer" | sort -u)" "${HELAN_RELEASE_URL:-https://$site/download/$version/HelanSetup.exe}" "winget InstallerUrl"
}

echo "== a signed release"
release signed
if [ $rc -ne 0 ]; then
    fail "scripts/release with a certificate exited $rc"; sed 's/^/  /' "$tmp/signed.log"
else
    grep -q '^HelanSetup.exe: signed' "$tmp/signed.log" && ok "it says signed" || fail "no 'signed' line"
    (cd "$dist" && sha256sum -c SHA256SUMS) && ok "sha256sum -c SHA256SUMS" || fail "SHA256SUMS does not match"
    osslsigncode verify -CAfile "$cert" -in "$dist/HelanSetup.exe" >"$tmp/verify.txt" 2>&1 &&
        ok "osslsigncode verify -CAfile passes" || fail "verification failed"
    sed 's/^/  | /' "$tmp/verify.txt"
    grep -q 'Text description: 禾岚物流网' "$tmp/verify.txt" && ok "product name" || fail "no product name"
    grep -q "URL description: http://$site/" "$tmp/verify.txt" && ok "site address" || fail "no site address"
    grep -Eq '^Message digest algorithm +: SHA256' "$tmp/verify.txt" && ok "SHA-256" || fail "not SHA-256"
    osslsigncode remove-signature -in "$dist/HelanSetup.exe" -out "$tmp/unsigned.exe" >/dev/null 2>&1
    cmp -s "$tmp/unsigned.exe" build/win32/HelanSetup.exe && ok "unsigned bytes are the build's" ||
        fail "without its signature the file is not build/win32/HelanSetup.exe"

    cp "$dist/HelanSetup.exe" "$tmp/flipped.exe"
    flip "$tmp/flipped.exe" $(($(stat -c %s "$tmp/flipped.exe") / 2))
    if osslsigncode verify -CAfile "$cert" -in "$tmp/flipped.exe" >"$tmp/flipped.txt" 2>&1; then
        fail "a file with a flipped byte verifies"
    else
        ok "a flipped byte fails verification"
    fi

    osslsigncode verify -CAfile "$cert" -in "$dist/HelanSetup.msi" >"$tmp/verify-msi.txt" 2>&1 &&
        ok "HelanSetup.msi: osslsigncode verify -CAfile passes" || { fail "HelanSetup.msi does not verify"; cat "$tmp/verify-msi.txt"; }
    check_msi "$dist/HelanSetup.msi" "$dist/HelanSetup.exe"
    check_winget "$dist"
fi

echo "== releases that must fail"
# expect_refused NAME: scripts/release failed, said nothing signed and left no program file.
expect_refused() {
    release "$1"
    if [ $rc -ne 0 ] && [ ! -e "$dist/HelanSetup.exe" ] && [ ! -e "$dist/HelanSetup.msi" ] && ! grep -q '^HelanSetup.exe: signed' "$tmp/$1.log"; then
        ok "$1: exit $rc, nothing in dist/ ($(grep -m1 '^error:' "$tmp/$1.log"))"
    else
        fail "$1: exit $rc, HelanSetup.exe $( [ -e "$dist/HelanSetup.exe" ] && echo present || echo absent)"
        sed 's/^/  /' "$tmp/$1.log"
    fi
}
HELAN_SIGN_PASS="wrong $password" expect_refused wrong-password
HELAN_SIGN_PFX="$certdir/missing.pfx" expect_refused missing-pfx
(unset HELAN_SIGN_PASS; before=$failures; expect_refused unset-password; [ $failures -eq $before ]) ||
    failures=$((failures + 1))
HELAN_SIGN_TIMESTAMP=http://127.0.0.1:9/ expect_refused unreachable-timestamp-server

echo "== an unsigned release"
(
    unset HELAN_SIGN_PFX HELAN_SIGN_PASS
    before=$failures
    release unsigned
    [ $rc -eq 0 ] || { fail "scripts/release without a certificate exited $rc"; exit 1; }
    grep -q 'NOT signed' "$tmp/unsigned.log" || fail "it does not say the file is unsigned"
    cmp -s "$dist/HelanSetup.exe" build/win32/HelanSetup.exe || fail "HelanSetup.exe is not the build"
    osslsigncode extract-signature -in "$dist/HelanSetup.exe" -out "$tmp/none.der" >/dev/null 2>&1 &&
        fail "the unsigned release has a signature"
    (cd "$dist" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not match"
    [ $failures -eq $before ]
) && ok "unsigned release: said so, the build as it is, SHA256SUMS" || failures=$((failures + 1))

echo "== the package is the same from two releases; the installer URL is a setting"
(
    unset HELAN_SIGN_PFX HELAN_SIGN_PASS
    before=$failures
    cp "$dist/HelanSetup.msi" "$tmp/first.msi"
    export HELAN_RELEASE_URL="https://downloads.example.org/helan/$version/HelanSetup.exe"
    release unsigned-again
    [ $rc -eq 0 ] || { fail "the second unsigned release exited $rc"; exit 1; }
    cmp "$tmp/first.msi" "$dist/HelanSetup.msi" && ok "two releases: identical HelanSetup.msi" ||
        fail "two releases of one commit give different packages"
    check_msi "$dist/HelanSetup.msi" build/win32/HelanSetup.exe
    check_winget "$dist"
    [ $failures -eq $before ]
) || failures=$((failures + 1))

echo "== a signature moves from one clean build to another"
rebuilt=build/reproducible
[ -f $rebuilt/first/win32/HelanSetup.exe ] && [ -f $rebuilt/second/win32/HelanSetup.exe ] ||
    scripts/check-reproducible >"$tmp/reproducible.log" 2>&1 || { fail "scripts/check-reproducible"; cat "$tmp/reproducible.log"; }
if helan_sign $rebuilt/first/win32/HelanSetup.exe "$tmp/first-signed.exe" "$site" &&
    osslsigncode extract-signature -in "$tmp/first-signed.exe" -out "$tmp/signature.der" >/dev/null 2>&1 &&
    osslsigncode attach-signature -sigin "$tmp/signature.der" -CAfile "$cert" \
        -in $rebuilt/second/win32/HelanSetup.exe -out "$tmp/second-signed.exe" >/dev/null 2>&1 &&
    cmp "$tmp/first-signed.exe" "$tmp/second-signed.exe"; then
    ok "signature of the first build attached to the second: identical signed files"
else
    fail "the signature does not move between the two builds"
fi

echo "== the signed win64 program installs under Wine"
mkdir -p "$tmp/signed win64"
signed64="$tmp/signed win64/HelanSetup.exe"
if helan_sign build/win64/HelanSetup.exe "$signed64" "$(cache_value build/win64 HELAN_SITE_HOST)" &&
    osslsigncode verify -CAfile "$cert" -in "$signed64" >/dev/null 2>&1; then
    helan_wine_prefix_create "$PWD/build/win64/wine/template"
    if HELAN_SITE_HOST=$(cache_value build/win64 HELAN_SITE_HOST) \
        HELAN_PORTAL_HOST=$(cache_value build/win64 HELAN_PORTAL_HOST) \
        bash tests/e2e/install_quick.sh "$signed64" "$PWD/build/win64" >"$tmp/e2e.log" 2>&1; then
        ok "signed win64 HelanSetup.exe: quick installation ($(grep -c '^ok:' "$tmp/e2e.log") checks)"
    else
        fail "the signed win64 program does not install"; sed 's/^/  /' "$tmp/e2e.log"
    fi
else
    fail "signing build/win64/HelanSetup.exe"
fi

[ $failures -eq 0 ] && echo "release test: all checks passed" || echo "release test: $failures FAILED"
exit $((failures > 0))
