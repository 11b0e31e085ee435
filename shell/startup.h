/** @file startup.h  Bringing the media layer and the game up in their fixed order, and
 *  taking them down at the end. */
#pragma once

// Brings up video, joystick, key repeat, window, cursors, pictures, level 1, the explosion
// ring, the points, the random seed and audio, in that order. Ends the process with status 1
// and a message when start-up cannot go on.
void setup();
void shutdown();  // closes the joystick and shuts the library down
