#include "messages/hub/pending_server_mutes.h"

#include "core/json.h"
#include "core/messages/user_scoped_preferences.h"
#include "core/texts/translate.h"

namespace quorvinel {
namespace {

QList<qint64> idsOf(const Json& list) {
    QList<qint64> ids;
    if (!list.is_array()) return ids;
    for (const Json& id : list) {
        if (id.is_number_integer() && id.get<qint64>() > 0 && !ids.contains(id.get<qint64>())) ids << id.get<qint64>();
    }
    return ids;
}

Json listOf(const QList<qint64>& ids) {
    Json list = Json::array();
    for (qint64 id : ids) list.push_back(id);
    return list;
}

}  // namespace

Task<PendingServerMutes> PendingServerMutes::load(qint64 userId) {
    PendingServerMutes pending;
    const std::optional<QString> text = co_await readUserScopedString(kPreferenceKey, userId);
    if (!text) co_return pending;
    const Json map = Json::parse(text->toStdString(), nullptr, false);
    if (!map.is_object()) co_return pending;
    pending.peers = idsOf(map.value("pm", Json()));
    pending.chats = idsOf(map.value("chat", Json()));
    co_return pending;
}

Task<void> PendingServerMutes::save(PendingServerMutes pending, qint64 userId) {
    const Json map{{"pm", listOf(pending.peers)}, {"chat", listOf(pending.chats)}};
    co_await writeUserScopedString(kPreferenceKey, userId, QString::fromStdString(map.dump()));
}

Task<void> PendingServerMutes::mark(bool chat, qint64 id, bool isPending, qint64 userId) {
    PendingServerMutes pending = co_await load(userId);
    QList<qint64>& ids = chat ? pending.chats : pending.peers;
    const bool listed = ids.contains(id);
    if (listed == isPending) co_return;
    if (isPending) ids << id;
    else ids.removeAll(id);
    co_await save(std::move(pending), userId);
}

QString archivedNotice(const QString& archived, bool serverMuted) {
    const QString done = translateText(archived);
    if (serverMuted) return done;
    return done + QLatin1Char(' ') + translateText(QStringLiteral("Не удалось выключить уведомления на сервере."));
}

}  // namespace quorvinel
