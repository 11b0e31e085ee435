// The contact sheet: every picture with its id and name, and the two screens put together from
// them.
#pragma once

#include <vector>

#include "canvas.h"

// PICTURES are in catalogue order.
Image draw_contact_sheet(const std::vector<Image>& pictures);
