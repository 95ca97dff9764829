#pragma once

// How a friend picker lays its friends out: one, two or three columns by
// the width it is given, each column a run of consecutive friends.

#include <QList>

#include <optional>

namespace quorvinel {

// The friends' indexes per column; an unbounded width (none, or not finite)
// counts as 360. Columns left empty are dropped.
QList<QList<int>> friendPickColumns(int count, std::optional<double> width);

}  // namespace quorvinel
