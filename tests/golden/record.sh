#!/bin/bash
# Records the key scripts of the golden replays with the replay test's greedy player, then
# writes their expectations. Run from the repository root after a build, and read the
# differences through before committing them:
#   tests/golden/record.sh [BUILD_DIRECTORY]      (default: build)
# The replay tests check on every run that each script still reaches what it is meant to
# (the levels won, the interlude, a pause, clock freezes, the end by a full board).
set -u
build=${1:-build}
status=0
for test in Replay.EarlyLevelsWonThenBuriedByRows Replay.WideLevelsWithHolesAndSpecials; do
  VANTRIK_RECORD_KEYS=1 "$build/tests/unit_tests" --gtest_filter="$test" --gtest_brief=1 || status=1
  # A script that no longer reaches its milestones fails here: change the player or the
  # recording's settings, not the milestones, unless the replay is meant to cover less.
  VANTRIK_UPDATE_GOLDEN=1 "$build/tests/unit_tests" --gtest_filter="$test" --gtest_brief=1 || status=1
done
exit "$status"
