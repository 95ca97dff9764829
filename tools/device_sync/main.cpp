// device_sync --user-id N --user-hash H COMMAND [ARGS]
//
// Runs the device sync engine on the preferences of the user running it (the
// same application data folder as the client), for the account N whose
// session hash is H; the session lives in memory only (no sign-in request,
// nothing written to the keyring). The mirrors come from
// QUORVINEL_API_MIRRORS as in the client.
//   seed COUNT [--title-base ID]  records episode 1 of the titles ID, ID+1, …
//                                 (default 1000) as recently viewed, title i
//                                 at 60 + i seconds, through the store's
//                                 own write path
//   remove-title ID [COUNT]       removes COUNT titles (default 1) from ID on;
//                                 exits without waiting for the sync engine
//                                 to capture the change
//   sync [--manual]               one pass; prints one JSON line {"activity",
//                                 "revision", "cursor", "confirmed_seq",
//                                 "pending", "last_error"}; exit status 0 when
//                                 the pass ended idle, else 1
//   items                         one JSON line {"key", "fingerprint"} per
//                                 synced local record
//   preview                       one JSON line per title the next manual
//                                 sync changes; exit status 1 when none came
//                                 back (sync off, offline, a failure)
//   prefs ENABLED AUTO            the account's two switches (0 or 1); one
//                                 JSON line {"enabled", "auto_sync",
//                                 "last_error"}
// Exit status 2 on bad usage.
#include "core/async/task.h"
#include "core/boot/app_lifecycle.h"
#include "core/json.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/progress_scope.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/titles/anime_details.h"
#include "core/users/user_account.h"
#include "sync/device_sync_controller.h"
#include "sync/device_sync_sources.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QMetaEnum>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace quorvinel;

namespace {

constexpr const char* kUsage =
    "usage: device_sync --user-id N --user-hash H seed COUNT [--title-base ID] | remove-title ID [COUNT]\n"
    "       | sync [--manual] | items | preview | prefs ENABLED AUTO (each 0 or 1)\n";

std::optional<qint64> numberArgument(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

template <class T>
T runToEnd(Task<T> task) {
    QEventLoop loop;
    // Sleeps between events (the timed processEvents() never blocks); the
    // timer looks again at least every 50 ms.
    QTimer wake;
    wake.start(50);
    while (!task.isReady()) loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if constexpr (std::is_void_v<T>) {
        task.result();
    } else {
        return T(task.result());
    }
}

Task<void> seed(qint64 count, qint64 base) {
    for (qint64 i = 0; i < count; ++i) {
        Json map = Json::object();
        map["id"] = base + i;
        map["title"] = "Title " + std::to_string(base + i);
        map["episodes"] = Json::array({Json{{"title", "1 серия"}, {"link", ""}}});
        co_await RecentlyViewedStore::instance().recordEpisodePosition(AnimeDetails::fromJson(map), 0, 1,
                                                                       QStringLiteral("1 серия"), 60 + i);
    }
    co_await RecentlyViewedStore::instance().whenIdle();
}

Task<void> removeTitles(qint64 first, qint64 count) {
    for (qint64 id = first; id < first + count; ++id) co_await RecentlyViewedStore::instance().clearTitleProgress(id);
    co_await RecentlyViewedStore::instance().whenIdle();
}

QString activityText(DeviceSyncActivity activity) {
    const QMetaEnum meta = QMetaEnum::fromType<DeviceSyncActivity>();
    return QString::fromLatin1(meta.valueToKey(int(activity))).toLower();
}

int runSync(bool manual) {
    DeviceSyncController& controller = DeviceSyncController::instance();
    runToEnd(controller.syncNow(manual));
    Json line = Json::object();
    line["activity"] = activityText(controller.activity()).toStdString();
    line["revision"] = controller.revision().toStdString();
    line["cursor"] = controller.cursor().toStdString();
    line["confirmed_seq"] = controller.confirmedSeq();
    line["pending"] = controller.pendingCount();
    line["last_error"] = controller.lastError().isEmpty() ? Json() : Json(controller.lastError().toStdString());
    std::printf("%s\n", dumpJson(line).c_str());
    return controller.activity() == DeviceSyncActivity::Idle ? 0 : 1;
}

// One JSON line per title the next manual sync changes; 1 when no preview
// came back (sync off, offline or a failure on stderr).
int runPreview() {
    DeviceSyncController& controller = DeviceSyncController::instance();
    runToEnd(controller.reloadState());
    const std::optional<std::vector<DeviceSyncPreviewChange>> preview = runToEnd(controller.previewSync());
    if (!preview) {
        if (!controller.lastError().isEmpty()) std::fprintf(stderr, "device_sync: %s\n", qPrintable(controller.lastError()));
        return 1;
    }
    for (const DeviceSyncPreviewChange& change : *preview) {
        Json line = Json::object();
        line["anime_id"] = change.animeId;
        line["title"] = change.title.toStdString();
        line["account"] = change.account ? Json(describeProgressPoint(*change.account).toStdString()) : Json();
        line["after"] = change.result ? Json(describeProgressPoint(*change.result).toStdString()) : Json();
        line["device_changes"] = change.deviceChanges;
        line["account_changes"] = change.accountChanges;
        line["kept_locally"] = change.keptLocally;
        std::printf("%s\n", dumpJson(line).c_str());
    }
    return 0;
}

int runPrefs(bool enabled, bool autoSync) {
    DeviceSyncController& controller = DeviceSyncController::instance();
    runToEnd(controller.reloadState());
    const bool applied = runToEnd(controller.setSyncPreferences(autoSync, enabled)).has_value();
    Json line = Json::object();
    line["enabled"] = controller.enabled();
    line["auto_sync"] = controller.autoSync();
    line["last_error"] = controller.lastError().isEmpty() ? Json() : Json(controller.lastError().toStdString());
    std::printf("%s\n", dumpJson(line).c_str());
    return applied ? 0 : 1;
}

Task<void> printItems(qint64 userId) {
    for (const DeviceSyncProgressItem& item : co_await collectLocalSyncItems(progressScopeOfUser(userId))) {
        Json line = Json::object();
        line["key"] = item.syncKey().toStdString();
        line["fingerprint"] = item.fingerprint().toStdString();
        std::printf("%s\n", dumpJson(line).c_str());
    }
}

// The account in memory: the controller binds to it as after a sign-in.
Task<bool> signIn(qint64 userId, QString hash) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    SecureStore::setInstanceForTesting(keyring);
    UserSession::resetForTesting(keyring);
    Json account = Json::object();
    account["user_id"] = userId;
    account["name"] = "user" + std::to_string(userId);
    account["hash"] = hash.toStdString();
    if (!co_await UserSession::instance().save(UserAccount::fromJson(account))) co_return false;
    // A headless run has no foreground: no pass starts on a timer beside the
    // command's own (a slow run would print that pass's state instead).
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    DeviceSyncController& controller = DeviceSyncController::instance();
    co_await controller.ensureInitialized();
    // After the binding: its own state reload would run beside every command.
    controller.setOperations(controller.engineOperations());
    co_return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvinel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    QStringList args = app.arguments().mid(1);
    std::optional<qint64> userId;
    QString hash;
    while (args.size() >= 2 && args.first().startsWith(u"--")) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == u"--user-id") {
            userId = numberArgument(value);
        } else if (option == u"--user-hash") {
            hash = value.trimmed();
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!userId || *userId < 1 || hash.isEmpty() || args.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    const auto number = [&](int at) { return at < args.size() ? numberArgument(args.at(at)) : std::nullopt; };
    const bool seedCommand = command == u"seed" &&
                             (args.size() == 1 || (args.size() == 3 && args.at(1) == u"--title-base")) && number(0) &&
                             *number(0) >= 0 && (args.size() == 1 || number(2));
    const bool removeCommand = command == u"remove-title" && (args.size() == 1 || args.size() == 2) && number(0) &&
                               (args.size() == 1 || (number(1) && *number(1) >= 1));
    const bool syncCommand = command == u"sync" && (args.isEmpty() || (args.size() == 1 && args.at(0) == u"--manual"));
    const bool itemsCommand = command == u"items" && args.isEmpty();
    const bool previewCommand = command == u"preview" && args.isEmpty();
    const auto flag = [&](int at) { return at < args.size() && (args.at(at) == u"0" || args.at(at) == u"1"); };
    const bool prefsCommand = command == u"prefs" && args.size() == 2 && flag(0) && flag(1);
    if (!seedCommand && !removeCommand && !syncCommand && !itemsCommand && !previewCommand && !prefsCommand) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        if (!runToEnd(signIn(*userId, hash))) {
            std::fprintf(stderr, "device_sync: the session could not be set\n");
            return 1;
        }
        if (seedCommand) {
            runToEnd(seed(*number(0), args.size() == 3 ? *number(2) : 1000));
        } else if (removeCommand) {
            runToEnd(removeTitles(*number(0), args.size() == 2 ? *number(1) : 1));
        } else if (syncCommand || previewCommand || prefsCommand) {
            const int status = syncCommand      ? runSync(!args.isEmpty())
                               : previewCommand ? runPreview()
                                                : runPrefs(args.at(0) == u"1", args.at(1) == u"1");
            std::fflush(stdout);
            return status;
        } else {
            runToEnd(printItems(*userId));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "device_sync: %s\n", e.what());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
