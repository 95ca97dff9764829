#include "core/notices/evening_chat_memory.h"

#include "core/boot/mute_settings.h"
#include "core/prefs/preferences_store.h"

#include <algorithm>

namespace quorvinel {

bool isEveningGroupChat(const GroupChat& chat) {
    if (chat.specialType.trimmed().toLower() == u"evening") return true;
    const QString title = chat.title.trimmed().toLower();
    return title == u"вечерний чатик" || title == u"вечерний чат";
}

Task<void> rememberEveningChatsFromChats(QList<GroupChat> chats) {
    QSet<qint64>& known = EveningChatRegistry::defaultIds();
    bool grew = false;
    for (const GroupChat& chat : chats) {
        if (chat.id > 0 && isEveningGroupChat(chat) && !known.contains(chat.id)) {
            known.insert(chat.id);
            grew = true;
        }
    }
    if (!grew) co_return;
    QList<qint64> ids(known.begin(), known.end());
    std::sort(ids.begin(), ids.end());
    Json list = Json::array();
    for (qint64 id : ids) list.push_back(id);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    co_await store->setString(EveningChatRegistry::kDefaultIdsKey, QString::fromStdString(list.dump()));
}

}  // namespace quorvinel
