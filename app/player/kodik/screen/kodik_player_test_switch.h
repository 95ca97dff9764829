#pragma once

// The test switch "--quorvinel-test-open-voice-player=OPEN,CLOSE,URL": OPEN
// seconds after the start the voice-over player screen is pushed for URL
// (no title, from the start) onto the app's navigator, and popped at CLOSE
// seconds.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

struct KodikTestOpenSwitch {
    int openSeconds = 0;
    int closeSeconds = 0;
    QString url;
};

// None when the switch is absent or malformed (CLOSE not after OPEN, no URL).
std::optional<KodikTestOpenSwitch> parseKodikTestOpenSwitch(const QStringList& arguments);

// Schedules the push and the pop on the app clock; `navigator` is asked at
// each step (a StackView).
void scheduleKodikTestOpen(const KodikTestOpenSwitch& test, std::function<QQuickItem*()> navigator);

}  // namespace quorvinel
