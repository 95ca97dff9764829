#pragma once

// The confirmations, clean-ups and result toasts behind the settings
// screen's data buttons. The screen hands in its view, its two reloads and
// whether it is still shown.

#include "core/async/task.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <functional>
#include <memory>

namespace quorvinel {

class StorageCleanupActions {
public:
    struct Hooks {
        // A yes/no dialog: title, text, the no and the yes button's label.
        std::function<Task<bool>(QString title, QString text, QString no, QString yes)> ask;
        std::function<void(QString text)> toast;
        std::function<Task<void>()> reloadDownloads;
        std::function<Task<void>()> reloadStorageSizes;
        std::function<bool()> shown;
        // Filled with the real clean-ups; tests replace them.
        std::function<Task<void>(QString actionKey)> runAction;
        std::function<Task<void>(qint64 animeId)> deleteTitle;
        std::function<Task<void>()> deleteAll;
    };

    // Dialogs and toasts over `view`; empty hooks take the defaults.
    explicit StorageCleanupActions(QPointer<QQuickItem> view, Hooks hooks = {});

    // True only when the user chose the clear button.
    Task<bool> confirm(QString actionName);
    // Never fails.
    Task<void> confirmAndRun(QString actionName, std::function<Task<void>()> action, QString successMessage);
    // One of "clear_offline_cache", "clear_recent", "clear_history", "clear_posters".
    Task<void> runKeyedAction(QString actionKey);
    // `deleted` runs once the title's downloads are gone and the screen is shown.
    Task<void> deleteTitleDownloads(qint64 animeId, QString title, std::function<void()> deleted = {});
    Task<void> deleteAllDownloads();

    // The success message key of an action key; empty for an unknown one.
    static QString successMessageKey(const QString& actionKey);
    // The clean-up of an action key.
    static Task<void> runCleanup(QString actionKey);

private:
    // Shared with running flows, which may outlive this object and the screen.
    std::shared_ptr<const Hooks> hooks_;
};

}  // namespace quorvinel
