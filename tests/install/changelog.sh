# CHANGELOG.md as the build reads it (dist/changelog.cmake): the newest entry gives the
# version and the date; every entry becomes an AppStream release and a Debian changelog
# entry, which dpkg-parsechangelog reads back with the right weekday; a changelog that does
# not parse stops the build with the line at fault.
source "$(dirname "$0")/lib.sh"

# Reads the changelog FILE; leaves status, messages and the results in $WORK/out.*.
read_changelog() {
  cat >"$WORK/read.cmake" <<CMAKE
include("$E2E_ROOT/dist/changelog.cmake")
vantrik_read_changelog("$1")
file(WRITE "$WORK/out.version" "\${VANTRIK_VERSION} \${VANTRIK_RELEASE_DATE} \${VANTRIK_RELEASE_EPOCH}")
file(WRITE "$WORK/out.xml" "\${VANTRIK_RELEASES_XML}")
string(REPLACE "@MAINTAINER@" "A Packager <packager@example.org>" text "\${VANTRIK_RELEASES_TEXT}")
file(WRITE "$WORK/out.changelog" "\${text}")
CMAKE
  rm -f "$WORK"/out.*
  STATUS=0
  cmake -P "$WORK/read.cmake" >"$WORK/raw" 2>&1 || STATUS=$?
  tr -s ' \n' ' ' <"$WORK/raw" >"$WORK/messages"  # CMake wraps its messages' lines
}

note "two entries: the newest gives the version; both become releases, newest first"
cat >"$WORK/two.md" <<'MD'
# Changes

Some words about the file.

## 1.10 (2027-03-01)

- Faster rows; the clocks & bombs are <louder>, and this item goes on for long enough that
  it must be wrapped for the Debian changelog, whose lines stay within eighty columns.
- A second item.

## 1.9 (2026-12-21)

- The first release.
MD
read_changelog "$WORK/two.md"
[ "$STATUS" -eq 0 ] || fail "the changelog did not parse: $(cat "$WORK/messages")"
[ "$(cat "$WORK/out.version")" = "1.10 2027-03-01 $(date -u -d 2027-03-01 +%s)" ] ||
  fail "version, date and time: $(cat "$WORK/out.version")"
releases=$(grep -o '<release version="[^"]*" date="[^"]*"' "$WORK/out.xml" | tr '\n' ' ')
[ "$releases" = '<release version="1.10" date="2027-03-01" <release version="1.9" date="2026-12-21" ' ] ||
  fail "the releases: $releases"
grep -qF '<li>Faster rows; the clocks &amp; bombs are &lt;louder&gt;, and this item goes on' \
  "$WORK/out.xml" || fail "the first item is not in the releases as escaped text: $(cat "$WORK/out.xml")"
[ "$(grep -c '<li>' "$WORK/out.xml")" -eq 3 ] || fail "the releases do not hold three items"
long=$(awk 'length > 80' "$WORK/out.changelog")
[ -z "$long" ] || fail "Debian changelog lines over 80 columns: $long"
if command -v dpkg-parsechangelog >/dev/null; then
  parse() { dpkg-parsechangelog -l "$WORK/out.changelog" "$@" 2>"$WORK/parse.err"; }
  [ "$(parse -S Version)" = 1.10 ] || fail "dpkg-parsechangelog: version $(parse -S Version)"
  entries=$(parse --all --format rfc822 | grep -E '^(Version|Date):' | tr '\n' ' ')
  [ "$entries" = "Version: 1.10 Date: $(date -u -R -d 2027-03-01) Version: 1.9 Date: $(date -u -R -d 2026-12-21) " ] ||
    fail "dpkg-parsechangelog, every entry: $entries"
  [ ! -s "$WORK/parse.err" ] || fail "dpkg-parsechangelog warns: $(cat "$WORK/parse.err")"
fi

note "changelogs that do not parse stop the build, naming the line"
while IFS='|' read -r name body message; do
  printf '# Changes\n\n%b' "$body" >"$WORK/$name.md"
  read_changelog "$WORK/$name.md"
  [ "$STATUS" -ne 0 ] || fail "$name: the changelog parsed"
  grep -qF "$message" "$WORK/messages" || fail "$name: no '$message' in: $(cat "$WORK/messages")"
done <<'TABLE'
no-date|## 1.0\n\n- An item.\n|no-date.md:3: a release heading must read
stray-line|## 1.0 (2027-01-01)\n\n- An item.\nNot an item.\n|stray-line.md:6: in a release entry every line is an item
no-entry|Nothing released yet.\n|no-entry.md: no release entry
empty-entry|## 1.1 (2027-02-01)\n\n## 1.0 (2027-01-01)\n\n- An item.\n|the entry of 1.1 lists nothing
TABLE

note "the repository's own changelog parses"
read_changelog "$E2E_ROOT/CHANGELOG.md"
[ "$STATUS" -eq 0 ] || fail "CHANGELOG.md did not parse: $(cat "$WORK/messages")"
note "ok"
