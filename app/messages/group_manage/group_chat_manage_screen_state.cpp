#include "messages/group_manage/group_chat_manage_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversation_utils.h"
#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/widgets/avatar_rules.h"
#include "messages/group_manage/group_chat_member_labels.h"
#include "messages/group_manage/group_manage_services.h"

namespace quorvinel {
namespace {

constexpr int kMembersPage = 10;
constexpr double kLoadMoreDistance = 240;

GroupManageServices& manageServices() { return GroupManageServices::current(); }

QString manageFailureText(std::exception_ptr failure) {
    return stripExceptionPrefix(failure).replace(QStringLiteral("Exception: "), QString());
}

bool sameShownChat(const GroupChat& a, const GroupChat& b) {
    return a.onlineCount == b.onlineCount && a.membersCount == b.membersCount && a.isClosed == b.isClosed &&
           a.title == b.title && a.avatar.value_or(QString()) == b.avatar.value_or(QString());
}

}  // namespace

GroupChatManageScreenState::GroupChatManageScreenState(QObject* parent) : QObject(parent) {}

GroupChatManageScreenState::~GroupChatManageScreenState() { dispose(); }

void GroupChatManageScreenState::setChatValue(const QVariant& value) {
    if (value.canConvert<GroupChat>()) chat_ = value.value<GroupChat>();
}

void GroupChatManageScreenState::setScreenWidth(double width) {
    if (width_ == width) return;
    width_ = width;
    emit layoutChanged();
}

void GroupChatManageScreenState::setScreenHeight(double height) {
    if (height_ == height) return;
    height_ = height;
    emit layoutChanged();
}

void GroupChatManageScreenState::start() {
    if (started_) return;
    started_ = true;
    const QPointer<GroupChatManageScreenState> self(this);
    launch([self]() -> Task<void> {
        try {
            co_await manageServices().refreshDecorCatalog();
        } catch (...) {
            co_return;
        }
        if (self && self->shown()) {
            ++self->decorRevision_;
            self->rebuild();
        }
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->loadAll();
    });
    startRefreshTimer();
}

void GroupChatManageScreenState::dispose() {
    disposed_ = true;
    refreshTimer_.stop();
    memberSearchDebounce_.stop();
}

void GroupChatManageScreenState::startRefreshTimer() {
    const QPointer<GroupChatManageScreenState> self(this);
    refreshTimer_.start(std::chrono::seconds(20), [self] {
        if (!self) return;
        launch([self]() -> Task<void> {
            if (self) co_await self->refreshSilently();
        });
    });
}

void GroupChatManageScreenState::rebuild() {
    if (!shown()) return;
    ++rebuilds_;
    emit changed();
}

void GroupChatManageScreenState::toast(const QString& text) {
    const auto& show = manageServices().showToast;
    if (show && shown()) show(view_, text);
}

qint64 GroupChatManageScreenState::userId() const { return UserSession::instance().currentUserId(); }

bool GroupChatManageScreenState::siteAdmin() const {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    return account && account->groupId && *account->groupId == 1;
}

GroupChatManageViewer GroupChatManageScreenState::viewer() const {
    return {infoOnly_, chat_.myRole, chat_.isEveningChat(), siteAdmin()};
}

GroupChatManageVisibility GroupChatManageScreenState::visibility() const { return groupChatManageVisibility(viewer()); }

bool GroupChatManageScreenState::canReport() const {
    for (const GroupChatMember& m : members_) {
        const bool creator = (chat_.creatorId > 0 && m.userId == chat_.creatorId) || m.role == GroupChatMemberRole::kCreator;
        if (creator && m.siteGroup >= 1 && m.siteGroup <= 3) return false;
    }
    return true;
}

QString GroupChatManageScreenState::screenTitle() const {
    return translateText(infoOnly_ ? QStringLiteral("Информация о беседе") : QStringLiteral("Управление беседой"));
}

QString GroupChatManageScreenState::errorText() const { return translateText(error_.value_or(QString())); }

QString GroupChatManageScreenState::chatAvatarUrl() const {
    return normalizeMediaUrl(siteUrlWithAvatarCacheBust(chat_.avatar).value_or(QString()));
}

QString GroupChatManageScreenState::chatLetter() const {
    return chat_.title.isEmpty() ? QStringLiteral("B") : avatarLetter(chat_.title);
}

void GroupChatManageScreenState::takeMembersTotal(qint64 total, const QString& query) {
    membersTotal_ = total;
    if (query.isEmpty()) allMembersTotal_ = total;
}

QString GroupChatManageScreenState::countsLine() const {
    // While a search is applied the loaded total counts the found members
    // only; the chat's count is the last unfiltered one.
    const qint64 total = activeMemberQuery().isEmpty() ? membersTotal_ : allMembersTotal_;
    const qint64 members = total >= 1 ? total : chat_.membersCount;
    return translateTextWith(QStringLiteral("Участников: {count}"), {{QStringLiteral("count"), QString::number(members)}}) +
           QStringLiteral(" · ") +
           translateTextWith(QStringLiteral("онлайн: {count}"), {{QStringLiteral("count"), QString::number(chat_.onlineCount)}});
}

bool GroupChatManageScreenState::notificationsOn() const {
    if (chat_.isEveningChat()) return EveningChatRegistry::isOptedIn(chat_.id);
    return !ChatMuteSettings::isGroupChatMuted(chat_.id);
}

QString GroupChatManageScreenState::retentionSubtitle() const {
    const QString label = messageRetentionLabel(int(chat_.messageRetentionMonths));
    if (chat_.myRole == GroupChatMemberRole::kCreator) return label;
    return label + QStringLiteral(" · ") + translateText(QStringLiteral("изменить может только создатель"));
}

QString GroupChatManageScreenState::addMemberSubtitle() const {
    return translateText(chat_.myRole == GroupChatMemberRole::kCreator
                             ? QStringLiteral("Создатель и модераторы могут приглашать участников")
                             : QStringLiteral("Модератор может приглашать участников"));
}

QString GroupChatManageScreenState::membersTitle() const {
    if (!canModerate() || memberQuery_.isEmpty()) return translateText(QStringLiteral("Участники"));
    const qint64 count = membersTotal_ >= 1 ? membersTotal_ : members_.size();
    return translateTextWith(QStringLiteral("Участники · найдено: {count}"), {{QStringLiteral("count"), QString::number(count)}});
}

QString GroupChatManageScreenState::moreMembersLabel() const {
    const qint64 shownCount = members_.size();
    const qint64 total = membersTotal_ >= 1 ? membersTotal_ : shownCount;
    return translateTextWith(QStringLiteral("Показать ещё ({shown}/{total})"),
                             {{QStringLiteral("shown"), QString::number(shownCount)},
                              {QStringLiteral("total"), QString::number(total)}});
}

QString GroupChatManageScreenState::emptyMembersText() const {
    if (!members_.isEmpty() || membersLoading_) return {};
    return translateText(activeMemberQuery().isEmpty() ? QStringLiteral("Участников пока нет")
                                                       : QStringLiteral("По этому запросу участников не найдено"));
}

QVariantList GroupChatManageScreenState::memberRows() const {
    const QDateTime now = manageServices().now();
    const int yearMonth = currentYearMonth();
    const GroupChatManageViewer standing = viewer();
    const qint64 me = userId();
    const QString language = appLanguage();
    QVariantList rows;
    for (const GroupChatMember& m : members_) {
        QVariantList actions;
        const bool menu = memberHasActionMenu(standing, me, m);
        if (menu) {
            for (const QString& code : quorvinel::memberActionItems(standing, me, m)) {
                actions << QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("label"), memberActionLabel(code)}};
            }
        }
        const std::optional<QString> frame = memberFrameKey(m, yearMonth);
        const std::optional<QString> decor = memberAvatarDecorKey(m);
        rows << QVariantMap{
            {QStringLiteral("userId"), double(m.userId)},
            {QStringLiteral("name"), m.name},
            {QStringLiteral("photoUrl"),
             normalizeMediaUrl(
                 avatarUrlOf(m.avatarUrl.isEmpty() ? std::nullopt : std::optional<QString>(m.avatarUrl)).value_or(QString()))},
            {QStringLiteral("framePath"), frame ? profileFrameAssetPath(*frame).value_or(QString()) : QString()},
            {QStringLiteral("decorationPath"), decor ? profileAvatarAssetPath(*decor).value_or(QString()) : QString()},
            {QStringLiteral("online"), memberIsOnline(m, now)},
            {QStringLiteral("roleLine"), quorvinel::memberRoleLine(m, chat_.isEveningChat())},
            {QStringLiteral("presenceText"), quorvinel::memberPresenceText(m, now, language)},
            {QStringLiteral("presenceColor"), memberPresenceColor(m, now)},
            {QStringLiteral("hasMenu"), menu},
            {QStringLiteral("actions"), actions},
            {QStringLiteral("revision"), decorRevision_}};
    }
    return rows;
}

Task<void> GroupChatManageScreenState::loadAll() {
    const qint64 uid = userId();
    if (uid <= 0 || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    loading_ = true;
    error_.reset();
    rebuild();
    // Both start before either is awaited.
    Task<GroupChat> info = manageServices().getGroupChatInfo(chat_.id, uid);
    const QString query = activeMemberQuery();
    Task<GroupChatMemberPage> page = manageServices().getGroupChatMembers(chat_.id, 0, kMembersPage, query, uid);
    std::optional<GroupChat> chat;
    std::optional<GroupChatMemberPage> members;
    std::exception_ptr failure;
    try {
        chat = co_await info;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        members = co_await page;
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (!self || !self->shown()) co_return;
    if (failure) {
        self->error_ = manageFailureText(failure);
    } else {
        self->chat_ = *chat;
        self->members_ = GroupChatMember::listFromJson(members->items);
        self->takeMembersTotal(members->total, query);
        self->hasMoreMembers_ = members->hasMore;
    }
    self->loading_ = false;
    self->rebuild();
}

bool GroupChatManageScreenState::refreshMayRun() const {
    return shown() && !refreshing_ && !membersLoading_ && !loading_ && userId() > 0 && topRoute_ && covered_ == 0;
}

Task<void> GroupChatManageScreenState::refreshSilently() {
    if (!refreshMayRun()) co_return;
    const qint64 uid = userId();
    const QPointer<GroupChatManageScreenState> self(this);
    refreshing_ = true;
    const int limit = members_.isEmpty() ? kMembersPage : int(members_.size());
    Task<GroupChat> info = manageServices().getGroupChatInfo(chat_.id, uid);
    const QString query = activeMemberQuery();
    Task<GroupChatMemberPage> page = manageServices().getGroupChatMembers(chat_.id, 0, limit, query, uid);
    std::optional<GroupChat> chat;
    std::optional<GroupChatMemberPage> members;
    // Silent: a failure keeps what the screen shows. Both are awaited, so
    // neither failure goes unobserved.
    try {
        chat = co_await info;
    } catch (...) {
    }
    try {
        members = co_await page;
    } catch (...) {
    }
    if (!self) co_return;
    if (self->shown() && chat && members) {
        const QList<GroupChatMember> fresh = GroupChatMember::listFromJson(members->items);
        const bool unchanged = sameShownChat(*chat, self->chat_) &&
                               membersUnchanged(self->members_, fresh, manageServices().now(), currentYearMonth()) &&
                               members->total == self->membersTotal_ && members->hasMore == self->hasMoreMembers_;
        if (!unchanged) {
            self->chat_ = *chat;
            self->members_ = fresh;
            self->takeMembersTotal(members->total, query);
            self->hasMoreMembers_ = members->hasMore;
            self->rebuild();
        }
    }
    self->refreshing_ = false;
}

Task<void> GroupChatManageScreenState::loadMoreMembers() {
    const qint64 uid = userId();
    if (loadingMoreMembers_ || membersLoading_ || loading_ || !hasMoreMembers_ || uid <= 0 || !shown()) co_return;
    const QPointer<GroupChatManageScreenState> self(this);
    loadingMoreMembers_ = true;
    rebuild();
    const int generation = membersGeneration_;
    std::optional<GroupChatMemberPage> page;
    std::exception_ptr failure;
    const QString query = activeMemberQuery();
    try {
        page = co_await manageServices().getGroupChatMembers(chat_.id, int(members_.size()), kMembersPage, query, uid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->shown()) co_return;
    if (generation == self->membersGeneration_) {
        if (page) {
            self->members_ += GroupChatMember::listFromJson(page->items);
            self->takeMembersTotal(page->total, query);
            self->hasMoreMembers_ = page->hasMore;
        } else {
            self->toast(translateText(manageFailureText(failure)));
        }
    }
    self->loadingMoreMembers_ = false;
    self->rebuild();
}

void GroupChatManageScreenState::requestMoreMembers() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadMoreMembers();
    });
}

void GroupChatManageScreenState::onScroll(double contentHeight, double contentY, double viewHeight) {
    if (loading_ || membersLoading_ || loadingMoreMembers_ || !hasMoreMembers_) return;
    const double left = std::max(0.0, contentHeight - (contentY + viewHeight));
    if (left <= kLoadMoreDistance) requestMoreMembers();
}

void GroupChatManageScreenState::openProfile(double id) {
    const auto& open = manageServices().openPublicProfile;
    if (open && id > 0) open(view_, qint64(id));
}

}  // namespace quorvinel

#include "moc_group_chat_manage_screen_state.cpp"
