#pragma once

// What the watch tab does when a downloaded episode turns out damaged, or
// the player opened only a fragment of it: the texts, the 4 s notices, and
// whether the episode goes on online.

#include "core/async/task.h"

#include <QPointer>
#include <QString>

class QQuickItem;

namespace quorvinel {

struct OfflineFallback {
    // Play the episode's online link (loading on, no error text).
    bool playOnline = false;
    // The notice shown before playing online (translated, 4 s).
    QString notice;
    // Shown over the player instead (translated); empty: none.
    QString errorText;
    // Nothing to update: the tab is not shown.
    bool nothing() const { return !playOnline && errorText.isEmpty(); }
};

// After a damaged download was deleted: online when the tab is shown, not
// offline-only and has a link; else the damaged-file text.
OfflineFallback damagedOfflineEpisodeFallback(bool tabShown, bool offlineOnly, const QString& onlineLink);

// After a short fragment (the download stays): online when the tab is shown
// and has a link; the short-fragment text when it is shown without one.
OfflineFallback windowsShortFragmentFallback(bool tabShown, const QString& onlineLink);

// Deletes the episode's download with its progress, failures ignored.
Task<void> deleteDamagedOfflineEpisode(qint64 animeId, qint64 episodeIndex);

// Shows the fallback's notice over `owner`'s window for 4 s.
void showOfflineFallbackNotice(const QPointer<QQuickItem>& owner, const OfflineFallback& fallback);

}  // namespace quorvinel
