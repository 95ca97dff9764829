#include "core/settings/settings_persistence.h"

#include "core/log/app_log_service.h"

namespace quorvinel::settings_detail {

void logFailure(std::exception_ptr error, const QString& context) {
    launch([error, context] { return reportError(error, QString(), context); });
}

void logFailure(const QString& message, const QString& context) {
    launch([message, context] { return reportError(message, QString(), context); });
}

void persist(const QString& key, const PreferenceValue& value, const QString& context) {
    (void)persistNow(key, value, context);
}

Task<bool> persistNow(QString key, PreferenceValue value, QString context) {
    bool stored = false;
    std::exception_ptr error;
    try {
        auto store = co_await PreferencesStore::instance();
        stored = co_await store->setValue(value.type(), key, value);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) logFailure(error, context);
    else if (!stored) logFailure(QStringLiteral("The preference \"%1\" could not be stored").arg(key), context);
    co_return stored;
}

Task<void> settled(Task<void> write) {
    try {
        co_await write;
    } catch (...) {
    }
}

}  // namespace quorvinel::settings_detail
