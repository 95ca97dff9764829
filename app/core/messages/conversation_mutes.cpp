#include "core/messages/conversation_mutes.h"

#include "core/async/serial_task_queue.h"
#include "core/json.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/values/json_value_readers.h"

#include <algorithm>

namespace quorvinel {
namespace {

std::optional<QString> readMuteString(const PreferencesStore& store, const QString& key) {
    try {
        return store.getString(key);
    } catch (...) {
        return std::nullopt;
    }
}

// One queue for the three keys: each write stores the set as it is when the
// write runs, so the last write holds every change before it.
SerialTaskQueue& muteWrites() {
    static SerialTaskQueue queue;
    return queue;
}

Task<void> storeIdSets(QList<QString> keys) {
    co_await muteWrites().run([keys]() -> Task<void> {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        for (const QString& key : keys) {
            QSet<qint64> ids;
            if (key == ChatMuteSettings::kMutedChatIdsKey) ids = ChatMuteSettings::mutedChatIds();
            else if (key == PmMuteSettings::kMutedPeersKey) ids = PmMuteSettings::instance().mutedPeers();
            else if (key == EveningChatRegistry::kDefaultIdsKey) ids = EveningChatRegistry::defaultIds();
            else ids = EveningChatRegistry::optInIds();
            co_await store->setString(key, idSetJson(ids));
        }
    });
}

const ServiceReset muteReset([] {
    PmMuteSettings::instance().resetForTesting();
    ChatMuteSettings::mutedChatIds().clear();
    EveningChatRegistry::defaultIds().clear();
    EveningChatRegistry::optInIds().clear();
});

}  // namespace

QSet<qint64> parseIdSet(const QString& text) {
    QSet<qint64> ids;
    if (text.trimmed().isEmpty()) return ids;
    Json list;
    try {
        list = parseJson(text);
    } catch (...) {
        return ids;
    }
    if (!list.is_array()) return ids;
    for (const Json& element : list) {
        const qint64 id = parseIntegerText(jsonTextForm(element)).value_or(0);
        if (id > 0) ids.insert(id);
    }
    return ids;
}

QSet<qint64> parseIdSet(const std::optional<QString>& text) { return parseIdSet(text.value_or(QString())); }

QString idSetJson(const QSet<qint64>& ids) {
    QList<qint64> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    Json list = Json::array();
    for (qint64 id : sorted) list.push_back(id);
    return QString::fromStdString(list.dump());
}

PmMuteSettings& PmMuteSettings::instance() {
    static PmMuteSettings settings;
    return settings;
}

void PmMuteSettings::setPeerMuted(qint64 peerId, bool muted) {
    if (muted == mutedPeers_.contains(peerId)) return;
    if (muted) {
        mutedPeers_.insert(peerId);
    } else {
        mutedPeers_.remove(peerId);
    }
    emit mutedPeersChanged();
}

void PmMuteSettings::loadFrom(const PreferencesStore& store) {
    bool muted = false;
    try {
        muted = store.getBool(kGlobalMutedKey).value_or(false);
    } catch (...) {
        muted = false;
    }
    mutedPeers_ = parseIdSet(readMuteString(store, kMutedPeersKey));
    if (muted != globalMuted_) {
        globalMuted_ = muted;
        emit globalMutedChanged();
    }
}

void PmMuteSettings::resetForTesting() {
    globalMuted_ = false;
    mutedPeers_.clear();
}

QSet<qint64>& ChatMuteSettings::mutedChatIds() {
    static QSet<qint64> ids;
    return ids;
}

bool ChatMuteSettings::isGroupChatMuted(qint64 chatId) {
    if (chatId < 1) return false;
    if (EveningChatRegistry::isKnown(chatId)) return !EveningChatRegistry::optInIds().contains(chatId);
    return mutedChatIds().contains(chatId);
}

Task<void> ChatMuteSettings::setGroupChatMuted(qint64 chatId, bool muted) {
    if (chatId < 1) co_return;
    if (EveningChatRegistry::isKnown(chatId)) {
        co_await EveningChatRegistry::setOptIn(chatId, !muted);
        co_return;
    }
    if (muted) mutedChatIds().insert(chatId);
    else mutedChatIds().remove(chatId);
    co_await saveGroupChatMutes();
}

Task<void> ChatMuteSettings::toggleGroupChatMuted(qint64 chatId) {
    co_await setGroupChatMuted(chatId, !isGroupChatMuted(chatId));
}

Task<void> ChatMuteSettings::saveGroupChatMutes() { co_await storeIdSets({kMutedChatIdsKey}); }

bool ChatMuteSettings::isPmPeerMuted(qint64 peerId) { return PmMuteSettings::instance().mutedPeers().contains(peerId); }

Task<void> ChatMuteSettings::setPmPeerMuted(qint64 peerId, bool muted) {
    PmMuteSettings::instance().setPeerMuted(peerId, muted);
    co_await storeIdSets({PmMuteSettings::kMutedPeersKey});
}

Task<void> ChatMuteSettings::togglePmPeerMuted(qint64 peerId) {
    co_await setPmPeerMuted(peerId, !isPmPeerMuted(peerId));
}

QSet<qint64>& EveningChatRegistry::defaultIds() {
    static QSet<qint64> ids;
    return ids;
}

QSet<qint64>& EveningChatRegistry::optInIds() {
    static QSet<qint64> ids;
    return ids;
}

bool EveningChatRegistry::isOptedIn(qint64 chatId) { return isKnown(chatId) && optInIds().contains(chatId); }

Task<void> EveningChatRegistry::rememberFromChats(QList<GroupChat> chats) {
    QSet<qint64> known = defaultIds();
    QSet<qint64> optIn = optInIds();
    bool changed = false;
    for (const GroupChat& chat : chats) {
        if (chat.id < 1 || !chat.isEveningChat()) continue;
        if (!known.contains(chat.id)) {
            known.insert(chat.id);
            changed = true;
        }
        if (chat.eveningOpenAlertEnabled != optIn.contains(chat.id)) {
            if (chat.eveningOpenAlertEnabled) optIn.insert(chat.id);
            else optIn.remove(chat.id);
            changed = true;
        }
    }
    if (!changed) co_return;
    optIn.intersect(known);
    defaultIds() = known;
    optInIds() = optIn;
    co_await save();
}

Task<void> EveningChatRegistry::setOptIn(qint64 chatId, bool optedIn) {
    if (chatId <= 0) co_return;
    defaultIds().insert(chatId);
    if (optedIn) optInIds().insert(chatId);
    else optInIds().remove(chatId);
    co_await save();
}

Task<void> EveningChatRegistry::save() { co_await storeIdSets({kDefaultIdsKey, kOptInIdsKey}); }

void loadChatIdSets(const PreferencesStore& store) {
    ChatMuteSettings::mutedChatIds() = parseIdSet(readMuteString(store, ChatMuteSettings::kMutedChatIdsKey));
    EveningChatRegistry::defaultIds() = parseIdSet(readMuteString(store, EveningChatRegistry::kDefaultIdsKey));
    EveningChatRegistry::optInIds() = parseIdSet(readMuteString(store, EveningChatRegistry::kOptInIdsKey));
}

}  // namespace quorvinel

#include "moc_conversation_mutes.cpp"
