#include "messages/group_manage/group_chat_blocked_members_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/messages/group_chat_records.h"
#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/date_texts.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/avatar_rules.h"
#include "messages/group_manage/group_manage_services.h"

#include <algorithm>

namespace quorvinel {
namespace {

QString blockedErrorText(std::exception_ptr failure) {
    return stripExceptionPrefix(failure).replace(QStringLiteral("Exception: "), QString());
}

}  // namespace

GroupChatBlockedEntry GroupChatBlockedEntry::fromJson(const Json& map) {
    GroupChatBlockedEntry e;
    if (!map.is_object()) return e;
    e.userId = parseIntText(firstNonNullValue(map, {"user_id", "target_user_id"}));
    e.name = textOrEmpty(firstNonNullValue(map, {"name", "user_name"}));
    const QString avatar = textOrEmpty(firstNonNullValue(map, {"avatar", "user_avatar"}));
    if (!avatar.trimmed().isEmpty()) e.avatar = avatar;
    e.profileFrameKey = firstDecorKey(map, {"profile_frame", "profile_frame_key", "profileFrameKey"});
    e.profileAvatarKey = firstDecorKey(map, {"profile_avatar", "profile_avatar_key", "profileAvatarKey"});
    e.rankFrameKey = firstDecorKey(map, {"rank_frame_key", "rankFrameKey"});
    e.rankFrameYm = parseIntText(jsonValueAt(map, "rank_frame_ym"));
    e.blockedByName = textOrEmpty(firstNonNullValue(map, {"blocked_by_name", "actor_name"}));
    e.expiresAt = parseFlexibleDateTime(jsonValueAt(map, "expires_at"));
    e.isPermanent = parseBoolFlag(jsonValueAt(map, "is_permanent"));
    e.reason = textOrEmpty(jsonValueAt(map, "reason"));
    return e;
}

QString formatBlockDateTime(const QDateTime& date) { return formatDateTimeDmyHm(date.toMSecsSinceEpoch()); }

QString blockedEntryStatusLine(const GroupChatBlockedEntry& entry) {
    if (entry.isPermanent) return translateText(QStringLiteral("Навсегда"));
    if (!entry.expiresAt) return translateText(QStringLiteral("Временный блок"));
    return translateTextWith(QStringLiteral("До {date}"), {{QStringLiteral("date"), formatBlockDateTime(*entry.expiresAt)}});
}

QString blockedEntryDetails(const GroupChatBlockedEntry& entry) {
    QStringList lines{blockedEntryStatusLine(entry)};
    if (!entry.blockedByName.trimmed().isEmpty()) {
        lines << translateTextWith(QStringLiteral("Заблокировал: {name}"), {{QStringLiteral("name"), entry.blockedByName}});
    }
    if (!entry.reason.trimmed().isEmpty()) {
        lines << translateTextWith(QStringLiteral("Причина: {reason}"), {{QStringLiteral("reason"), entry.reason.trimmed()}});
    }
    return lines.join(u'\n');
}

GroupChatBlockedSections blockedSections(const QList<GroupChatBlockedEntry>& items) {
    GroupChatBlockedSections sections;
    for (const GroupChatBlockedEntry& e : items) (e.isPermanent ? sections.permanent : sections.temporary) << e;
    const auto endOf = [](const GroupChatBlockedEntry& e) { return e.expiresAt ? e.expiresAt->toMSecsSinceEpoch() : 0; };
    std::stable_sort(sections.temporary.begin(), sections.temporary.end(),
                     [&](const GroupChatBlockedEntry& a, const GroupChatBlockedEntry& b) { return endOf(a) < endOf(b); });
    return sections;
}

GroupChatBlockedMembersScreenState::GroupChatBlockedMembersScreenState(QObject* parent) : QObject(parent) {}

GroupChatBlockedMembersScreenState::~GroupChatBlockedMembersScreenState() { disposed_ = true; }

void GroupChatBlockedMembersScreenState::componentComplete() {
    const QPointer<GroupChatBlockedMembersScreenState> self(this);
    launch([self]() -> Task<void> {
        try {
            co_await GroupManageServices::current().refreshDecorCatalog();
        } catch (...) {
            co_return;
        }
        if (self && self->shown()) {
            ++self->revision_;
            emit self->changed();
        }
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->load();
    });
}

void GroupChatBlockedMembersScreenState::toast(const QString& text) {
    const auto& show = GroupManageServices::current().showToast;
    if (show && shown()) show(view_, text);
}

Task<void> GroupChatBlockedMembersScreenState::load() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0) co_return;
    const QPointer<GroupChatBlockedMembersScreenState> self(this);
    loading_ = true;
    error_.reset();
    emit changed();
    try {
        const QList<Json> rows = co_await GroupManageServices::current().getGroupChatBlockedMembers(chatId_, userId);
        if (!self || !self->shown()) co_return;
        QList<GroupChatBlockedEntry> items;
        for (const Json& row : rows) items << GroupChatBlockedEntry::fromJson(row);
        self->items_ = std::move(items);
    } catch (...) {
        if (!self || !self->shown()) co_return;
        self->error_ = blockedErrorText(std::current_exception());
    }
    self->loading_ = false;
    emit self->changed();
}

Task<void> GroupChatBlockedMembersScreenState::unblock(GroupChatBlockedEntry entry) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || busyUserIds_.contains(entry.userId)) co_return;
    const QPointer<GroupChatBlockedMembersScreenState> self(this);
    busyUserIds_.insert(entry.userId);
    emit changed();
    std::exception_ptr failure;
    try {
        co_await GroupManageServices::current().removeGroupChatMemberBlock(chatId_, entry.userId, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (!failure) self->changed_ = true;
    if (self->shown()) {
        if (failure) {
            self->toast(translateText(blockedErrorText(failure)));
        } else {
            self->items_.removeIf([&](const GroupChatBlockedEntry& e) { return e.userId == entry.userId; });
            self->toast(translateTextWith(QStringLiteral("Блок с {name} снят"), {{QStringLiteral("name"), entry.name}}));
        }
    }
    self->busyUserIds_.remove(entry.userId);
    if (self->shown()) emit self->changed();
}

void GroupChatBlockedMembersScreenState::refresh() {
    if (loading_) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->load();
    });
}

void GroupChatBlockedMembersScreenState::unblockUser(double userId) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const GroupChatBlockedEntry& e) { return e.userId == qint64(userId); });
    if (it == items_.end()) return;
    launch([self = QPointer(this), entry = *it]() -> Task<void> {
        if (self) co_await self->unblock(entry);
    });
}

void GroupChatBlockedMembersScreenState::openProfile(double userId) {
    const auto& open = GroupManageServices::current().openPublicProfile;
    if (open && userId > 0) open(view_, qint64(userId));
}

QVariantList GroupChatBlockedMembersScreenState::rows() const {
    const GroupChatBlockedSections sections = blockedSections(items_);
    QVariantList out;
    const auto add = [&](const QString& header, const QList<GroupChatBlockedEntry>& entries) {
        if (entries.isEmpty()) return;
        out << QVariantMap{{QStringLiteral("header"), translateText(header)}, {QStringLiteral("userId"), 0.0},
                           {QStringLiteral("name"), QString()},        {QStringLiteral("photoUrl"), QString()},
                           {QStringLiteral("framePath"), QString()},   {QStringLiteral("decorationPath"), QString()},
                           {QStringLiteral("details"), QString()},     {QStringLiteral("busy"), false},
                           {QStringLiteral("revision"), revision_}};
        for (const GroupChatBlockedEntry& e : entries) {
            std::optional<QString> frame = decorKeyOrNull(Json(e.profileFrameKey.toStdString()));
            if (!frame) {
                const std::optional<QString> rank = decorKeyOrNull(Json(e.rankFrameKey.toStdString()));
                if (rank && e.rankFrameYm == currentYearMonth()) frame = rank;
            }
            const std::optional<QString> decor = decorKeyOrNull(Json(e.profileAvatarKey.toStdString()));
            out << QVariantMap{
                {QStringLiteral("header"), QString()},
                {QStringLiteral("userId"), double(e.userId)},
                {QStringLiteral("name"), e.name},
                {QStringLiteral("photoUrl"), normalizeMediaUrl(avatarUrlOf(e.avatar).value_or(QString()))},
                {QStringLiteral("framePath"), frame ? profileFrameAssetPath(*frame).value_or(QString()) : QString()},
                {QStringLiteral("decorationPath"), decor ? profileAvatarAssetPath(*decor).value_or(QString()) : QString()},
                {QStringLiteral("details"), blockedEntryDetails(e)},
                {QStringLiteral("busy"), busyUserIds_.contains(e.userId)},
                {QStringLiteral("revision"), revision_}};
        }
    };
    add(QStringLiteral("Навсегда"), sections.permanent);
    add(QStringLiteral("На время"), sections.temporary);
    return out;
}

}  // namespace quorvinel

#include "moc_group_chat_blocked_members_screen_state.cpp"
