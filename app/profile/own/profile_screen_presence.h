#pragma once

// The process-wide set of own profile screens that are shown; the app
// backdrop reads it to know whether a profile already draws its background.

#include <QObject>
#include <QPointer>
#include <QSet>

namespace quorvinel {

class ProfileScreenPresence {
public:
    static void setShown(QObject* screen, bool shown);
    static bool isShown(const QObject* screen);
    static qsizetype count();
    static void resetForTesting();
};

}  // namespace quorvinel
