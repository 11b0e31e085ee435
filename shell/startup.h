/** @file startup.h  Bringing the media layer and the game up in their fixed order, and
 *  taking them down at the end. */
#pragma once

// Ends the process with status 1 and a message when start-up cannot go on.
void setup();
void shutdown();
