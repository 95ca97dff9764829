#pragma once

// The conversations pinned to the top of the lists: at most 20 personal
// dialogs and 20 group chats, in display order, stored for each signed-in
// user under "dialog_pins_v1". Toggles and moves of one user run one after
// another, each on the value the one before saved.

#include "core/async/task.h"
#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct PinnedPmPeer {
    qint64 peerId = 0;
    QString name{};
    std::optional<QString> avatarUrl{};
    std::optional<qint64> groupId{};
    qint64 pinnedAt = 0;  // unix seconds

    static PinnedPmPeer fromJson(const Json& map);
    Json toJson() const;
    bool operator==(const PinnedPmPeer&) const = default;
};

struct PinnedGroupChat {
    qint64 chatId = 0;
    QString title;
    std::optional<QString> avatarUrl;
    qint64 pinnedAt = 0;

    static PinnedGroupChat fromJson(const Json& map);
    Json toJson() const;
    bool operator==(const PinnedGroupChat&) const = default;
};

struct DialogPins {
    QList<PinnedPmPeer> pmPeers;
    QList<PinnedGroupChat> groupChats;

    static constexpr int kMaxPins = 20;
    static inline const QString kPreferenceKey = QStringLiteral("dialog_pins_v1");
    static inline const QString kLegacyKey = QStringLiteral("pm_pinned_users_v1");

    // Map entries with an id of 1 or more and a non-blank name or title.
    static DialogPins fromJson(const Json& map);
    Json toJson() const;
    // Both lists cut to their first 20.
    DialogPins capped() const;
    bool isEmpty() const { return pmPeers.isEmpty() && groupChats.isEmpty(); }

    // The signed-in user's pins as last loaded or saved; empty before.
    static DialogPins held();
    // The stored pins; without usable ones the older device-wide list of
    // pinned peers is taken over once, else the empty pins are stored.
    static Task<DialogPins> load();
    static Task<void> save(DialogPins pins);
    // Unpins an entry with the same id, else pins a copy first (pinned now).
    static Task<DialogPins> togglePmPeer(PinnedPmPeer peer);
    static Task<DialogPins> toggleGroupChat(PinnedGroupChat chat);
    // `to` counts positions before the entry is taken out: to > from lands
    // one lower. An index outside the list changes nothing.
    static Task<DialogPins> movePmPeer(int from, int to);
    static Task<DialogPins> moveGroupChat(int from, int to);

    bool operator==(const DialogPins&) const = default;
};

// The legacy list of pinned peers; each entry pinned at `pinnedAt`.
QList<PinnedPmPeer> readLegacyPinnedPeers(const Json& list, qint64 pinnedAt);

}  // namespace quorvinel
