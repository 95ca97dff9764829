#include "core/messages/evening_media.h"

#include "core/async/clock.h"
#include "core/messages/messages_api.h"
#include "core/texts/translate.h"

#include <QRegularExpression>

#include <algorithm>
#include <chrono>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

// A timer's interval is an int of ms: a far expiry is waited for in steps.
constexpr qint64 kLongestEveningSweepWaitMs = 3'600'000;

const QRegularExpression& eveningMediaUriPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^quorvinel-evening-media://([a-f0-9]{24})/([a-f0-9]{32})$"));
    return pattern;
}

bool eveningTextMatches(const QString& text, const char* pattern) {
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// The value's trimmed text as an integer; 0 when absent or not one.
qint64 eveningIntegerOf(const Json& value) {
    QString text;
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_unsigned()) return qint64(value.get<quint64>());
    if (value.is_string()) text = QString::fromStdString(value.get<std::string>()).trimmed();
    else return 0;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : 0;
}

QString eveningTextOf(const Json& map, const char* key) {
    if (!map.contains(key)) return {};
    const Json& v = map.at(key);
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number()) return QString::fromStdString(v.dump());
    return {};
}

qint64 eveningAttachmentExpiryMs(const PmAttachment& a) { return a.expiresAt < 1 ? 0 : a.expiresAt * 1000; }

Task<EveningPhoto> eveningServerFetch(qint64 userId, qint64 chatId, QString mediaId, QString sessionKey) {
    return MessagesApi::getEveningChatMedia(userId, chatId, std::move(mediaId), std::move(sessionKey));
}

}  // namespace

std::optional<EveningMediaUri> parseEveningMediaUri(const QString& url) {
    const QRegularExpressionMatch m = eveningMediaUriPattern().match(url.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    return EveningMediaUri{m.captured(1), m.captured(2)};
}

bool isEveningChatMedia(const PmAttachment& a) {
    return a.storage.trimmed().toLower() == u"redis_evening" ||
           a.url.trimmed().toLower().startsWith(u"quorvinel-evening-media://");
}

bool isValidEveningPhoto(const PmAttachment& a) {
    if (a.kind != PmAttachmentKind::Image || a.storage.trimmed().toLower() != u"redis_evening") return false;
    if (a.chatId <= 0 || a.expiresAt <= 0 || a.size <= 0) return false;
    if (!a.mime.trimmed().toLower().startsWith(u"image/")) return false;
    const std::optional<EveningMediaUri> uri = parseEveningMediaUri(a.url);
    if (!uri || uri->sessionKey.isEmpty() || uri->mediaId.isEmpty()) return false;
    return a.sessionKey.trimmed().toLower() == uri->sessionKey && a.mediaId.trimmed().toLower() == uri->mediaId;
}

bool isEveningMediaGoneError(const QString& text) {
    const QString lower = text.trimmed().toLower();
    for (const char* mark : {"expired", "deleted", "истек", "удален", "удалён", "завершен", "завершён",
                             "session mismatch", "сессия вечернего чата"}) {
        if (lower.contains(QString::fromUtf8(mark))) return true;
    }
    return false;
}

// Its text form is the bare Russian text in every language.
EveningPhotoDeletedError::EveningPhotoDeletedError()
    : MessageException(QStringLiteral("Временное фото уже удалено"), QStringLiteral("Временное фото уже удалено")) {}

EveningPhotoError::EveningPhotoError(const QString& text) : MessageException(translateText(text)) {}

EveningPhoto readEveningPhotoReply(const Json& result, const QString& requestedMediaId, qint64 nowMs) {
    if (!result.is_object()) throw FormatException(QStringLiteral("Сервер не вернул временное фото"));
    const QString mediaId = eveningTextOf(result, "media_id").trimmed().toLower();
    if (!eveningTextMatches(mediaId, "^[a-f0-9]{32}$") || mediaId != requestedMediaId) {
        throw FormatException(QStringLiteral("Некорректный идентификатор фото"));
    }
    if (!eveningTextOf(result, "mime").trimmed().toLower().startsWith(u"image/")) {
        throw FormatException(QStringLiteral("Сервер вернул не изображение"));
    }
    const qint64 size = result.contains("size") ? eveningIntegerOf(result.at("size")) : 0;
    if (size < 1 || size > kMaxEveningPhotoSize) throw FormatException(QStringLiteral("Некорректный размер временного фото"));
    const QString base64 = eveningTextOf(result, "base64").trimmed();
    if (base64.isEmpty() || base64.size() > kMaxEveningPhotoBase64) {
        throw FormatException(QStringLiteral("Временное фото превышает допустимый размер"));
    }
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw FormatException(QStringLiteral("Сервер вернул повреждённое фото"));
    if (decoded.decoded.size() != size || decoded.decoded.size() > kMaxEveningPhotoSize) {
        throw FormatException(QStringLiteral("Размер временного фото не совпадает"));
    }
    const qint64 expiresAt = result.contains("expires_at") ? eveningIntegerOf(result.at("expires_at")) : 0;
    if (expiresAt < 1) throw FormatException(QStringLiteral("Не указан срок хранения временного фото"));
    EveningPhoto photo{mediaId, size, expiresAt * 1000, decoded.decoded};
    if (photo.expiresAtMs <= nowMs) throw EveningPhotoDeletedError();
    return photo;
}

QString eveningMediaCacheKey(const PmAttachment& a, qint64 userId) {
    return QStringLiteral("%1:%2:%3:%4").arg(userId).arg(a.chatId).arg(a.sessionKey, a.mediaId);
}

EveningMediaCache::EveningMediaCache(Fetch fetch) : fetch_(fetch ? std::move(fetch) : Fetch(eveningServerFetch)) {}

EveningMediaCache& EveningMediaCache::instance() {
    static EveningMediaCache cache;
    return cache;
}

void EveningMediaCache::setFetchForTesting(Fetch fetch) {
    EveningMediaCache& cache = instance();
    cache.fetch_ = fetch ? std::move(fetch) : Fetch(eveningServerFetch);
    cache.reset();
    cache.userId_ = 0;
}

Task<EveningPhoto> EveningMediaCache::load(PmAttachment attachment, qint64 userId) {
    const qint64 now = clock::nowMs();
    switchUser(userId);
    if (userId <= 0) throw EveningPhotoError(QStringLiteral("Нужно войти, чтобы открыть временное фото"));
    if (!isValidEveningPhoto(attachment)) throw EveningPhotoError(QStringLiteral("Некорректная ссылка временного фото"));
    if (eveningAttachmentExpiryMs(attachment) <= now) {
        remove(attachment, userId);
        throw EveningPhotoDeletedError();
    }
    purgeExpired(now);
    const QString key = eveningMediaCacheKey(attachment, userId);
    if (entries_.contains(key)) {
        const Entry entry = entries_.value(key);
        take(key);
        if (entry.expiresAtMs > now) {
            store(key, entry);
            co_return entry.photo;
        }
    }
    if (inFlight_.contains(key)) {
        const Task<EveningPhoto> shared = inFlight_.value(key).task;
        co_return co_await shared;
    }
    const quint64 serial = ++serial_;
    const Task<EveningPhoto> started = fetchAndStore(key, attachment, userId, generation_, serial);
    if (!started.isReady()) inFlight_.insert(key, InFlight{serial, started});
    co_return co_await started;
}

Task<EveningPhoto> EveningMediaCache::fetchAndStore(QString key, PmAttachment attachment, qint64 userId, int generation,
                                                    quint64 serial) {
    const auto settle = [this, &key, serial] {
        const auto it = inFlight_.constFind(key);
        if (it != inFlight_.cend() && it->serial == serial) inFlight_.remove(key);
    };
    EveningPhoto photo;
    try {
        photo = co_await fetch_(userId, attachment.chatId, attachment.mediaId, attachment.sessionKey);
    } catch (...) {
        settle();
        throw;
    }
    settle();
    if (photo.mediaId.toLower() != attachment.mediaId.toLower() || photo.size != photo.bytes.size() ||
        photo.size > kMaxEveningPhotoSize) {
        throw EveningPhotoError(QStringLiteral("Сервер вернул некорректное временное фото"));
    }
    const qint64 attachmentExpiry = eveningAttachmentExpiryMs(attachment);
    const qint64 expiry = std::min(attachmentExpiry, photo.expiresAtMs);
    if (expiry <= clock::nowMs()) throw EveningPhotoDeletedError();
    // After a reset or another user's sign-in the photo still reaches its
    // callers, but it does not belong in the cache any more.
    if (generation == generation_ && userId == userId_) store(key, Entry{photo, expiry});
    co_return photo;
}

void EveningMediaCache::store(const QString& key, Entry entry) {
    if (entry.photo.size > kEveningMediaCacheBytes) return;
    take(key);
    bytes_ += entry.photo.size;
    entries_.insert(key, std::move(entry));
    order_.append(key);
    while (order_.size() > kEveningMediaCacheEntries || bytes_ > kEveningMediaCacheBytes) {
        const QString oldest = order_.first();
        take(oldest);
    }
    scheduleSweep();
}

void EveningMediaCache::take(const QString& key) {
    const auto it = entries_.constFind(key);
    if (it == entries_.cend()) return;
    bytes_ -= it->photo.size;
    entries_.erase(it);
    order_.removeOne(key);
}

void EveningMediaCache::scheduleSweep() {
    sweep_.stop();
    if (order_.isEmpty()) return;
    qint64 earliest = entries_.value(order_.first()).expiresAtMs;
    for (const QString& key : order_) earliest = std::min(earliest, entries_.value(key).expiresAtMs);
    const qint64 wait = std::clamp<qint64>(earliest - clock::nowMs(), 0, kLongestEveningSweepWaitMs);
    sweep_.start(std::chrono::milliseconds(wait), [this] { purgeExpired(clock::nowMs()); });
}

void EveningMediaCache::purgeExpired(qint64 nowMs) {
    const QList<QString> keys = order_;
    for (const QString& key : keys) {
        if (entries_.value(key).expiresAtMs <= nowMs) take(key);
    }
    scheduleSweep();
}

void EveningMediaCache::remove(const PmAttachment& attachment, qint64 userId) {
    const QString key = eveningMediaCacheKey(attachment, userId);
    if (!entries_.contains(key)) return;
    take(key);
    scheduleSweep();
}

void EveningMediaCache::reset() {
    sweep_.stop();
    entries_.clear();
    order_.clear();
    inFlight_.clear();
    bytes_ = 0;
    ++generation_;
}

void EveningMediaCache::switchUser(qint64 userId) {
    if (userId == userId_) return;
    reset();
    userId_ = userId;
}

}  // namespace quorvinel
