#pragma once

// The evening chat's temporary photos: attachments that name a photo the
// server keeps for a while, the checks of its fetch reply, and the one
// in-memory cache every view of such a photo loads through. Nothing of it
// is ever written to disk.

#include "core/async/one_shot_timer.h"
#include "core/async/task.h"
#include "core/errors.h"
#include "core/json.h"
#include "core/messages/message_body.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {

inline constexpr qint64 kMaxEveningPhotoSize = 3'145'728;
inline constexpr qint64 kMaxEveningPhotoBase64 = 4'194'304;
inline constexpr int kEveningMediaCacheEntries = 20;
inline constexpr qint64 kEveningMediaCacheBytes = 25'165'824;

// "quorvinel-evening-media://<24 hex>/<32 hex>", lower case only.
struct EveningMediaUri {
    QString sessionKey;
    QString mediaId;
    bool operator==(const EveningMediaUri&) const = default;
};
std::optional<EveningMediaUri> parseEveningMediaUri(const QString& url);

// Storage "redis_evening", or a URL of the scheme in any case.
bool isEveningChatMedia(const PmAttachment& attachment);
// An image attachment whose fields all agree with its URL and that names a
// chat, an expiry and a size.
bool isValidEveningPhoto(const PmAttachment& attachment);
// The failure's text names an expired or deleted photo or an ended session.
bool isEveningMediaGoneError(const QString& text);

// The photo no longer exists ("Временное фото уже удалено").
class EveningPhotoDeletedError : public MessageException {
public:
    EveningPhotoDeletedError();
};
// Any other failure of a load, with a translated text.
class EveningPhotoError : public MessageException {
public:
    explicit EveningPhotoError(const QString& text);
};

struct EveningPhoto {
    QString mediaId;
    qint64 size = 0;
    // UTC, in ms since the epoch.
    qint64 expiresAtMs = 0;
    QByteArray bytes;
};

// The photo read from the fetch's "result", checked in order; the size and
// the base64 length are checked before anything is decoded. Throws
// FormatException with the check's text, EveningPhotoDeletedError when it
// has expired by `nowMs`.
EveningPhoto readEveningPhotoReply(const Json& result, const QString& requestedMediaId, qint64 nowMs);

// The cache key of an attachment for a user.
QString eveningMediaCacheKey(const PmAttachment& attachment, qint64 userId);

class EveningMediaCache {
public:
    using Fetch = std::function<Task<EveningPhoto>(qint64 userId, qint64 chatId, QString mediaId, QString sessionKey)>;

    // The server's fetch unless one is given.
    explicit EveningMediaCache(Fetch fetch = {});
    EveningMediaCache(const EveningMediaCache&) = delete;
    EveningMediaCache& operator=(const EveningMediaCache&) = delete;

    static EveningMediaCache& instance();
    // Replaces the process's cache's fetch (none: the server's) and resets it.
    static void setFetchForTesting(Fetch fetch);

    Task<EveningPhoto> load(PmAttachment attachment, qint64 userId);
    void remove(const PmAttachment& attachment, qint64 userId);
    void purgeExpired(qint64 nowMs);
    void reset();
    void switchUser(qint64 userId);

    int entryCount() const { return int(order_.size()); }
    qint64 byteTotal() const { return bytes_; }
    bool holds(const QString& key) const { return entries_.contains(key); }
    // The keys, least recently used first.
    const QList<QString>& order() const { return order_; }
    bool sweepArmed() const { return sweep_.isActive(); }
    int generation() const { return generation_; }

private:
    struct Entry {
        EveningPhoto photo;
        qint64 expiresAtMs = 0;
    };
    struct InFlight {
        quint64 serial = 0;
        Task<EveningPhoto> task;
    };
    Task<EveningPhoto> fetchAndStore(QString key, PmAttachment attachment, qint64 userId, int generation, quint64 serial);
    void store(const QString& key, Entry entry);
    void take(const QString& key);
    void scheduleSweep();

    Fetch fetch_;
    QHash<QString, Entry> entries_;
    QList<QString> order_;
    QHash<QString, InFlight> inFlight_;
    OneShotTimer sweep_;
    qint64 bytes_ = 0;
    qint64 userId_ = 0;
    int generation_ = 0;
    quint64 serial_ = 0;
};

}  // namespace quorvinel
