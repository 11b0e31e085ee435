/** @file options.cpp  Option handling and the program's texts. */
#include "shell/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media/display.h"
#include "media/sound.h"

#ifndef VANTRIK_VERSION
#error "the build defines VANTRIK_VERSION, from the newest entry of CHANGELOG.md"
#endif

namespace {
// Writes to standard output and leaves the ending of the process to handle_options.
void print_version() {
  // VANTRIK_VERSION goes to a %s, so the build must define it as a quoted string, not as a bare
  // number.
  std::printf("\nVantrik %s\n\n", VANTRIK_VERSION);
  std::printf("February 11, 2002\n");
  std::printf("A falling-gems puzzle game, written by the Vantrik developers.\n");
  std::printf("Made by the Vantrik developers, 2026.\n\n");
  std::printf("Pictures, sounds and music made from code by the Vantrik developers.\n");
  std::printf("Contact: the Vantrik developers, through the project's issue tracker.\n\n");
  std::printf("Web site: the project's repository.\n\n");
  LibraryVersion v = compiled_library_version();
  std::printf("SDL version %d.%d.%d\n\n", v.major, v.minor, v.patch);
}

// The adjacent literals join into one string, so each line needs its own \n; without it two lines
// of the help would run together.
constexpr const char* HELP_TEXT =
    "VANTRIK HELP\n"
    "How To Play:\n"
    "  Use the man to grab and throw gems.\n"
    "  Match 3+ in a column when you throw to get a line.\n"
    "  Get enough lines to beat the level.\n"
    "  Gems come down at you from the top.\n"
    "  If the screen fills, the game ends.\n\n"
    "Special Pieces:  (You can't grab them)\n"
    "  Activate them by including them in a match.\n"
    "  - Bombs explode.\n"
    "  - Clocks stop the gems from coming for a while.\n"
    "  - Wildcards (question-marks) make for more matches.\n\n"
    "Controls:\n"
    "  Left/Right - Move left/right\n"
    "  K/L        - Move left/right\n"
    "  Up/Down    - Throw/Grab\n"
    "  A/Z        - Throw/Grab\n"
    "  Return     - Get more gems immediately\n"
    "  Space / P  - Pause\n"
    "  S          - Toggle sound\n"
    "  Q/Escape   - Abort game\n\n"
    "Mouse:\n"
    "  Click Left/Right of Man - Move left/right\n"
    "  Left-click Above Man    - Grab\n"
    "  Right-click Above man   - Throw\n\n"
    "Joystick:\n"
    "  Left/Right - Move left/right\n"
    "  Button 1/2 - Throw/Grab\n"
    "  Button 3/4 - Get more gems immediately\n\n";
}  // namespace

// Standard error gets the text even for status 0, so "--usage" leaves standard output empty,
// unlike "--help" and "--version".
void usage(int status) {
  std::fprintf(stderr, "Usage: vantrik [--nomusic] | --version | --help | --usage\n\n");
  std::exit(status);
}

// Runs before run_vantrik, so an exit from here comes before any progress file is read or any save
// at exit is registered.
void handle_options(int argc, char** argv) {
  // start_audio reads this later to decide whether to load the tracks, so it must be settled
  // before start-up.
  no_music = 0;
  if (argc < 2) return;
  // At most one option is taken: "vantrik --nomusic --help" has argc 3 and ends here with status
  // 1, printing no help.
  if (argc > 2) usage(1);
  const char* option = argv[1];
  if (std::strcmp(option, "--version") == 0) {
    print_version();
    std::exit(0);
  }
  if (std::strcmp(option, "--help") == 0) {
    // fputs writes the text as it stands, so a percent sign added to it would need no escaping.
    std::fputs(HELP_TEXT, stdout);
    std::exit(0);
  }
  if (std::strcmp(option, "--nomusic") == 0) {
    no_music = 1;
    return;
  }
  if (std::strcmp(option, "--usage") == 0) usage(0);
  // Reached only when no comparison matched, since usage(0) does not return; matches are exact, so
  // "--Help" or an empty argument ends with status 1.
  usage(1);
}
