#pragma once

// What the settings screen's sections and actions get from the areas that
// build them: each section's view, and the update check of the app bar.

#include "core/async/task.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <functional>

namespace quorvinel {

struct SettingsScreenHooks {
    static SettingsScreenHooks& instance();

    // Section id -> its view; a section without one shows a placeholder card.
    QHash<QString, QUrl> sectionViews;
    // The app bar's update check; unset, the action does nothing.
    std::function<Task<void>()> checkForUpdates;
};

}  // namespace quorvinel
