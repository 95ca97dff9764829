#include "core/boot/app_analytics.h"

#include "core/json.h"
#include "core/log/app_log_service.h"
#include "core/service_reset.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quorvinel {
namespace {

bool initialized = false;

const ServiceReset analyticsReset([] { AppAnalytics::resetForTesting(); });

}  // namespace

Task<void> AppAnalytics::ensureInitialized() {
    initialized = true;
    return Task<void>::ready();
}

Task<void> AppAnalytics::logEvent(QString name, std::optional<QVariantMap> parameters) {
    try {
        co_await ensureInitialized();
        QString line = QStringLiteral("Analytics event ") + name;
        if (parameters && !parameters->isEmpty()) {
            line += u' ' + QString::fromUtf8(
                               QJsonDocument(QJsonObject::fromVariantMap(*parameters)).toJson(QJsonDocument::Compact));
        }
        co_await appLog(line, QStringLiteral("BOOT"));
    } catch (...) {
    }
}

bool AppAnalytics::isInitialized() { return initialized; }

void AppAnalytics::resetForTesting() { initialized = false; }

}  // namespace quorvinel
