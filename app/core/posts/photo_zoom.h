#pragma once

// The zoom of a picture page: a 4×4 matrix in column order.

#include <QList>

namespace quorvinel {

// Exactly 16 entries, each within 0.0001 of the identity matrix's.
bool isIdentityTransform(const QList<double>& matrix);

}  // namespace quorvinel
