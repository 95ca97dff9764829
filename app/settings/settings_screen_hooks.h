#pragma once

// What the settings screen's sections and actions get from the areas that
// build them: each section's view, and the update check of the app bar.

#include "core/async/task.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>

#include <functional>

namespace quorvinel {

struct SettingsScreenHooks {
    static SettingsScreenHooks& instance();

    // Section id -> its view; a section without one shows a placeholder card.
    QHash<QString, QUrl> sectionViews;
    // The app bar's update check over the screen's view, with the screen's
    // toast; unset, the action does nothing.
    std::function<Task<void>(QPointer<QQuickItem> view, std::function<void(QString)> toast)> checkForUpdates;
};

}  // namespace quorvinel
