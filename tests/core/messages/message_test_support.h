#pragma once

#include "core/json.h"

#include <QString>

#include <ostream>
#include "support/qt_printers.h"

namespace quorvinel::test {

inline Json J(const char* text) { return parseJson(QString::fromUtf8(text)); }
inline QString Q(const char* text) { return QString::fromUtf8(text); }

// True when `text` holds a surrogate without its partner.
inline bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ++i;
                continue;
            }
            return true;
        }
        if (c.isLowSurrogate()) return true;
    }
    return false;
}

}  // namespace quorvinel::test
