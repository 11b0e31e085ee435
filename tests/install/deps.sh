# scripts/install-deps on a system without apt-get: it installs nothing, names what is
# missing with the Debian package and what it provides, and fails only when the chosen
# target needs something missing; and for a user who is not root, through a sudo that
# resets the environment, as the real one does. The system is mimicked by a PATH holding
# only the commands each case has.
source "$(dirname "$0")/lib.sh"

# Runs install-deps TARGET with only the named commands on PATH; leaves status and output.
deps_with() {
  local target=$1 tool
  shift
  rm -rf "$WORK/bin"
  mkdir -p "$WORK/bin"
  for tool in bash "$@"; do
    ln -s "$(command -v "$tool")" "$WORK/bin/$tool" || fail "no $tool to offer install-deps"
  done
  STATUS=0
  PATH="$WORK/bin" "$E2E_ROOT/scripts/install-deps" "$target" >"$WORK/deps.out" 2>&1 || STATUS=$?
  OUT=$(cat "$WORK/deps.out")
}

names() { grep -q "^  $1: " <<<"$OUT"; }

PLAYER_TOOLS=(g++ cmake make pkg-config)
DEV_TOOLS=(Xvfb xdotool clang-format desktop-file-validate appstreamcli man)

note "the player's tools there: the player's target passes, naming nothing"
deps_with player "${PLAYER_TOOLS[@]}"
[ "$STATUS" -eq 0 ] && [ -z "$OUT" ] || fail "install-deps player: status $STATUS, said: $OUT"

note "the same system for the developer's target: fails, naming the test tools only"
deps_with dev "${PLAYER_TOOLS[@]}"
[ "$STATUS" -eq 1 ] || fail "install-deps dev: status $STATUS, expected 1; said: $OUT"
grep -q "nothing is installed" <<<"$OUT" || fail "install-deps dev did not say it installs nothing: $OUT"
for pkg in xvfb xdotool clang-format desktop-file-utils appstream man-db; do
  names "$pkg" || fail "install-deps dev did not name $pkg: $OUT"
done
for pkg in g++ cmake make pkg-config; do
  if names "$pkg"; then fail "install-deps dev named $pkg, which is there: $OUT"; fi
done

note "the developer's target without the browser build: the same, but no emscripten or Chromium"
deps_with dev "${PLAYER_TOOLS[@]}"
all_dev=$OUT
STATUS=0
PATH="$WORK/bin" "$E2E_ROOT/scripts/install-deps" dev --no-web >"$WORK/deps.out" 2>&1 || STATUS=$?
OUT=$(cat "$WORK/deps.out")
[ "$STATUS" -eq 1 ] || fail "install-deps dev --no-web: status $STATUS, expected 1; said: $OUT"
for pkg in xvfb clang-format lintian; do
  names "$pkg" || fail "install-deps dev --no-web did not name $pkg: $OUT"
done
for pkg in emscripten chromium; do
  grep -q "^  $pkg: " <<<"$all_dev" || fail "install-deps dev did not name $pkg: $all_dev"
  if names "$pkg"; then fail "install-deps dev --no-web named $pkg: $OUT"; fi
done

note "no compiler: the player's target fails, naming g++ and nothing of the developer's"
deps_with player cmake make pkg-config "${DEV_TOOLS[@]}"
[ "$STATUS" -eq 1 ] || fail "install-deps player without g++: status $STATUS; said: $OUT"
names g++ || fail "install-deps player did not name g++: $OUT"
if names xvfb || names weston; then fail "install-deps player named a test tool: $OUT"; fi

note "no pkg-config: the libraries cannot be found either"
deps_with player g++ cmake make
[ "$STATUS" -eq 1 ] || fail "install-deps player without pkg-config: status $STATUS; said: $OUT"
for pkg in pkg-config libsdl-mixer1.2-dev "libsdl1.2-compat-dev (or libsdl1.2-dev)"; do
  names "$pkg" || fail "install-deps player did not name $pkg: $OUT"
done
note "the browser build's target: names emscripten and Chromium, not the native libraries"
deps_with web cmake make
[ "$STATUS" -eq 1 ] || fail "install-deps web: status $STATUS, expected 1; said: $OUT"
for pkg in emscripten chromium; do
  names "$pkg" || fail "install-deps web did not name $pkg: $OUT"
done
for pkg in g++ pkg-config libsdl-mixer1.2-dev xvfb; do
  if names "$pkg"; then fail "install-deps web named $pkg, which it does not need: $OUT"; fi
done

note "not root: apt-get runs through sudo, and still without questions"
# Stand-ins: id says a user, sudo keeps nothing of the caller's environment, apt-get notes
# what it was asked and with which frontend.
fake() {
  printf '#!/bin/bash\n%s\n' "$2" >"$WORK/fakes/$1"
  chmod +x "$WORK/fakes/$1"
}
mkdir -p "$WORK/fakes"
fake id 'echo 1000'
fake sudo 'echo sudo >>"$FAKE_LOG"; exec env -i FAKE_LOG="$FAKE_LOG" PATH="$PATH" "$@"'
fake apt-get 'echo "apt-get ${DEBIAN_FRONTEND:-unset} $1" >>"$FAKE_LOG"'
fake apt-cache 'exit 0'
rm -rf "$WORK/bin"
mkdir -p "$WORK/bin"
ln -s "$(command -v bash)" "$WORK/bin/bash"
ln -s "$(command -v env)" "$WORK/bin/env"
export FAKE_LOG="$WORK/fake.log"
: >"$FAKE_LOG"
STATUS=0
PATH="$WORK/fakes:$WORK/bin" "$E2E_ROOT/scripts/install-deps" player >"$WORK/deps.out" 2>&1 || STATUS=$?
[ "$STATUS" -eq 0 ] || fail "install-deps player with the stand-ins: status $STATUS; said: $(cat "$WORK/deps.out")"
want="sudo
apt-get noninteractive update
sudo
apt-get noninteractive install"
[ "$(cat "$FAKE_LOG")" = "$want" ] || fail "apt-get was run as:
$(cat "$FAKE_LOG")
expected:
$want"
note "ok"
