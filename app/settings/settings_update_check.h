#pragma once

// The manual update check of the settings screens (the app bar's action and
// the version row, and the TV settings): the lookup, "up to date" or the
// offer of the found release, and on consent the download dialog, which
// goes on by itself after the check ends.

#include "core/async/task.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>

#include <functional>

namespace quorvinel {

class SettingsUpdateCheck {
public:
    static inline const QString kFailedText = QStringLiteral("Не удалось выполнить действие. Попробуйте ещё раз.");
    static inline const QUrl kDialog{QStringLiteral("qrc:/Quorvinel/Settings/SettingsUpdateDialog.qml")};

    // The screen's view (dialogs over its window; gone or out of its window:
    // the check stops) and its toast. Never fails; completes when the offer
    // dialog, if one was shown, has closed.
    static Task<void> run(QPointer<QQuickItem> view, std::function<void(QString)> toast);

    // Sets the settings screens' hook at start-up.
    static void install();
};

}  // namespace quorvinel
