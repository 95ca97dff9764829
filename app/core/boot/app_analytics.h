#pragma once

// The application's one path to analytics. It initialises its backend once
// at a time (concurrent callers share the attempt; a failed attempt is tried
// again by the next call), and never lets an analytics failure reach a
// caller. This platform has no analytics service: its backend is a null one
// ("disabled") that sends nothing; every event handed to it is still written
// to the app log (tag BOOT).

#include "core/async/task.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace quorvinel {

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual QString name() const = 0;
    // Throws when analytics cannot be used.
    virtual Task<void> initialize() = 0;
    // Throws when the event is refused (reserved names among them).
    virtual Task<void> logEvent(QString name, QVariantMap parameters) = 0;
    virtual Task<void> logScreenView(QString screenClass, QString screenName) = 0;
};

// Accepts everything and sends nothing.
class DisabledAnalyticsBackend : public AnalyticsBackend {
public:
    QString name() const override { return QStringLiteral("disabled"); }
    Task<void> initialize() override { return Task<void>::ready(); }
    Task<void> logEvent(QString, QVariantMap) override { return Task<void>::ready(); }
    Task<void> logScreenView(QString, QString) override { return Task<void>::ready(); }
};

class AppAnalytics {
public:
    // Completes when analytics are usable or known to be unusable; never fails.
    static Task<void> ensureInitialized();
    // Waits for ensureInitialized and logs the event; never fails.
    static Task<void> logEvent(QString name, std::optional<QVariantMap> parameters = std::nullopt);
    // "screen_view" with "screen_class" and "screen_name"; never fails.
    static Task<void> logScreenView(QString screenClass, QString screenName);

    static bool isInitialized();
    // The backend of later initialisations (none: the disabled one).
    static void setBackendForTesting(std::shared_ptr<AnalyticsBackend> backend);
    static void resetForTesting();

private:
    static Task<void> initialize();
};

// The push platform's entry for a message received in the background: it
// only makes sure the platform app is initialised. Nothing calls it on this
// platform; it is kept for the push platform, which finds it by name.
struct PushFcm {
    static Task<void> firebaseBackgroundHandler(QVariantMap message);
};

}  // namespace quorvinel
