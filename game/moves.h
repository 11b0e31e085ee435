/** @file moves.h  The man's two moves: grabbing a run of like gems and throwing it back. */
#pragma once

void grab_gems(int column);
void throw_gems(int column);
