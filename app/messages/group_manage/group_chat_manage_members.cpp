// The members part of the management screen: the first page and the member
// search, the row labels, the member actions and the chat report. Dialogs
// and sheets come before `busy_`, so dismissing any of them changes nothing.

#include "messages/group_manage/group_chat_manage_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "messages/group_manage/group_chat_manage_cover.h"
#include "messages/group_manage/group_chat_member_labels.h"
#include "messages/group_manage/group_manage_services.h"

namespace quorvinel {
namespace {

constexpr int kFirstMembersPage = 10;
constexpr auto kMemberSearchDebounce = std::chrono::milliseconds(320);
constexpr int kMemberTitleMaxLength = 64;

GroupManageServices& memberServices() { return GroupManageServices::current(); }

QString memberFailureText(std::exception_ptr failure) {
    return translateText(stripExceptionPrefix(failure).replace(QStringLiteral("Exception: "), QString()));
}

}  // namespace

QStringList GroupChatManageScreenState::memberActionItems(const GroupChatMember& member) const {
    return quorvinel::memberActionItems(viewer(), userId(), member);
}

bool GroupChatManageScreenState::canBlockMember(const GroupChatMember& member) const {
    return quorvinel::canBlockMember(viewer(), userId(), member);
}

QString GroupChatManageScreenState::memberRoleLine(const GroupChatMember& member) const {
    return quorvinel::memberRoleLine(member, chat_.isEveningChat());
}

QString GroupChatManageScreenState::memberPresenceText(const GroupChatMember& member) const {
    return quorvinel::memberPresenceText(member, memberServices().now(), appLanguage());
}

Task<void> GroupChatManageScreenState::loadMembers() {
    const qint64 uid = userId();
    if (loading_ || uid <= 0 || !shown()) co_return;
    if (!canModerate() && !memberQuery_.isEmpty()) {
        memberQuery_.clear();
        memberSearchText_.clear();
        emit memberSearchTextChanged();
    }
    const QPointer<GroupChatManageScreenState> self(this);
    const int generation = ++membersGeneration_;
    membersLoading_ = true;
    hasMoreMembers_ = false;
    rebuild();
    std::optional<GroupChatMemberPage> page;
    std::exception_ptr failure;
    const QString query = activeMemberQuery();
    try {
        page = co_await memberServices().getGroupChatMembers(chat_.id, 0, kFirstMembersPage, query, uid);
    } catch (...) {
        failure = std::current_exception();
    }
    // A newer first page owns the list and the spinner now.
    if (!self || !self->shown() || generation != self->membersGeneration_) co_return;
    if (page) {
        self->members_ = GroupChatMember::listFromJson(page->items);
        self->takeMembersTotal(page->total, query);
        self->hasMoreMembers_ = page->hasMore;
    } else {
        self->toast(memberFailureText(failure));
    }
    self->membersLoading_ = false;
    self->rebuild();
}

void GroupChatManageScreenState::onMemberSearchChanged(const QString& text) {
    if (!canModerate()) return;
    if (memberSearchText_ != text) {
        memberSearchText_ = text;
        if (shown()) emit memberSearchTextChanged();
    }
    memberSearchDebounce_.start(kMemberSearchDebounce, [this] {
        const QString query = memberSearchText_.trimmed();
        if (query == memberQuery_) return;
        memberQuery_ = query;
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->loadMembers();
        });
    });
}

void GroupChatManageScreenState::clearMemberSearch() {
    memberSearchDebounce_.stop();
    if (memberSearchText_.isEmpty() && memberQuery_.isEmpty()) return;
    memberSearchText_.clear();
    memberQuery_.clear();
    emit memberSearchTextChanged();
    rebuild();
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadMembers();
    });
}

Task<bool> GroupChatManageScreenState::runMemberRequest(std::function<Task<void>()> request) {
    const QPointer<GroupChatManageScreenState> self(this);
    busy_ = true;
    rebuild();
    std::exception_ptr failure;
    try {
        co_await request();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return false;
    if (failure) {
        self->toast(memberFailureText(failure));
    } else {
        co_await self->loadAll();
        if (!self) co_return true;
    }
    self->busy_ = false;
    self->rebuild();
    co_return !failure;
}

void GroupChatManageScreenState::requestMemberAction(double id, const QString& code) {
    for (const GroupChatMember& m : members_) {
        if (m.userId != qint64(id)) continue;
        launch([self = QPointer(this), member = m, code]() -> Task<void> {
            if (self) co_await self->onMemberAction(member, code);
        });
        return;
    }
}

Task<void> GroupChatManageScreenState::onMemberAction(GroupChatMember member, QString code) {
    if (code == u"kick") co_await kickMember(std::move(member));
    else if (code == u"make_mod") co_await setMemberModerator(std::move(member), true);
    else if (code == u"remove_mod") co_await setMemberModerator(std::move(member), false);
    else if (code == u"title") co_await editMemberTitle(std::move(member));
    else if (code == u"block") co_await blockMember(std::move(member));
}

Task<void> GroupChatManageScreenState::setMemberModerator(GroupChatMember member, bool make) {
    const qint64 uid = userId();
    if (uid <= 0 || !shown()) co_return;
    const qint64 chatId = chat_.id;
    const qint64 target = member.userId;
    std::function<Task<void>()> request = [chatId, target, make, uid] {
        return memberServices().setGroupChatModerator(chatId, target, make, uid);
    };
    co_await runMemberRequest(std::move(request));
}

Task<void> GroupChatManageScreenState::kickMember(GroupChatMember member) {
    const qint64 uid = userId();
    if (uid <= 0 || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    bool yes = false;
    {
        ManageCoverGuard cover(this, covered_);
        yes = co_await memberServices().confirm(
            view_, translateText(QStringLiteral("Исключить участника?")),
            translateTextWith(QStringLiteral("Исключить {name}?"), {{QStringLiteral("name"), member.name}}),
            translateText(QStringLiteral("Нет")), translateText(QStringLiteral("Да")));
    }
    if (!self || !self->shown() || !yes) co_return;
    const qint64 chatId = self->chat_.id;
    const qint64 target = member.userId;
    std::function<Task<void>()> request = [chatId, target, uid] {
        return memberServices().removeGroupChatMember(chatId, target, uid);
    };
    co_await self->runMemberRequest(std::move(request));
}

Task<void> GroupChatManageScreenState::blockMember(GroupChatMember member) {
    const qint64 uid = userId();
    if (uid <= 0 || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    std::optional<QVariantMap> choice;
    {
        ManageCoverGuard cover(this, covered_);
        choice = co_await memberServices().pickMemberBlock(view_, member.name);
    }
    if (!self || !self->shown() || !choice) co_return;
    const bool permanent = choice->value(QStringLiteral("permanent")).toBool();
    const qint64 seconds = choice->value(QStringLiteral("seconds")).toLongLong();
    const QString label = choice->value(QStringLiteral("label")).toString();
    const bool deleteMessages = choice->value(QStringLiteral("delete_messages")).toBool();
    if (member.siteGroup == 1) {
        self->toast(translateText(QStringLiteral("Администратора нельзя добавлять в бан-лист")));
        co_return;
    }
    const qint64 chatId = self->chat_.id;
    const qint64 target = member.userId;
    std::function<Task<void>()> request = [chatId, target, permanent, deleteMessages, seconds, uid] {
        return memberServices().setGroupChatMemberBlock(chatId, target, permanent, deleteMessages, seconds, uid);
    };
    const bool blocked = co_await self->runMemberRequest(std::move(request));
    if (!self || !blocked) co_return;
    // The name is the member's own: it fills the translated line, never a lookup key.
    self->toast(permanent ? translateTextWith(QStringLiteral("{name} заблокирован навсегда"),
                                              {{QStringLiteral("name"), member.name}})
                          : translateTextWith(QStringLiteral("{name} заблокирован на {period}"),
                                              {{QStringLiteral("name"), member.name},
                                               {QStringLiteral("period"), translateText(label)}}));
}

Task<void> GroupChatManageScreenState::editMemberTitle(GroupChatMember member) {
    const qint64 uid = userId();
    if (uid <= 0 || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    std::optional<QString> title;
    {
        ManageCoverGuard cover(this, covered_);
        title = co_await memberServices().askMemberTitle(view_, member.name, member.customTitle);
    }
    if (!self || !self->shown() || !title) co_return;
    const QString text = title->trimmed().left(kMemberTitleMaxLength);
    const qint64 chatId = self->chat_.id;
    const qint64 target = member.userId;
    std::function<Task<void>()> request = [chatId, target, text, uid] {
        return memberServices().setGroupChatMemberTitle(chatId, target, text, uid);
    };
    co_await self->runMemberRequest(std::move(request));
}

void GroupChatManageScreenState::requestReport() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->reportChat();
    });
}

Task<void> GroupChatManageScreenState::reportChat() {
    const qint64 uid = userId();
    if (uid <= 0 || !shown()) co_return;
    if (!canReport()) {
        toast(translateText(QStringLiteral("На административную беседу нельзя отправлять жалобы")));
        co_return;
    }
    const QPointer<GroupChatManageScreenState> self(this);
    std::optional<QVariantMap> report;
    {
        ManageCoverGuard cover(this, covered_);
        report = co_await memberServices().askChatReport(view_, chat_.title);
    }
    if (!self || !self->shown() || !report) co_return;
    const QVariant reason = report->value(QStringLiteral("reason"));
    const QString code = reason.isValid() && !reason.isNull() ? reason.toString().trimmed() : QStringLiteral("other");
    const QString message = report->value(QStringLiteral("message")).toString().trimmed();
    std::exception_ptr failure;
    try {
        co_await memberServices().reportGroupChat(self->chat_.id, code, message, uid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->shown()) co_return;
    if (failure) self->toast(translateText(apiErrorMessage(failure, QStringLiteral("отправить жалобу"))));
    else self->toast(translateText(QStringLiteral("Жалоба отправлена модераторам")));
}

}  // namespace quorvinel
