#pragma once

// Puts a title into one of the user's lists ("setListElement") and keeps the
// client's own copies of that fact in step: the offline reply of the title's
// status, the watched state of the internal player's progress, and the list
// revision that screens showing list contents listen to.

#include "core/async/task.h"

#include <QObject>
#include <QtGlobal>

namespace quorvinel {

// The list codes of the server; 0 takes the title off the user's lists.
namespace anime_list {
inline constexpr int kRemove = 0;
inline constexpr int kWatched = 1;  // "Просмотрено"
}  // namespace anime_list

// Raised by one after every status change the server accepted. UI thread only.
class MyListRevision : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY valueChanged)

public:
    static MyListRevision& instance();
    int value() const { return value_; }
    void raise();
    // A title's status the server took, for views that show that one title.
    void raiseFor(qint64 animeId, int listType);
    void resetForTesting() { value_ = 0; }

signals:
    void valueChanged();
    void titleStatusSet(qint64 animeId, int listType);

private:
    int value_ = 0;
};

// In order: the request (hash fetched in each attempt, retried once after a
// transient failure), the offline status copy, the watched state, the
// revision. A failed request ends it with that failure; nothing later runs.
// Once the server took the change it succeeds: a failed local step is logged.
Task<void> setAnimeListStatus(int listType, qint64 animeId, qint64 userId);

// Writes the status as the offline reply of the title's status read, when
// offline copies are on and the title has a downloaded episode. Never fails.
Task<void> rewriteCachedListStatus(int listType, qint64 animeId, qint64 userId);

// Marks the title finished (or not) in the current progress scope, and in the
// guest copy when that mirrors the same user. Ids below 1 do nothing.
Task<void> setTitleWatched(qint64 animeId, bool watched);

}  // namespace quorvinel
