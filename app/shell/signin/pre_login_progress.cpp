#include "shell/signin/pre_login_progress.h"

#include "core/errors.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/startup/start_routines.h"

#include <QDebug>

namespace quorvinel {
namespace {

PreLoginProgressHooks& hooks() {
    static PreLoginProgressHooks value;
    return value;
}

Task<void> runStep(std::function<Task<void>(qint64)> step, qint64 userId, const char* failureText) {
    if (!step) co_return;
    try {
        co_await step(userId);
    } catch (...) {
        qDebug().noquote() << QString::fromUtf8(failureText) + errorTextForm(std::current_exception());
    }
}

Task<void> adoptRecent(qint64 userId) { co_await RecentlyViewedStore::instance().adoptGuestProgress(userId); }

Task<void> adoptKodik(qint64 userId) { co_await KodikWatchProgressStore::instance().adoptGuestProgress(userId); }

const StartRoutineRegistration adoptionRoutine{{QStringLiteral("registerGuestProgressAdoption"),
                                                StartPhase::BeforeFirstFrame, 0, [] {
                                                    registerGuestProgressAdoption();
                                                    return Task<void>::ready();
                                                }}};

}  // namespace

void registerGuestProgressAdoption() {
    hooks().adoptGuestRecentProgress = adoptRecent;
    hooks().adoptGuestKodikProgress = adoptKodik;
}

void setPreLoginProgressHooks(PreLoginProgressHooks value) { hooks() = std::move(value); }
const PreLoginProgressHooks& preLoginProgressHooks() { return hooks(); }

Task<void> capturePreLoginProgress(QObject* /*screen*/, qint64 userId) {
    if (userId <= 0) co_return;
    // Copied: a later registration must not change the steps of this sign-in.
    const PreLoginProgressHooks steps = hooks();
    co_await runStep(steps.captureRecovery, userId, "Unable to capture pre-login progress recovery: ");
    co_await runStep(steps.adoptGuestRecentProgress, userId, "Unable to adopt guest recent progress before login: ");
    co_await runStep(steps.adoptGuestKodikProgress, userId, "Unable to adopt guest Kodik progress before login: ");
}

}  // namespace quorvinel
