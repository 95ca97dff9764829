#include "core/boot/mute_settings.h"

#include "core/json.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

std::optional<QString> readString(const PreferencesStore& store, const QString& key) {
    try {
        return store.getString(key);
    } catch (...) {
        return std::nullopt;
    }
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

PmMuteSettings& PmMuteSettings::instance() {
    static PmMuteSettings settings;
    return settings;
}

void PmMuteSettings::loadFrom(const PreferencesStore& store) {
    bool muted = false;
    try {
        muted = store.getBool(kGlobalMutedKey).value_or(false);
    } catch (...) {
        muted = false;
    }
    mutedPeers_ = parseIdSet(readString(store, kMutedPeersKey));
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

QSet<qint64>& EveningChatRegistry::defaultIds() {
    static QSet<qint64> ids;
    return ids;
}

QSet<qint64>& EveningChatRegistry::optInIds() {
    static QSet<qint64> ids;
    return ids;
}

void loadChatIdSets(const PreferencesStore& store) {
    ChatMuteSettings::mutedChatIds() = parseIdSet(readString(store, ChatMuteSettings::kMutedChatIdsKey));
    EveningChatRegistry::defaultIds() = parseIdSet(readString(store, EveningChatRegistry::kDefaultIdsKey));
    EveningChatRegistry::optInIds() = parseIdSet(readString(store, EveningChatRegistry::kOptInIdsKey));
}

}  // namespace quorvinel
