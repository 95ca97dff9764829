#include "messages/shared/day_boundary.h"

namespace quorvinel {

bool isSameCalendarDay(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

}  // namespace quorvinel
