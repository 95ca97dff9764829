#include "messages/group_manage/group_chat_audit_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/date_texts.h"
#include "core/values/json_value_readers.h"
#include "messages/group_manage/group_manage_services.h"

#include <QHash>

namespace quorvinel {

GroupChatAuditEntry GroupChatAuditEntry::fromJson(const Json& map) {
    GroupChatAuditEntry e;
    if (!map.is_object()) return e;
    e.actorName = textOrEmpty(jsonValueAt(map, "actor_name"));
    e.action = textOrEmpty(jsonValueAt(map, "action"));
    e.targetUserId = parseIntText(jsonValueAt(map, "target_user_id"));
    e.targetMsgId = parseIntText(jsonValueAt(map, "target_msg_id"));
    e.date = dateTimeFromUnixSecondsInt(parseIntText(firstNonNullValue(map, {"date", "created_at"})));
    return e;
}

QString groupChatAuditActionLabel(const GroupChatAuditEntry& entry) {
    enum Target { None, User, Message };
    struct Row {
        const char16_t* label;
        Target target;
    };
    static const QHash<QString, Row> table{
        {QStringLiteral("CHAT_CREATE"), {u"Создал беседу", None}},
        {QStringLiteral("CHAT_RENAME"), {u"Изменил название", None}},
        {QStringLiteral("CHAT_AVATAR"), {u"Изменил аватар", None}},
        {QStringLiteral("CHAT_CLOSE"), {u"Закрыл беседу", None}},
        {QStringLiteral("CHAT_OPEN"), {u"Открыл беседу", None}},
        {QStringLiteral("CHAT_DELETE"), {u"Удалил беседу", None}},
        {QStringLiteral("MEMBER_ADD"), {u"Добавил участника #{id}", User}},
        {QStringLiteral("MEMBER_REMOVE"), {u"Исключил участника #{id}", User}},
        {QStringLiteral("MEMBER_BLOCK"), {u"Временно заблокировал участника #{id}", User}},
        {QStringLiteral("MEMBER_BLOCK_TEMP"), {u"Временно заблокировал участника #{id}", User}},
        {QStringLiteral("MEMBER_BLOCK_PERM"), {u"Заблокировал навсегда участника #{id}", User}},
        {QStringLiteral("MEMBER_UNBLOCK"), {u"Снял блок с участника #{id}", User}},
        {QStringLiteral("MOD_ADD"), {u"Назначил модератора #{id}", User}},
        {QStringLiteral("MOD_REMOVE"), {u"Снял модератора #{id}", User}},
        {QStringLiteral("PIN"), {u"Закрепил сообщение #{id}", Message}},
        {QStringLiteral("UNPIN"), {u"Открепил сообщение", None}},
        {QStringLiteral("MSG_DELETE_MOD"), {u"Удалил сообщение #{id}", Message}},
    };
    const auto it = table.constFind(entry.action);
    if (it == table.constEnd()) return entry.action;
    const QString label = QString::fromUtf16(it->label);
    if (it->target == None) return translateText(label);
    const qint64 id = it->target == User ? entry.targetUserId : entry.targetMsgId;
    return translateTextWith(label, {{QStringLiteral("id"), QString::number(id)}});
}

QString groupChatAuditHeadline(const GroupChatAuditEntry& entry) {
    const QString actor = entry.actorName.isEmpty() ? translateText(QStringLiteral("Кто-то")) : translateText(entry.actorName);
    return actor + QStringLiteral(" — ") + groupChatAuditActionLabel(entry);
}

GroupChatAuditScreenState::GroupChatAuditScreenState(QObject* parent) : QObject(parent) {}

GroupChatAuditScreenState::~GroupChatAuditScreenState() = default;

void GroupChatAuditScreenState::componentComplete() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->load();
    });
}

Task<void> GroupChatAuditScreenState::load() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0) co_return;
    const QPointer<GroupChatAuditScreenState> self(this);
    loading_ = true;
    error_.reset();
    emit changed();
    try {
        const QList<Json> rows = co_await GroupManageServices::current().getGroupChatAudit(chatId_, userId);
        if (!self || !self->shown()) co_return;
        QList<GroupChatAuditEntry> items;
        for (const Json& row : rows) items << GroupChatAuditEntry::fromJson(row);
        self->items_ = std::move(items);
    } catch (...) {
        if (!self || !self->shown()) co_return;
        self->error_ = stripExceptionPrefix(std::current_exception()).replace(QStringLiteral("Exception: "), QString());
    }
    self->loading_ = false;
    emit self->changed();
}

void GroupChatAuditScreenState::refresh() {
    if (loading_) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->load();
    });
}

QVariantList GroupChatAuditScreenState::rows() const {
    QVariantList out;
    for (const GroupChatAuditEntry& e : items_) {
        out << QVariantMap{{QStringLiteral("headline"), groupChatAuditHeadline(e)},
                           {QStringLiteral("when"), translateText(formatShortDateTime(e.date))}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_group_chat_audit_screen_state.cpp"
