#pragma once

// The local mutes of conversations and the registry of evening chats, kept
// on the device (ids only, so one set per device) and loaded at start-up.
// Process-wide; UI thread only. Every change is held at once and written
// back in order, so two quick changes never lose one another.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvinel {

class PreferencesStore;

// A JSON array of ids; each element's text parsed as an integer (0 when it
// does not parse), only values above 0 kept. Anything else: the empty set.
QSet<qint64> parseIdSet(const QString& text);
QSet<qint64> parseIdSet(const std::optional<QString>& text);
// The set as a JSON list of integers, ascending.
QString idSetJson(const QSet<qint64>& ids);

class PmMuteSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool globalMuted READ globalMuted NOTIFY globalMutedChanged)
public:
    static inline const QString kGlobalMutedKey = QStringLiteral("pm_global_muted");
    static inline const QString kMutedPeersKey = QStringLiteral("pm_muted_peers_json");

    static PmMuteSettings& instance();

    bool globalMuted() const { return globalMuted_; }
    const QSet<qint64>& mutedPeers() const { return mutedPeers_; }
    // The in-memory set only; ChatMuteSettings stores it.
    void setPeerMuted(qint64 peerId, bool muted);

    // Reads both from the store; a broken value gives false or the empty set.
    void loadFrom(const PreferencesStore& store);
    void resetForTesting();

signals:
    void globalMutedChanged();
    void mutedPeersChanged();

private:
    bool globalMuted_ = false;
    QSet<qint64> mutedPeers_;
};

struct ChatMuteSettings {
    static inline const QString kMutedChatIdsKey = QStringLiteral("chat_muted_ids_v1");
    static QSet<qint64>& mutedChatIds();

    // A known evening chat is muted unless the user opted in to it.
    static bool isGroupChatMuted(qint64 chatId);
    // For a known evening chat only its opt-in changes.
    static Task<void> setGroupChatMuted(qint64 chatId, bool muted);
    static Task<void> toggleGroupChatMuted(qint64 chatId);
    static Task<void> saveGroupChatMutes();

    // The peer set is PmMuteSettings' one set.
    static bool isPmPeerMuted(qint64 peerId);
    static Task<void> setPmPeerMuted(qint64 peerId, bool muted);
    static Task<void> togglePmPeerMuted(qint64 peerId);
};

struct EveningChatRegistry {
    static inline const QString kDefaultIdsKey = QStringLiteral("chat_evening_default_ids_v1");
    static inline const QString kOptInIdsKey = QStringLiteral("chat_evening_opt_in_ids_v1");
    // The known evening-chat ids and those the user opted in to.
    static QSet<qint64>& defaultIds();
    static QSet<qint64>& optInIds();

    static bool isKnown(qint64 chatId) { return chatId > 0 && defaultIds().contains(chatId); }
    static bool isOptedIn(qint64 chatId);
    // The evening chats of a fetched list become known; their
    // "evening_open_alert_enabled" decides the opt-in. Saves only on a change.
    static Task<void> rememberFromChats(QList<GroupChat> chats);
    static Task<void> setOptIn(qint64 chatId, bool optedIn);
    static Task<void> save();
};

// Reads the group-chat mutes and both evening-chat sets from the store.
void loadChatIdSets(const PreferencesStore& store);

}  // namespace quorvinel
