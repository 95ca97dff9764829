#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>
#include "support/qt_printers.h"

namespace quorvinel::testing {

// The default API base the title tests complete site links with; the
// mirror registry's rewriting is left out (addresses pass unchanged).
inline const QString kTestApiBase = QStringLiteral("https://api.example.invalid");

// A hand-made post from tests/core/titles/fixtures.
Json loadPostFixture(const char* name);

QDateTime localTime(int year, int month, int day, int hour, int minute);

}  // namespace quorvinel::testing
