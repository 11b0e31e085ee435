# The packages build reproducibly: two builds of the same sources, in build directories of
# different names, give the same bytes; no build path is left in the binary; in a git
# checkout, every file of the packages carries the last commit's date.
source "$(dirname "$0")/lib.sh"

for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian package dpkg-dev), so no package can be built"
    exit "$SKIP"
  fi
done

# SOURCE_DATE_EPOCH is left to scripts/package, as `make package` leaves it.
unset SOURCE_DATE_EPOCH
for build in first second-build; do
  note "building the packages in $build"
  JOBS=4 "$E2E_ROOT/scripts/package" "$WORK/$build" >"$WORK/$build.paths" 2>"$WORK/$build.log" ||
    { tail -n 30 "$WORK/$build.log" >&2; fail "scripts/package failed in $build"; }
done

note "the same bytes"
while read -r deb; do
  name=$(basename "$deb")
  again="$WORK/second-build/$name"
  if ! cmp -s "$deb" "$again"; then
    dpkg-deb -c "$deb" >"$WORK/one.list"
    dpkg-deb -c "$again" >"$WORK/two.list"
    fail "$name differs between the two builds; its file lists:
$(diff "$WORK/one.list" "$WORK/two.list" || true)"
  fi
done <"$WORK/first.paths"

note "no build path in the binary"
game_deb=$(sed -n 1p "$WORK/first.paths")
dpkg -x "$game_deb" "$WORK/unpacked"
for path in "$WORK/first" "$E2E_ROOT"; do
  if grep -aqF "$path" "$WORK/unpacked/usr/games/vantrik"; then
    fail "the binary holds the path $path"
  fi
done

if commit_time=$(git -C "$E2E_ROOT" log -1 --format=%ct 2>/dev/null); then
  note "every file dated from the last commit"
  want=$(date -u -d "@$commit_time" '+%Y-%m-%d %H:%M')
  while read -r deb; do
    dates=$(TZ=UTC dpkg-deb -c "$deb" | awk '{print $4, $5}' | sort -u)
    [ "$dates" = "$want" ] || fail "$(basename "$deb") holds files dated $dates, not $want"
  done <"$WORK/first.paths"
fi
note "ok"
