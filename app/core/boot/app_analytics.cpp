#include "core/boot/app_analytics.h"

#include "core/log/app_log_service.h"
#include "core/service_reset.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quorvinel {
namespace {

struct AnalyticsState {
    std::shared_ptr<AnalyticsBackend> backend;  // the instance, once initialised
    bool initialized = false;
    std::optional<Task<void>> pending;
    std::shared_ptr<AnalyticsBackend> next;  // what the next initialisation uses
};

AnalyticsState& analytics() {
    static AnalyticsState state;
    return state;
}

std::shared_ptr<AnalyticsBackend> backendToInitialize() {
    AnalyticsState& state = analytics();
    if (!state.next) state.next = std::make_shared<DisabledAnalyticsBackend>();
    return state.next;
}

const ServiceReset analyticsReset([] { AppAnalytics::resetForTesting(); });

}  // namespace

Task<void> AppAnalytics::initialize() {
    AnalyticsState& state = analytics();
    const std::shared_ptr<AnalyticsBackend> backend = backendToInitialize();
    try {
        co_await backend->initialize();
        state.backend = backend;
        state.initialized = true;
    } catch (...) {
        state.backend.reset();
        state.initialized = false;
    }
    // Cleared in both cases: a failed attempt is tried again next time.
    state.pending.reset();
}

Task<void> AppAnalytics::ensureInitialized() {
    AnalyticsState& state = analytics();
    if (state.initialized && state.backend) return Task<void>::ready();
    if (state.pending) return *state.pending;
    // Stored before it runs, so a backend that answers at once still clears it.
    const Completer<void> started;
    state.pending = started.task();
    launch([started]() -> Task<void> {
        co_await initialize();
        started.complete();
    });
    return started.task();
}

Task<void> AppAnalytics::logEvent(QString name, std::optional<QVariantMap> parameters) {
    try {
        co_await ensureInitialized();
        const std::shared_ptr<AnalyticsBackend> backend = analytics().backend;
        if (!backend) co_return;
        QString line = QStringLiteral("Analytics event ") + name;
        if (parameters && !parameters->isEmpty()) {
            line += u' ' + QString::fromUtf8(
                               QJsonDocument(QJsonObject::fromVariantMap(*parameters)).toJson(QJsonDocument::Compact));
        }
        co_await appLog(line, QStringLiteral("BOOT"));
        co_await backend->logEvent(name, parameters.value_or(QVariantMap()));
    } catch (...) {
    }
}

Task<void> AppAnalytics::logScreenView(QString screenClass, QString screenName) {
    try {
        co_await ensureInitialized();
        const std::shared_ptr<AnalyticsBackend> backend = analytics().backend;
        if (!backend) co_return;
        co_await backend->logScreenView(screenClass, screenName);
    } catch (...) {
    }
}

bool AppAnalytics::isInitialized() { return analytics().initialized; }

void AppAnalytics::setBackendForTesting(std::shared_ptr<AnalyticsBackend> backend) {
    analytics().next = std::move(backend);
}

void AppAnalytics::resetForTesting() { analytics() = AnalyticsState{}; }

Task<void> PushFcm::firebaseBackgroundHandler(QVariantMap) { co_await AppAnalytics::ensureInitialized(); }

}  // namespace quorvinel
