# `cmake --install` into a prefix and into a DESTDIR: the tree holds the game, every data
# file and the desktop files and nothing else; the game started from / finds its data,
# also after the whole tree has been moved; a missing file is named by its full path, a
# missing or broken window icon stops nothing; the uninstall target leaves nothing of the
# game behind.
source "$(dirname "$0")/lib.sh"

note "cmake --install --prefix: the files"
install_build "" "$WORK/prefix"
check_file_list "the prefix" expected_files bin share < <(cd "$WORK/prefix" && find . -type f |
  sed 's|^\./||')
check_data_copied "$WORK/prefix" share
# A prefix whose bin dir is on no PATH: the menu entry names the game by its full path.
check_named_paths "" "$WORK/prefix" "$WORK/prefix/bin/vantrik"

note "the moved tree's game starts from / and quits from the title screen"
mv "$WORK/prefix" "$WORK/moved"
play_installed "$WORK/moved/bin/vantrik" "$WORK/moved/share/vantrik" \
  "$WORK/moved/share/applications/vantrik.desktop"

note "a missing picture or sound is named by the full path tried"
data=$(cd "$WORK/moved/share/vantrik" && pwd -P)
while read -r file message; do
  mv "$data/$file" "$WORK/aside"
  start_game
  expect_exit 1 60
  mv "$WORK/aside" "$data/$file"
  want=${message//@/$data}
  last=$(tail -n 1 "$WORK/game.err")
  case "$last" in
    "$want"?*) ;;
    *) fail "standard error should end with '$want<reason>', but its last line is '$last'" ;;
  esac
done <<'TABLE'
images/uhoh.bmp @/images/uhoh.bmp: can't load: 
sounds/got.wav Couldn't load @/sounds/got.wav: 
sounds/citron.ogg Couldn't load @/sounds/citron.ogg: 
TABLE

note "without its window icon, or with a broken one, the game plays all the same"
icon="$data/icons/vantrik.bmp"
mv "$icon" "$WORK/icon.bmp"
play_installed "$WORK/moved/bin/vantrik" "$data"
head -c 100 "$WORK/icon.bmp" >"$icon"
play_installed "$WORK/moved/bin/vantrik" "$data"
mv "$WORK/icon.bmp" "$icon"

note "DESTDIR with prefix /usr"
install_build "$WORK/root" /usr
check_file_list "the DESTDIR tree" expected_files bin share < <(cd "$WORK/root/usr" &&
  find . -type f | sed 's|^\./||')
check_named_paths "$WORK/root" /usr vantrik
play_installed "$WORK/root/usr/bin/vantrik" "$WORK/root/usr/share/vantrik" \
  "$WORK/root/usr/share/applications/vantrik.desktop"
note "a plain install, then the uninstall target: no file and none of the game's directories left"
manifest="$VANTRIK_BUILD/install_manifest.txt"
[ ! -e "$manifest" ] || cp "$manifest" "$WORK/manifest.saved"
cmake --install "$VANTRIK_BUILD" --prefix "$WORK/plain" >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
check_file_list "the plain install" expected_files bin share < <(cd "$WORK/plain" &&
  find . -type f | sed 's|^\./||')
# Its menu entry's command starts the game, as the desktop would run it.
exec_line=$(sed -n 's/^Exec=//p' "$WORK/plain/share/applications/vantrik.desktop")
version=$(sed -n 's/^## \([0-9.]*\) (.*)$/\1/p' "$E2E_ROOT/CHANGELOG.md" | head -n 1)
$exec_line --version | grep -qx "Vantrik $version" ||
  fail "the menu entry's command '$exec_line --version' does not print the version"
status=0
cmake --build "$VANTRIK_BUILD" --target uninstall >"$WORK/uninstall.log" 2>&1 || status=$?
if [ -e "$WORK/manifest.saved" ]; then mv "$WORK/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
[ "$status" -eq 0 ] || fail "the uninstall target failed: $(cat "$WORK/uninstall.log")"
left=$(find "$WORK/plain" -type f)
[ -z "$left" ] || fail "the uninstall left files: $left"
left=$(find "$WORK/plain" -depth -type d -name 'vantrik*')
[ -z "$left" ] || fail "the uninstall left the game's directories: $left"
[ -d "$WORK/plain/share/applications" ] ||
  fail "the uninstall removed share/applications, which other software shares"
note "ok"
