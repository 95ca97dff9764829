#pragma once

// The voice-over catalog of one title from the server ("getKodikCatalog").

#include "core/async/task.h"
#include "core/errors.h"
#include "core/voiceover/kodik_catalog.h"

#include <QString>

#include <chrono>
#include <functional>

namespace quorvinel {

// A bad argument of a request, caught before anything is sent.
class KodikArgumentError : public PreconditionError {
public:
    KodikArgumentError(QString name, QString message)
        : PreconditionError(QStringLiteral("(%1): %2").arg(name, message)), name_(std::move(name)),
          text_(std::move(message)) {}
    const QString& name() const { return name_; }
    const QString& text() const { return text_; }

private:
    QString name_;
    QString text_;
};

inline constexpr std::chrono::milliseconds kKodikUserHashWait{2000};
inline const QString kKodikCatalogFailedMessage = QStringLiteral("Не удалось загрузить серии плеера озвучек");
inline const QString kKodikCatalogEmptyMessage = QStringLiteral("Для этого тайтла не найдены серии и озвучки");

// A catalog with at least one translation. Fails with KodikArgumentError for
// a negative `userId` or a `postId` below 1 (the user first), with the
// transport's failure unchanged, or with a MessageException carrying one of
// the two messages above (or the server's own message).
Task<KodikCatalog> fetchKodikCatalog(qint64 postId, qint64 userId, QString playerLink, qint64 episodeCountHint,
                                     bool forceRefresh = false);

// Where the user's hash comes from; UserSession::requireUserHash unless a
// test replaces it (an empty function restores it).
void setKodikUserHashSourceForTesting(std::function<Task<QString>(qint64)> source);

}  // namespace quorvinel
