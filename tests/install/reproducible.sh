# The packages build reproducibly: two builds of the same sources, in build directories of
# different names and under the umasks 022 and 002, give the same bytes; no build path is left in the binary; in a git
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
# A umask of 002, as many desktops set for their users, leaves group-writable files behind.
for build in first:022 second-build:002; do
  mask=${build#*:}
  build=${build%:*}
  note "building the packages in $build, under umask $mask"
  (umask "$mask" && JOBS=4 "$E2E_ROOT/scripts/package" "$WORK/$build") >"$WORK/$build.paths" \
    2>"$WORK/$build.log" || { tail -n 30 "$WORK/$build.log" >&2; fail "scripts/package failed in $build"; }
done
[ "$(wc -l <"$WORK/first.paths")" -eq 3 ] || fail "scripts/package made: $(cat "$WORK/first.paths")"

note "the same bytes"
while read -r deb; do
  name=$(basename "$deb")
  again="$WORK/second-build/$name"
  if ! cmp -s "$deb" "$again"; then
    { ar tv "$deb" && dpkg-deb -c "$deb"; } >"$WORK/one.list"
    { ar tv "$again" && dpkg-deb -c "$again"; } >"$WORK/two.list"
    fail "$name differs between the two builds; its members and file lists:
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
