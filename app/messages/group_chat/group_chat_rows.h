#pragma once

// The rules of the message rows that do not need the view (shared with the
// personal conversation): which row carries a day's header, and whether the
// floating day label shows for the items in view.

#include "messages/shared/day_boundary.h"
#include "messages/shared/positioned_list_adapter.h"
