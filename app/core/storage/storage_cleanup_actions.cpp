#include "core/storage/storage_cleanup_actions.h"

#include "core/api/api_failure_texts.h"
#include "core/apiclient/screen_cache.h"
#include "core/errors.h"
#include "core/storage/storage_cleanup.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"

#include <QDebug>
#include <QUrl>

namespace quorvinel {
namespace {

using Hooks = StorageCleanupActions::Hooks;
using HooksPtr = std::shared_ptr<const Hooks>;

const QString kActionFailed = QStringLiteral("Не удалось выполнить действие. Попробуйте ещё раз.");

bool isShown(const Hooks& hooks) { return !hooks.shown || hooks.shown(); }

Task<bool> confirmWith(HooksPtr hooks, QString actionName) {
    const QString text = translateText(translateKeyedText(QStringLiteral("confirm_cache_action"))) +
                         QStringLiteral(" \"") + actionName + QStringLiteral("\"?");
    try {
        co_return co_await hooks->ask(translateKeyedText(QStringLiteral("confirm_action")), text,
                                      translateKeyedText(QStringLiteral("cancel")),
                                      translateKeyedText(QStringLiteral("clear")));
    } catch (...) {
        co_return false;  // a dialog that could not be shown answers no
    }
}

Task<void> reloadBoth(HooksPtr hooks) {
    if (hooks->reloadDownloads) co_await hooks->reloadDownloads();
    if (hooks->reloadStorageSizes) co_await hooks->reloadStorageSizes();
}

Task<void> confirmAndRunWith(HooksPtr hooks, QString actionName, std::function<Task<void>()> action,
                             QString successMessage) {
    if (!co_await confirmWith(hooks, actionName)) co_return;
    bool failed = false;
    try {
        co_await action();
        co_await reloadBoth(hooks);
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Clean-up failed: ") + errorTextForm(std::current_exception());
        failed = true;
    }
    hooks->toast(failed ? translateText(kActionFailed) : successMessage);
}

Task<void> deleteTitleWith(HooksPtr hooks, qint64 animeId, QString title, std::function<void()> deleted) {
    const QString question =
        translateTextWith(QStringLiteral("Удалить все серии из «{title}»"), {{QStringLiteral("title"), title}});
    if (!co_await confirmWith(hooks, question)) co_return;
    std::exception_ptr failure;
    try {
        co_await hooks->deleteTitle(animeId);
        if (!isShown(*hooks)) co_return;
        if (deleted) deleted();
        co_await reloadBoth(hooks);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isShown(*hooks)) co_return;
    hooks->toast(failure ? apiErrorMessage(failure, translateText(QStringLiteral("удалить скачанные серии")))
                         : translateText(QStringLiteral("Папка аниме очищена")));
}

Task<void> deleteAllWith(HooksPtr hooks) {
    if (!co_await confirmWith(hooks, translateText(QStringLiteral("Удалить все скачанные серии")))) co_return;
    bool failed = false;
    try {
        co_await hooks->deleteAll();
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Clearing the downloads failed: ") + errorTextForm(std::current_exception());
        failed = true;
    }
    // Episodes whose folders stayed are back in the registry: the lists show them.
    try {
        if (isShown(*hooks)) co_await reloadBoth(hooks);
    } catch (...) {
        failed = true;
    }
    if (!isShown(*hooks)) co_return;
    hooks->toast(translateText(failed ? QStringLiteral("Не удалось очистить скачанные серии.")
                                      : QStringLiteral("Скачанные серии очищены")));
}

}  // namespace

StorageCleanupActions::StorageCleanupActions(QPointer<QQuickItem> view, Hooks hooks) {
    if (!hooks.ask) {
        hooks.ask = [view](QString title, QString text, QString no, QString yes) -> Task<bool> {
            const QVariant answer = co_await runAwaitedDialog(
                view, QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AppConfirmDialog.qml")),
                {{QStringLiteral("title"), title},
                 {QStringLiteral("text"), text},
                 {QStringLiteral("noText"), no},
                 {QStringLiteral("yesText"), yes}});
            co_return answer.typeId() == QMetaType::Bool && answer.toBool();
        };
    }
    if (!hooks.toast) hooks.toast = [view](QString text) { showTextToast(view, text); };
    if (!hooks.runAction) hooks.runAction = runCleanup;
    if (!hooks.deleteTitle) hooks.deleteTitle = deleteTitleDownloadsTracked;
    if (!hooks.deleteAll) hooks.deleteAll = deleteAllDownloadsTracked;
    hooks_ = std::make_shared<const Hooks>(std::move(hooks));
}

QString StorageCleanupActions::successMessageKey(const QString& actionKey) {
    if (actionKey == QLatin1String("clear_offline_cache") || actionKey == QLatin1String("clear_posters")) {
        return QStringLiteral("cache_cleared");
    }
    if (actionKey == QLatin1String("clear_recent") || actionKey == QLatin1String("clear_history")) {
        return QStringLiteral("history_cleared");
    }
    return {};
}

Task<void> StorageCleanupActions::runCleanup(QString actionKey) {
    if (actionKey == QLatin1String("clear_offline_cache")) return ScreenCache::clear();
    if (actionKey == QLatin1String("clear_recent")) return clearRecentlyViewed();
    if (actionKey == QLatin1String("clear_history")) return clearWatchHistory();
    if (actionKey == QLatin1String("clear_posters")) return clearImageCache();
    return Task<void>::fromError(std::make_exception_ptr(StateException(QStringLiteral("Unknown clean-up: ") + actionKey)));
}

Task<bool> StorageCleanupActions::confirm(QString actionName) { return confirmWith(hooks_, std::move(actionName)); }

Task<void> StorageCleanupActions::confirmAndRun(QString actionName, std::function<Task<void>()> action,
                                                QString successMessage) {
    return confirmAndRunWith(hooks_, std::move(actionName), std::move(action), std::move(successMessage));
}

Task<void> StorageCleanupActions::runKeyedAction(QString actionKey) {
    auto run = [hooks = hooks_, actionKey] { return hooks->runAction(actionKey); };
    return confirmAndRunWith(hooks_, translateKeyedText(actionKey), run, translateKeyedText(successMessageKey(actionKey)));
}

Task<void> StorageCleanupActions::deleteTitleDownloads(qint64 animeId, QString title, std::function<void()> deleted) {
    return deleteTitleWith(hooks_, animeId, std::move(title), std::move(deleted));
}

Task<void> StorageCleanupActions::deleteAllDownloads() { return deleteAllWith(hooks_); }

}  // namespace quorvinel
