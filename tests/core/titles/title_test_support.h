#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <ostream>

namespace quorvinel::testing {

// The default API base the title tests complete site links with; the
// mirror registry's rewriting is left out (addresses pass unchanged).
inline const QString kTestApiBase = QStringLiteral("https://api.example.invalid");

// A hand-made post from tests/core/titles/fixtures.
Json loadPostFixture(const char* name);

QDateTime localTime(int year, int month, int day, int hour, int minute);

}  // namespace quorvinel::testing

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(QStringLiteral("\", \"")).prepend(u'"').append(u'"').toStdString() << ']';
}
