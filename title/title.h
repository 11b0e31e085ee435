/** @file title.h  The title screen: the sliding, waving title, the bouncing author figure
 *  and the choice of the start level. */
#pragma once

// Runs the title screen until the player starts or quits: L steps `level` (after max_level
// back to 1), Return, Space or any joystick button starts, Escape or Q quits. Keeps the title
// track going; returns 1 to quit, 0 to start a game at `level`, once no button is held.
int title_screen();
