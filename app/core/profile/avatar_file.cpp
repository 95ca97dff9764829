#include "core/profile/avatar_file.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace quorvinel {

std::optional<QString> detectAvatarImageType(const QByteArray& bytes, const QString& name) {
    const QString lower = name.toLower();
    if (bytes.startsWith(QByteArray::fromHex("FFD8FF"))) return QStringLiteral("jpg");
    if (bytes.startsWith(QByteArray::fromHex("89504E47"))) return QStringLiteral("png");
    if (bytes.startsWith("RIFF") && bytes.size() >= 12 && bytes.mid(8, 4) == "WEBP") return QStringLiteral("webp");
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg"))) return QStringLiteral("jpg");
    if (lower.endsWith(QLatin1String(".png"))) return QStringLiteral("png");
    if (lower.endsWith(QLatin1String(".webp"))) return QStringLiteral("webp");
    return std::nullopt;
}

namespace {

// What the worker hands back: the upload, or the text of its failure.
struct PreparedAvatar {
    std::optional<AvatarUpload> upload;
    bool badType = false;
    bool tooBig = false;
    QString readError;
};

PreparedAvatar prepareOnWorker(const QString& path) {
    PreparedAvatar out;
    QFile file(path);
    if (QFileInfo(path).size() > kMaxAvatarBytes) {
        out.tooBig = true;
        return out;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        out.readError = file.errorString();
        return out;
    }
    // One byte beyond the limit tells a file that grew since the check.
    const QByteArray bytes = file.read(kMaxAvatarBytes + 1);
    if (bytes.size() > kMaxAvatarBytes) {
        out.tooBig = true;
        return out;
    }
    const auto type = detectAvatarImageType(bytes, path);
    if (!type) {
        out.badType = true;
        return out;
    }
    out.upload = AvatarUpload{QStringLiteral("avatar.") + *type, QString::fromLatin1(bytes.toBase64())};
    return out;
}

}  // namespace

Task<AvatarUpload> prepareAvatarUpload(QString path) {
    QFuture<PreparedAvatar> running = QtConcurrent::run([path] { return prepareOnWorker(path); });
    const PreparedAvatar prepared = co_await running;
    if (prepared.tooBig) throw MessageException(translateText(kAvatarTooBigMessage));
    if (prepared.badType) throw MessageException(translateText(kAvatarTypeMessage));
    if (!prepared.upload) throw MessageException(prepared.readError);
    co_return *prepared.upload;
}

Task<void> bumpAvatarCacheBust() {
    // Milliseconds, so two changes within one second still give new addresses.
    const qint64 now = clock::nowMs();
    UserSession::instance().setAvatarCacheBust(now);
    const auto store = co_await PreferencesStore::instance();
    co_await store->setInt(QStringLiteral("user_avatar_cache_bust"), now);
}

}  // namespace quorvinel
