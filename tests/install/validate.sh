# The installed desktop entry, AppStream metainfo and man page pass their own validators:
# desktop-file-validate, appstreamcli validate --no-net (also with the home page and the
# screenshots filled in) and man with its warnings on; the game, the man page and the
# metainfo give the version and the date of the changelog's newest entry.
source "$(dirname "$0")/lib.sh"

for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream man:man-db; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIP: ${tool%%:*} is missing (Debian package ${tool#*:})"
    exit "$SKIP"
  fi
done
install_build "" "$WORK/prefix"
share="$WORK/prefix/share"

note "desktop entry"
desktop-file-validate "$share/applications/vantrik.desktop" >"$WORK/out" 2>&1 ||
  fail "desktop-file-validate: $(cat "$WORK/out")"
[ ! -s "$WORK/out" ] || fail "desktop-file-validate: $(cat "$WORK/out")"
icon=$(sed -n 's/^Icon=//p' "$share/applications/vantrik.desktop")
[ -f "$share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no installed icon named '$icon'"
check_named_paths "" "$WORK/prefix" "$WORK/prefix/bin/vantrik"

note "desktop entry under a prefix with a space: the game's path quoted"
install_build "" "$WORK/my games"
desktop-file-validate "$WORK/my games/share/applications/vantrik.desktop" >"$WORK/out" 2>&1 &&
  [ ! -s "$WORK/out" ] || fail "desktop-file-validate: $(cat "$WORK/out")"
check_named_paths "" "$WORK/my games" "\"$WORK/my games/bin/vantrik\""

# The id is the plain name the desktop entry and the files carry: the project owns no
# domain to build a reverse-DNS id from, and AppStream lets that one warning be lowered.
validate_metainfo() {
  appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$1" \
    >"$WORK/out" 2>&1 || fail "appstreamcli validate $1: $(cat "$WORK/out")"
}
note "metainfo as installed"
validate_metainfo "$share/metainfo/vantrik.metainfo.xml"
# Software centres cut a summary longer than 35 characters (Flathub's limit).
summary=$(sed -n 's|^ *<summary>\(.*\)</summary>$|\1|p' "$share/metainfo/vantrik.metainfo.xml")
[ -n "$summary" ] && [ "${#summary}" -le 35 ] ||
  fail "the metainfo's summary '$summary' is not of 1 to 35 characters"
note "metainfo with a home page, a bug tracker and screenshots"
mkdir -p "$WORK/with-urls"
cmake -DMETAINFO_IN="$E2E_ROOT/dist/vantrik.metainfo.xml.in" \
  -DMETAINFO_OUT="$WORK/with-urls/vantrik.metainfo.xml" \
  -DVANTRIK_URL=https://example.org/vantrik -DVANTRIK_SCREENSHOTS_URL=https://example.org/vantrik/docs \
  -DVANTRIK_BUGTRACKER_URL=https://example.org/vantrik/issues \
  -P "$E2E_ROOT/dist/metainfo.cmake" || fail "the metainfo could not be generated"
grep -c '<screenshot' "$WORK/with-urls/vantrik.metainfo.xml" | grep -qx 4 ||
  fail "the metainfo does not list the three screenshots"
grep -qxF '  <url type="bugtracker">https://example.org/vantrik/issues</url>' \
  "$WORK/with-urls/vantrik.metainfo.xml" || fail "the metainfo names no bug tracker"
validate_metainfo "$WORK/with-urls/vantrik.metainfo.xml"

note "man page"
page="$share/man/man6/vantrik.6.gz"
MANWIDTH=80 man --warnings -l "$page" >"$WORK/man.txt" 2>"$WORK/man.err" ||
  fail "man -l failed: $(cat "$WORK/man.err")"
[ ! -s "$WORK/man.err" ] || fail "man -l warns: $(cat "$WORK/man.err")"
for section in NAME SYNOPSIS OPTIONS CONTROLS FILES ENVIRONMENT; do
  grep -q "^$section" "$WORK/man.txt" || fail "the man page has no $section section"
done
note "one version: the game, the man page and the metainfo give the changelog's newest"
newest=$(sed -n 's/^## \([0-9.]*\) (\(.*\))$/\1 \2/p' "$E2E_ROOT/CHANGELOG.md" | head -n 1)
version=${newest% *}
date=${newest#* }
"$WORK/prefix/bin/vantrik" --version | grep -qx "Vantrik $version" ||
  fail "vantrik --version does not say 'Vantrik $version'"
gzip -dc "$page" | grep -qxF ".TH VANTRIK 6 $date \"Vantrik $version\" \"Games\"" ||
  fail "the man page's header is not of $version, $date: $(gzip -dc "$page" | grep '^\.TH')"
first=$(grep -o '<release [^>]*>' "$share/metainfo/vantrik.metainfo.xml" | head -n 1)
[ "$first" = "<release version=\"$version\" date=\"$date\">" ] ||
  fail "the metainfo's newest release is $first"
note "ok"
