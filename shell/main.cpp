/** @file main.cpp  The entry point: the options first, so that the texts print without
 *  opening a window, then the run. */
#include "shell/options.h"
#include "shell/play_loop.h"

int main(int argc, char** argv) {
  handle_options(argc, argv);
  return run_vantrik();
}
