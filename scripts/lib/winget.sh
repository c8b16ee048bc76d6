# The winget manifest of a release (manifest version 1.6.0, the multi-file
# form: version, installer and default-locale files), laid out as in
# microsoft/winget-pkgs: manifests/h/Helan/HelanLogistics/<version>/. Source
# it; it defines functions.

HELAN_WINGET_ID=Helan.HelanLogistics
HELAN_WINGET_MANIFEST_VERSION=1.6.0

# helan_winget_default_url SITE VERSION: where a release is published unless
# HELAN_RELEASE_URL says otherwise.
helan_winget_default_url() { echo "https://$1/download/$2/HelanSetup.exe"; }

# helan_winget_manifest EXE VERSION SITE OUT: writes the three files for the
# released EXE into OUT/manifests/...; prints nothing.
helan_winget_manifest() {
    local exe=$1 version=$2 site=$3 out=$4 dir sha url
    dir=$out/manifests/h/${HELAN_WINGET_ID//.//}/$version
    sha=$(sha256sum <"$exe" | cut -d' ' -f1 | tr a-f A-F)
    url=${HELAN_RELEASE_URL:-$(helan_winget_default_url "$site" "$version")}
    mkdir -p "$dir"
    local header="# Written by scripts/release.
PackageIdentifier: $HELAN_WINGET_ID
PackageVersion: $version"
    cat >"$dir/$HELAN_WINGET_ID.yaml" <<YAML
$header
DefaultLocale: zh-CN
ManifestType: version
ManifestVersion: $HELAN_WINGET_MANIFEST_VERSION
YAML
    # Two scopes of one file: for the user (the default) and, with
    # /ALLUSERS, for every user. The entry in Apps & features is the key
    # HelanSetup in either, which is the ProductCode winget matches.
    # winget puts the log's path in as it is: quoted, a path with a space
    # stays one switch. (/D= is the program's last switch and takes spaces.)
    cat >"$dir/$HELAN_WINGET_ID.installer.yaml" <<YAML
$header
InstallerType: exe
InstallerSwitches:
  Silent: /S
  SilentWithProgress: /S
  Log: /LOG="<LOGPATH>"
  InstallLocation: /D=<INSTALLPATH>
ExpectedReturnCodes:
- InstallerReturnCode: 87
  ReturnResponse: invalidParameter
- InstallerReturnCode: 1602
  ReturnResponse: cancelledByUser
- InstallerReturnCode: 1618
  ReturnResponse: installInProgress
UpgradeBehavior: install
ElevationRequirement: elevatesSelf
ProductCode: HelanSetup
AppsAndFeaturesEntries:
- DisplayName: 禾岚物流网
  Publisher: 禾岚物流网
  DisplayVersion: $version
  ProductCode: HelanSetup
  InstallerType: exe
Installers:
- Architecture: x86
  Scope: user
  InstallerUrl: $url
  InstallerSha256: $sha
- Architecture: x86
  Scope: machine
  InstallerUrl: $url
  InstallerSha256: $sha
  InstallerSwitches:
    Custom: /ALLUSERS
ManifestType: installer
ManifestVersion: $HELAN_WINGET_MANIFEST_VERSION
YAML
    cat >"$dir/$HELAN_WINGET_ID.locale.zh-CN.yaml" <<YAML
$header
PackageLocale: zh-CN
Publisher: 禾岚物流网
PublisherUrl: http://$site/
PackageName: 禾岚物流网
PackageUrl: http://$site/
License: Proprietary
ShortDescription: 禾岚物流网的桌面快捷方式与安装程序
ManifestType: defaultLocale
ManifestVersion: $HELAN_WINGET_MANIFEST_VERSION
YAML
}
