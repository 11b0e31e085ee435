# The Debian packages as scripts/package (`make package`) builds them: vantrik_<version>_<arch>.deb
# and vantrik-data_<version>_all.deb, section games, packed with xz, and
# vantrik-dbgsym_<version>_<arch>.ddeb; the game depends on the data at its own version and
# then on sdl12-compat before classic SDL, the data (Multi-Arch: foreign) on nothing; each
# holds its own files in the games layout; the game's binary is hardened and stripped, its
# debugging information found by its build id. Unpacked together anywhere with
# dpkg -x, the game starts from / and quits from the title screen with status 0.
source "$(dirname "$0")/lib.sh"

for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian packages dpkg-dev and binutils), so no package can be built"
    exit "$SKIP"
  fi
done

note "building the packages"
JOBS=4 "$E2E_ROOT/scripts/package" "$WORK/build" >"$WORK/deb-paths" 2>"$WORK/package.log" ||
  { tail -n 30 "$WORK/package.log" >&2; fail "scripts/package failed"; }
game_deb=$(sed -n 1p "$WORK/deb-paths")
data_deb=$(sed -n 2p "$WORK/deb-paths")
debug_deb=$(sed -n 3p "$WORK/deb-paths")
version=$(sed -n 's/^## \([0-9.]*\) (.*)$/\1/p' "$E2E_ROOT/CHANGELOG.md" | head -n 1)
arch=$(dpkg --print-architecture)
[ "$(basename "$game_deb")" = "vantrik_${version}_$arch.deb" ] ||
  fail "the game's package is called $(basename "$game_deb")"
[ "$(basename "$data_deb")" = "vantrik-data_${version}_all.deb" ] ||
  fail "the data's package is called $(basename "$data_deb")"
[ "$(basename "$debug_deb")" = "vantrik-dbgsym_${version}_$arch.ddeb" ] ||
  fail "the debugging information's package is called $(basename "$debug_deb")"

note "their fields"
field() { dpkg-deb -f "$1" "$2"; }
while read -r deb name architecture; do
  for want in "Package $name" "Version $version" "Section games" "Architecture $architecture" \
    "Maintainer The Vantrik developers"; do
    got=$(field "$deb" "${want%% *}")
    [ "$got" = "${want#* }" ] || fail "$name: ${want%% *}: '$got', expected '${want#* }'"
  done
done <<EOF
$game_deb vantrik $arch
$data_deb vantrik-data all
EOF
[ -z "$(field "$data_deb" Depends)" ] || fail "vantrik-data depends on: $(field "$data_deb" Depends)"
# The data serves the game of any architecture.
[ "$(field "$data_deb" Multi-Arch)" = foreign ] ||
  fail "vantrik-data: Multi-Arch: '$(field "$data_deb" Multi-Arch)', expected 'foreign'"
for deb in "$game_deb" "$data_deb" "$debug_deb"; do
  members=$(ar t "$deb" | tr '\n' ' ')
  case "$members" in
    "debian-binary control.tar."?*" data.tar.xz ") ;;
    *) fail "$(basename "$deb") is not packed with xz: $members" ;;
  esac
done
for want in "Package vantrik-dbgsym" "Version $version" "Section debug" "Architecture $arch" \
  "Depends vantrik (= $version)" "Auto-Built-Package debug-symbols"; do
  got=$(field "$debug_deb" "${want%% *}")
  [ "$got" = "${want#* }" ] || fail "vantrik-dbgsym: ${want%% *}: '$got', expected '${want#* }'"
done
# One dependency a line, each with its alternatives.
field "$game_deb" Depends | sed 's/, /\n/g' >"$WORK/depends"
depends=$(cat "$WORK/depends")
[ "$(head -n 1 "$WORK/depends")" = "vantrik-data (= $version)" ] ||
  fail "the game's first dependency is not vantrik-data (= $version): $depends"
# Right after the data: apt goes through the list in order, and SDL_mixer's own dependency
# on libsdl1.2debian would otherwise bring classic SDL in first.
sed -n 2p "$WORK/depends" |
  grep -Eqx 'libsdl1\.2-compat-shim( \(>= [0-9.]+\))? \| libsdl1\.2debian( \(>= [0-9.]+\))?' ||
  fail "the second dependency is not 'libsdl1.2-compat-shim (>= V) | libsdl1.2debian (>= V)': $depends"
for library in 'libsdl-mixer1\.2' 'libc6'; do
  grep -Eq "^$library( |$)" "$WORK/depends" || fail "Depends does not name $library: $depends"
done

note "their file lists"
files_of() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||'; }
check_file_list "the game's package" game_files games < <(files_of "$game_deb")
data_package_files() {
  data_files share/games
  printf '%s\n' share/doc/vantrik-data/copyright share/doc/vantrik-data/changelog.gz
}
check_file_list "the data's package" data_package_files < <(files_of "$data_deb")

note "unpacked together with dpkg -x, the hardened game starts from / and quits"
dpkg -x "$game_deb" "$WORK/unpacked"
dpkg -x "$data_deb" "$WORK/unpacked"
binary="$WORK/unpacked/usr/games/vantrik"
# Debian's hardening, as readelf shows it: a position-independent executable with read-only
# relocations bound at start-up, stack protection and fortified calls.
readelf -h "$binary" | grep -q 'Type: *DYN' || fail "the binary is not position-independent"
readelf -lW "$binary" | grep -q GNU_RELRO || fail "the binary has no read-only relocations (relro)"
readelf -dW "$binary" | grep -q 'BIND_NOW' || fail "the binary is not bound now"
symbols=$(readelf --dyn-syms -W "$binary")
grep -q __stack_chk_fail <<<"$symbols" || fail "the binary has no stack protector"
grep -Eq '__[a-z]+printf_chk' <<<"$symbols" || fail "the binary's printf calls are not fortified"
check_data_copied "$WORK/unpacked/usr" share/games
check_named_paths "$WORK/unpacked" /usr vantrik

note "the debugging information: found by the game's build id, and enough to read a crash"
build_id=$(readelf -nW "$binary" | sed -n 's/.*Build ID: *//p')
[ -n "$build_id" ] || fail "the game's binary has no build id"
[ "$(field "$debug_deb" Build-Ids)" = "$build_id" ] ||
  fail "vantrik-dbgsym: Build-Ids: '$(field "$debug_deb" Build-Ids)', the binary's is $build_id"
if readelf -SW "$binary" | grep -q '\.debug_info'; then fail "the game's binary is not stripped"; fi
dpkg -x "$debug_deb" "$WORK/debug"
debug_file="$WORK/debug/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
[ -f "$debug_file" ] || fail "vantrik-dbgsym holds no ${debug_file#"$WORK/debug"}: $(dpkg-deb -c "$debug_deb")"
readelf -SW "$debug_file" | grep -q '\.debug_info' || fail "the debugging file holds no .debug_info"
# Its doc dir is the game's, which it depends on, as debhelper makes such packages.
[ "$(readlink "$WORK/debug/usr/share/doc/vantrik-dbgsym")" = vantrik ] ||
  fail "vantrik-dbgsym's doc dir is not a link to the game's"
(cd "$WORK/debug" && md5sum --quiet -c <(dpkg-deb --ctrl-tarfile "$debug_deb" | tar -xO ./md5sums)) ||
  fail "vantrik-dbgsym's md5sums do not match its files"
play_installed "$binary" "$WORK/unpacked/usr/share/games/vantrik" \
  "$WORK/unpacked/usr/share/applications/vantrik.desktop"
note "ok"
