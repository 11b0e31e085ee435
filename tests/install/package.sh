# The Debian package as scripts/package (`make package`) builds it: named
# vantrik_<version>_<arch>.deb, section games, library dependencies filled in, holding the
# game in the games layout with every data file and the desktop files; unpacked anywhere with
# dpkg -x, its game starts from / and quits from the title screen with status 0.
source "$(dirname "$0")/lib.sh"

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian package dpkg-dev), so no package can be built"
    exit "$SKIP"
  fi
done

note "building the package"
JOBS=4 "$E2E_ROOT/scripts/package" "$WORK/build" >"$WORK/deb-path" 2>"$WORK/package.log" ||
  { tail -n 30 "$WORK/package.log" >&2; fail "scripts/package failed"; }
deb=$(cat "$WORK/deb-path")
version=$(sed -n 's/^project(vantrik VERSION \([0-9.]*\) .*/\1/p' "$E2E_ROOT/CMakeLists.txt")
[ "$(basename "$deb")" = "vantrik_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is called $(basename "$deb")"

note "its fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vantrik ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
for library in 'libsdl1\.2debian' 'libsdl-mixer1\.2' 'libc6'; do
  echo "$depends" | grep -q "$library" || fail "Depends does not name $library: $depends"
done

note "its file list"
check_file_list "the package" games share/games < <(dpkg-deb -c "$deb" |
  awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||')

note "unpacked with dpkg -x, the game starts from / and quits"
dpkg -x "$deb" "$WORK/unpacked"
check_data_copied "$WORK/unpacked/usr" share/games
play_installed "$WORK/unpacked/usr/games/vantrik" "$WORK/unpacked/usr/share/games/vantrik" \
  "$WORK/unpacked/usr/share/applications/vantrik.desktop"
note "ok"
