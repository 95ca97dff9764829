#pragma once

#include "core/json.h"

#include <QByteArray>

namespace quorvinel::test {

// A JSON value from its text, as the service sends it.
inline Json json(const char* text) { return parseJson(QByteArray(text)); }

}  // namespace quorvinel::test
