# Shared by the install tests: the files an install must hold, and running an installed game
# from / under the test's X server. Builds on the end-to-end helpers (tests/e2e/lib.sh).
set -u
: "${VANTRIK_BUILD:?the build directory}"
source "$E2E_ROOT/tests/e2e/lib.sh"

: "${ICON_SIZES:?the hicolor icon sizes, from the build}"
SKIP=77  # ctest's code for a test that cannot run here

# Installs the build under test into ROOT with prefix PREFIX (DESTDIR when ROOT is given),
# both components, as a plain install does. By component, so that the build's own
# install_manifest.txt, a player's record of the last real install, is not overwritten by
# the test's.
install_build() {
  local root=$1 prefix=$2 component
  for component in game data; do
    DESTDIR=$root cmake --install "$VANTRIK_BUILD" --prefix "$prefix" --component "$component" \
      >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
  done
}

# The files of the game's component, relative to the prefix, for a bin dir.
game_files() {
  local bindir=$1 size
  echo "$bindir/vantrik"
  for size in $ICON_SIZES; do echo "share/icons/hicolor/${size}x$size/apps/vantrik.png"; done
  echo share/applications/vantrik.desktop
  echo share/metainfo/vantrik.metainfo.xml
  echo share/man/man6/vantrik.6.gz
  echo share/doc/vantrik/copyright
  echo share/doc/vantrik/changelog.gz
  echo share/doc/vantrik/README.md.gz
}

# The files of the data component, relative to the prefix, for a data dir.
data_files() {
  local datadir=$1
  (cd "$E2E_ROOT/data" && find images sounds -type f) | sed "s|^|$datadir/vantrik/|"
  echo "$datadir/vantrik/icons/vantrik.bmp"
}

# What a plain install holds, sorted: both components.
expected_files() {
  { game_files "$1" && data_files "$2"; } | LC_ALL=C sort
}

# Fails unless the list of files on standard input is exactly the one that the command
# LISTER... prints (in any order). Feed it with `< <(...)`, not a pipe: in a pipe it runs in
# a subshell, and its failure would not end the test.
check_file_list() {
  local what=$1
  shift
  LC_ALL=C sort >"$WORK/found"
  "$@" | LC_ALL=C sort >"$WORK/expected"
  diff -u "$WORK/expected" "$WORK/found" >"$WORK/list.diff" ||
    fail "$what does not hold what it should (- missing, + not expected):
$(cat "$WORK/list.diff")"
}

# Fails unless the menu entry and the man page of the tree in ROOT (an install's DESTDIR, or
# empty) name what the install holds, as seen from inside it: the entry runs the game at
# EXEC (its name alone where its bin dir is on every PATH), and the man page's SEE ALSO names
# the installed README.
check_named_paths() {
  local root=$1 prefix=$2 exec=$3 got readme
  got=$(sed -n 's/^Exec=//p' "$root$prefix/share/applications/vantrik.desktop")
  [ "$got" = "$exec" ] || fail "the menu entry of $prefix runs '$got', not '$exec'"
  readme=$(gzip -dc "$root$prefix/share/man/man6/vantrik.6.gz" | sed -n '/^\.SH SEE ALSO/{n;s/^\.I //p}')
  [ "$readme" = "$prefix/share/doc/vantrik/README.md.gz" ] && [ -f "$root$readme" ] ||
    fail "the man page of $prefix names '$readme', which is not the installed README"
}

# Fails unless the tree under PREFIX holds every data file byte for byte.
check_data_copied() {
  local prefix=$1 datadir=$2 file
  while read -r file; do
    cmp -s "$E2E_ROOT/data/$file" "$prefix/$datadir/vantrik/$file" ||
      fail "$prefix/$datadir/vantrik/$file differs from data/$file"
  done < <(cd "$E2E_ROOT/data" && find images sounds -type f && echo icons/vantrik.bmp)
}

# True when the title shows, read with the installed game's own pictures.
installed_title_showing() {
  snap || return 1
  SEEN="title: $(screen_tool title "$SHOT" "$DATA")"
  [ "$SEEN" != "title: none" ]
}

# The window's class must be the one the desktop entry names, so that docks match the
# running game to its menu entry, and the window must carry the 32x32 icon.
check_window() {
  local desktop=$1 wanted class
  command -v xprop >/dev/null || fail "xprop is missing (Debian package x11-utils)"
  wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  class=$(xprop -id "$WIN" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p')
  [ -n "$wanted" ] && [ "$class" = "$wanted" ] ||
    fail "the window's class is '$class', the desktop entry names '$wanted'"
  # The icon as the window carries it: width, height, then one ARGB value a pixel. The
  # picture's magenta must have become transparent, the rest opaque.
  local icon
  icon=$(xprop -id "$WIN" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr ',' '\n' |
    awk 'NR == 1 {w = $1} NR == 2 {h = $1}
         NR > 2 {a = int($1 / 16777216) % 256; if (a == 0) clear++; else if (a == 255) solid++}
         END {print w "x" h, clear + 0, solid + 0}')
  case "$icon" in
    "32x32 0 "* | "32x32 "*" 0") fail "the window icon is not partly transparent: $icon" ;;
    "32x32 "*) ;;
    *) fail "the window has no 32x32 icon: $icon" ;;
  esac
}

# Starts the installed game BINARY from / (its data in DATA_DIR), waits for the title
# screen, checks the window against DESKTOP_FILE (when given), quits with q and expects
# status 0.
play_installed() {
  VANTRIK=$1 DATA=$2
  GAME_DIR=/
  start_game
  find_window
  wait_for "the title screen of $VANTRIK" 30 installed_title_showing
  [ -z "${3:-}" ] || check_window "$3"
  press q
  expect_exit 0 30
}
