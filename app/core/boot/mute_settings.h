#pragma once

// The mute lists the message features read, loaded at start-up by the
// notification step: personal-message mutes, muted group chats and the
// evening-chat ids. Process-wide; UI thread only.

#include "core/async/task.h"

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

class PmMuteSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool globalMuted READ globalMuted NOTIFY globalMutedChanged)
public:
    static inline const QString kGlobalMutedKey = QStringLiteral("pm_global_muted");
    static inline const QString kMutedPeersKey = QStringLiteral("pm_muted_peers_json");

    static PmMuteSettings& instance();

    bool globalMuted() const { return globalMuted_; }
    const QSet<qint64>& mutedPeers() const { return mutedPeers_; }

    // Reads both from the store; a broken value gives false or the empty set.
    void loadFrom(const PreferencesStore& store);
    void resetForTesting();

signals:
    void globalMutedChanged();

private:
    bool globalMuted_ = false;
    QSet<qint64> mutedPeers_;
};

struct ChatMuteSettings {
    static inline const QString kMutedChatIdsKey = QStringLiteral("chat_muted_ids_v1");
    static QSet<qint64>& mutedChatIds();
};

struct EveningChatRegistry {
    static inline const QString kDefaultIdsKey = QStringLiteral("chat_evening_default_ids_v1");
    static inline const QString kOptInIdsKey = QStringLiteral("chat_evening_opt_in_ids_v1");
    // The known evening-chat ids and those the user opted in to.
    static QSet<qint64>& defaultIds();
    static QSet<qint64>& optInIds();
};

// Reads the group-chat mutes and both evening-chat sets from the store.
void loadChatIdSets(const PreferencesStore& store);

}  // namespace quorvinel
