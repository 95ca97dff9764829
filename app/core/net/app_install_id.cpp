#include "core/net/app_install_id.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/net/request_signing.h"
#include "core/service_reset.h"
#include "core/session/secure_store.h"
#include "core/values/ecma_regex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace quorvinel {
namespace {

const ServiceReset installIdReset([] { AppInstallId::instance().resetForTesting(); });

// The stored text; none when nothing is stored yet.
std::optional<QString> readStoredId(const QString& path) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        throw StateException(QStringLiteral("install id cannot be read: ") + file.errorString());
    }
    return QString::fromUtf8(file.read(4096));
}

void writeStoredId(const QString& path, const QString& id) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(id.toUtf8()) < 0 || !file.commit()) {
        throw StateException(QStringLiteral("install id cannot be stored: ") + file.errorString());
    }
}

// A locked keyring may wait on a password prompt that nobody answers.
constexpr std::chrono::seconds kSecureStoreTimeout{10};

void logSecureStoreFailure(std::exception_ptr error) {
    static bool logged = false;
    if (logged) return;
    logged = true;
    reportError(error, QString(), QStringLiteral("AppInstallId: secure storage"));
}

}  // namespace

AppInstallId& AppInstallId::instance() {
    static AppInstallId installId;
    return installId;
}

QString AppInstallId::storagePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QString::fromLatin1(kStorageKey);
}

Task<QString> AppInstallId::get() {
    if (cached_ && isValidInstallId(*cached_)) return Task<QString>::fromValue(*cached_);
    if (loading_) return *loading_;
    Task<QString> load = this->load();
    // A load that finished at once has already settled its state.
    if (!load.isReady()) loading_ = load;
    return load;
}

Task<QString> AppInstallId::load() {
    // Clears the in-flight marker on success and on failure alike.
    struct ClearLoading {
        AppInstallId* owner;
        ~ClearLoading() { owner->loading_.reset(); }
    } clearLoading{this};

    // Secure storage holds the id; the file beside it keeps a copy, so a
    // keyring that is locked or gone later does not make a second id.
    const QString path = storagePath();
    auto store = SecureStore::instance();
    bool secureWorks = true;
    std::optional<QString> secure;
    try {
        secure = co_await clock::withTimeout(store->read(QString::fromLatin1(kStorageKey)), kSecureStoreTimeout,
                                             QStringLiteral("secure storage read"));
    } catch (...) {
        secureWorks = false;
        logSecureStoreFailure(std::current_exception());
    }

    QString id;
    if (secure && isValidInstallId(*secure)) {
        id = trimmedText(*secure);
    } else {
        std::optional<QString> stored;
        try {
            stored = readStoredId(path);
        } catch (...) {
            reportError(std::current_exception(), QString(), QStringLiteral("AppInstallId: file"));
        }
        id = stored && isValidInstallId(*stored) ? trimmedText(*stored) : newInstallId();
        bool kept = false;
        if (secureWorks) {
            try {
                co_await clock::withTimeout(store->write(QString::fromLatin1(kStorageKey), id), kSecureStoreTimeout,
                                            QStringLiteral("secure storage write"));
                kept = true;
            } catch (...) {
                logSecureStoreFailure(std::current_exception());
            }
        }
        if (stored && trimmedText(*stored) == id) kept = true;
        // Without a keyring the file is where the id lives: failing to
        // write it fails the call, and the next call tries again.
        if (!kept) writeStoredId(path, id);
    }
    try {
        const std::optional<QString> copy = readStoredId(path);
        if (!copy || trimmedText(*copy) != id) writeStoredId(path, id);
    } catch (...) {
        // The copy is a convenience; the id is kept already.
    }
    cached_ = id;
    co_return id;
}

void AppInstallId::resetForTesting() {
    cached_.reset();
    loading_.reset();
}

}  // namespace quorvinel
