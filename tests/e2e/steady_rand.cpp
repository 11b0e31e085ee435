/** @file steady_rand.cpp  Preloaded into the game by the end-to-end tests that must finish
 *  levels quickly: every draw gives the same, so that every piece is the same gem. */

// Draws of 1 make every piece kind 2 and never a special one (a special needs a draw
// that divides by its odds).
extern "C" int rand() { return 1; }
