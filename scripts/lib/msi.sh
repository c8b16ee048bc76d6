# HelanSetup.msi, built with wixl from packaging/HelanSetup.wxs. Source it;
# it defines functions.
#
# The same inputs give the same bytes: wixl stamps the summary information
# with the time it runs and a random package code, and the cabinet with the
# files' times. Here the files' times and wixl's clock are the time
# SOURCE_DATE_EPOCH names (the commit's, in scripts/release), and the
# package code is derived from what goes into the package.

HELAN_MSI_SOURCE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/packaging/HelanSetup.wxs"

# The UpgradeCode, the same for every version (in the .wxs, and in
# listing/installer_package.h, through which the program finds the package).
helan_msi_upgrade_code() { sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$HELAN_MSI_SOURCE" | head -n1; }

# helan_msi_guid TEXT: a GUID made from TEXT's SHA-1 (the layout of an
# RFC 4122 name-based GUID, version 5), in capitals.
helan_msi_guid() {
    local h
    h=$(printf '%s' "$1" | sha1sum | cut -c1-32)
    h=${h:0:12}5${h:13:3}$(printf '%x' $(((0x${h:16:1} & 3) | 8)))${h:17:15}
    printf '%s-%s-%s-%s-%s\n' "${h:0:8}" "${h:8:4}" "${h:12:4}" "${h:16:4}" "${h:20:12}" | tr a-f A-F
}

# helan_msi_product_code VERSION: each version its own ProductCode, always
# the same one for that version (a major upgrade needs a new one).
helan_msi_product_code() { helan_msi_guid "HelanSetup.msi ProductCode $(helan_msi_upgrade_code) $1"; }

# helan_msi_version VERSION: what Windows Installer compares: three numbers
# (it ignores a fourth, so 1.0.0.0 and 1.0.0.1 would be the same version).
helan_msi_version() {
    local IFS=.
    local parts=($1)
    [ ${#parts[@]} -ge 3 ] && [ ${#parts[@]} -le 4 ] || return 1
    [ ${#parts[@]} -eq 3 ] || [ "${parts[3]}" == 0 ] || {
        echo "error: Windows Installer ignores the fourth number of version $1; change one of the first three" >&2
        return 1
    }
    echo "${parts[0]}.${parts[1]}.${parts[2]}"
}

# wixl 0.101 writes the tables with no code page and drops every text that is
# not ASCII from them (the product's name, its publisher, the message of the
# launch condition): they are written again here, into a database set to
# code page 936 (GBK holds them all). It also takes no Secure="yes": the
# properties the command line gives a per-machine installation are listed
# here. They are read from the .wxs, which
# stays the one place of every text.
helan_msi_wxs_text() { tr "\n" " " <"$HELAN_MSI_SOURCE" | sed -n "s/.*<$1 [^>]*$2=\"\([^\"]*\)\".*/\1/p"; }
helan_msi_sql_text() { printf "'%s'" "${1//\'/\'\'}"; }
helan_msi_restore_texts() {
    local msi=$1 version=$2 dir name maker message
    name=$(helan_msi_wxs_text Product Name)
    maker=$(helan_msi_wxs_text Product Manufacturer)
    message=$(helan_msi_wxs_text Condition Message)
    message=${message//\$(var.Version)/$version}
    dir=$(dirname "$msi")
    printf '\r\n\r\n936\t_ForceCodepage\r\n' >"$dir/_ForceCodepage.idt"
    msibuild "$msi" -i "$dir/_ForceCodepage.idt" &&
        msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\`=$(helan_msi_sql_text "$name") WHERE \`Property\`='ProductName'" &&
        msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\`=$(helan_msi_sql_text "$maker") WHERE \`Property\`='Manufacturer'" &&
        msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\`='HELANNEWERFOUND;HELANOLDERFOUND;INSTALLFOLDER' WHERE \`Property\`='SecureCustomProperties'" &&
        msibuild "$msi" -q "UPDATE \`LaunchCondition\` SET \`Description\`=$(helan_msi_sql_text "$message") WHERE \`Condition\`='NOT HELANNEWERFOUND'"
}

# helan_msi_file_version FILE: the FILEVERSION of a program's version
# resource ("1.0.0.0"), from its VS_FIXEDFILEINFO (signature FEEF04BD, then
# the structure's version, then the file version's high and low words).
helan_msi_file_version() {
    local offset words
    offset=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$1" | head -n1 | cut -d: -f1)
    [ -n "$offset" ] || { echo "error: $1 has no version resource" >&2; return 1; }
    read -ra words < <(od -An -tu2 -j $((offset + 8)) -N8 "$1")
    echo "${words[1]}.${words[0]}.${words[3]}.${words[2]}"
}

# What Windows Installer's rules (the ICEs) ask of the tables and wixl 0.101
# cannot write: short names beside the long ones (ICE03), the program file's
# version and language, and no hash for it (MsiFileHash is for unversioned
# files), and the rollback action's type (wixl writes no rollback flag: 1 a
# DLL + 64 its result ignored + 256 rollback + 1024 in the script + 2048 no
# impersonation).
helan_msi_fix_tables() {
    local msi=$1 file_version=$2
    msibuild "$msi" -q "UPDATE \`Directory\` SET \`DefaultDir\`='HELANSET|HelanSetup' WHERE \`Directory\`='SETUPFOLDER'" &&
        msibuild "$msi" -q "UPDATE \`File\` SET \`FileName\`='HELANSET.EXE|HelanSetup.exe', \`Version\`='$file_version', \`Language\`='2052' WHERE \`File\`='HelanSetupExe'" &&
        msibuild "$msi" -q "DELETE FROM \`MsiFileHash\` WHERE \`File_\`='HelanSetupExe'" &&
        msibuild "$msi" -q "UPDATE \`CustomAction\` SET \`Type\`=3393 WHERE \`Action\`='UndoHelanInstall'"
}

# helan_msi_build PROGRAM ACTION_DLL VERSION OUT: builds OUT from the program
# file and the custom action DLL. SOURCE_DATE_EPOCH (seconds) sets every
# time in it; 0 (1970) unless set. Fails with no OUT.
helan_msi_build() {
    local program=$1 action=$2 version out=$4 epoch=${SOURCE_DATE_EPOCH:-0} stage status=0
    version=$(helan_msi_version "$3") || return 1
    rm -f "$out"
    stage=$(mktemp -d) || return 1
    cp "$program" "$stage/HelanSetup.exe" && cp "$action" "$stage/HelanSetupAction.dll" &&
        touch -d "@$epoch" "$stage/HelanSetup.exe" "$stage/HelanSetupAction.dll" || status=1
    local product package stamp file_version
    file_version=$(helan_msi_file_version "$stage/HelanSetup.exe") || status=1
    product=$(helan_msi_product_code "$version")
    # A package code per package: another version or other files, another code.
    package=$(helan_msi_guid "HelanSetup.msi PackageCode $version $(cat "$stage/HelanSetup.exe" "$stage/HelanSetupAction.dll" | sha256sum)")
    stamp=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
    if [ $status -eq 0 ]; then
        (cd "$stage" && TZ=UTC faketime -f "@$stamp" wixl -a x86 -D Version="$version" -D ProductCode="$product" \
            -D Program=HelanSetup.exe -D Action=HelanSetupAction.dll -o package.msi "$HELAN_MSI_SOURCE" &&
            TZ=UTC faketime -f "@$stamp" bash -c "$(declare -f helan_msi_wxs_text helan_msi_sql_text helan_msi_restore_texts)
                HELAN_MSI_SOURCE='$HELAN_MSI_SOURCE' helan_msi_restore_texts package.msi '$version'" &&
            TZ=UTC faketime -f "@$stamp" bash -c "$(declare -f helan_msi_fix_tables)
                helan_msi_fix_tables package.msi '$file_version'" &&
            TZ=UTC faketime -f "@$stamp" msibuild package.msi -s "禾岚物流网安装程序" "禾岚物流网" "Intel;2052" "{$package}") \
            >"$stage/log" 2>&1 || status=1
    fi
    if [ $status -eq 0 ]; then
        mv "$stage/package.msi" "$out" || status=1
    else
        sed 's/^/  wixl: /' "$stage/log" >&2
        echo "error: building $out failed" >&2
    fi
    rm -rf "$stage"
    return $status
}
