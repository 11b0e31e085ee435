# lintian on the two packages as a distribution would build them, with its maintainer and
# home page set: no error, no warning, and no hardening tag even among the informational ones.
source "$(dirname "$0")/lib.sh"

TEST_MAINTAINER="Test Packager <packager@example.org>"
TEST_URL=https://example.org/vantrik

for tool in lintian:lintian dpkg-buildflags:dpkg-dev; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIP: ${tool%%:*} is missing (Debian package ${tool#*:})"
    exit "$SKIP"
  fi
done

note "building the packages with a maintainer and a home page"
JOBS=4 "$E2E_ROOT/scripts/package" "$WORK/build" "-DVANTRIK_MAINTAINER=$TEST_MAINTAINER" \
  "-DVANTRIK_URL=$TEST_URL" >"$WORK/deb-paths" 2>"$WORK/package.log" ||
  { tail -n 30 "$WORK/package.log" >&2; fail "scripts/package failed"; }
mapfile -t debs <"$WORK/deb-paths"
for deb in "${debs[@]}"; do
  [ "$(dpkg-deb -f "$deb" Maintainer)" = "$TEST_MAINTAINER" ] || fail "$deb: Maintainer not set"
  [ "$(dpkg-deb -f "$deb" Homepage)" = "$TEST_URL" ] || fail "$deb: Homepage not set"
done

note "lintian"
# Status 1 means tags were found, which the check below reads; anything higher means that
# lintian could not do its work. As root (as CI runs it), lintian warns on standard error.
# Its temporary files (mldbm-elf-*, which it does not always remove) go into the work
# directory, which goes with the test however it ends.
mkdir "$WORK/lintian-tmp"
status=0
TMPDIR="$WORK/lintian-tmp" lintian --display-info "${debs[@]}" >"$WORK/lintian.out" \
  2>"$WORK/lintian.err" || status=$?
[ "$status" -le 1 ] || fail "lintian failed with status $status: $(cat "$WORK/lintian.err")"
if grep -Eq '^(E|W): |hardening-' "$WORK/lintian.out"; then
  fail "lintian:
$(cat "$WORK/lintian.out")"
fi
note "ok"
