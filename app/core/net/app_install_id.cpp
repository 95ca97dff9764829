#include "core/net/app_install_id.h"

#include "core/errors.h"
#include "core/net/request_signing.h"
#include "core/service_reset.h"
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

    const QString path = storagePath();
    const std::optional<QString> stored = readStoredId(path);
    QString id;
    if (stored && isValidInstallId(*stored)) {
        id = trimmedText(*stored);
    } else {
        id = newInstallId();
        writeStoredId(path, id);
    }
    cached_ = id;
    co_return id;
}

void AppInstallId::resetForTesting() {
    cached_.reset();
    loading_.reset();
}

}  // namespace quorvinel
