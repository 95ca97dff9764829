#include "messages/starts/pm_blocked_users_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_refresher.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/messages/conversation_utils.h"
#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/avatar_rules.h"
#include "core/widgets/member_avatar.h"
#include "messages/shared/chat_pages.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

std::optional<PmBlockedUsersApi>& testApi() {
    static std::optional<PmBlockedUsersApi> api;
    return api;
}

const QUrl kPublicProfileScreen(QStringLiteral("qrc:/Quorvinel/Profile/Public/PublicProfileScreen.qml"));

}  // namespace

PmBlockedUsersApi PmBlockedUsersApi::defaults() {
    return {[](qint64 userId) { return MessagesApi::getPmBlockedUsers(userId); },
            [](qint64 peerId, qint64 userId) { return MessagesApi::removePmUserBlock(peerId, userId); },
            [](qint64 userId) {
                pushPageOnNavigator(kPublicProfileScreen, {{QStringLiteral("userId"), double(userId)},
                                                           {QStringLiteral("fromConversations"), false}});
            }};
}

void PmBlockedUsersApi::setForTesting(std::optional<PmBlockedUsersApi> api) { testApi() = std::move(api); }

PmBlockedUsersApi PmBlockedUsersApi::current() { return testApi() ? *testApi() : defaults(); }

PmBlockedUsersScreenState::PmBlockedUsersScreenState(QObject* parent)
    : PmBlockedUsersScreenState(PmBlockedUsersApi::current(), parent) {}

PmBlockedUsersScreenState::PmBlockedUsersScreenState(PmBlockedUsersApi api, QObject* parent)
    : QObject(parent), api_(std::move(api)) {
    const PmBlockedUsersApi fallback = PmBlockedUsersApi::defaults();
    if (!api_.getBlockedUsers) api_.getBlockedUsers = fallback.getBlockedUsers;
    if (!api_.removeBlock) api_.removeBlock = fallback.removeBlock;
    if (!api_.openProfile) api_.openProfile = fallback.openProfile;
}

void PmBlockedUsersScreenState::start() {
    if (started_) return;
    started_ = true;
    refreshDecorCatalogThen(this, [this] { rebuild(); });
    reload();
}

void PmBlockedUsersScreenState::rebuild() {
    if (mounted_) emit changed();
}

void PmBlockedUsersScreenState::reload() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->load();
    });
}

Task<void> PmBlockedUsersScreenState::load() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return;
    QPointer<PmBlockedUsersScreenState> self(this);
    const quint64 gen = ++generation_;
    loading_ = true;
    error_.reset();
    rebuild();
    const auto get = api_.getBlockedUsers;
    try {
        QList<PmBlockedUser> users = co_await get(userId);
        if (!self || !self->mounted_ || gen != self->generation_) co_return;
        std::stable_sort(users.begin(), users.end(), [](const PmBlockedUser& a, const PmBlockedUser& b) {
            return a.blockedAt > b.blockedAt;
        });
        self->entries_ = std::move(users);
    } catch (...) {
        if (!self || !self->mounted_ || gen != self->generation_) co_return;
        self->error_ = stripExceptionPrefix(std::current_exception());
    }
    self->loading_ = false;
    self->rebuild();
}

Task<void> PmBlockedUsersScreenState::unblock(PmBlockedUser entry) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1 || unblocking_.contains(entry.userId)) co_return;
    QPointer<PmBlockedUsersScreenState> self(this);
    unblocking_.insert(entry.userId);
    rebuild();
    const auto remove = api_.removeBlock;
    try {
        co_await remove(entry.userId, userId);
        if (self && self->mounted_) {
            self->entries_.removeIf([&](const PmBlockedUser& e) { return e.userId == entry.userId; });
            emit self->toastRequested(translateTextWith(QStringLiteral("Пользователь {name} разблокирован"),
                                                        {{QStringLiteral("name"), entry.name}}));
        }
    } catch (...) {
        if (self && self->mounted_) emit self->toastRequested(translateText(stripExceptionPrefix(std::current_exception())));
    }
    if (!self) co_return;
    self->unblocking_.remove(entry.userId);
    self->rebuild();
}

void PmBlockedUsersScreenState::unblockFromView(double userId) {
    const qint64 id = qint64(userId);
    for (const PmBlockedUser& entry : entries_) {
        if (entry.userId != id) continue;
        launch([self = QPointer(this), entry]() -> Task<void> {
            if (self) co_await self->unblock(entry);
        });
        return;
    }
}

void PmBlockedUsersScreenState::openProfileFromView(double userId) {
    if (userId >= 1) api_.openProfile(qint64(userId));
}

QString PmBlockedUsersScreenState::formatBlockedAt(const QDateTime& when) {
    if (!when.isValid() || when.toMSecsSinceEpoch() < 1) return translateText(QStringLiteral("Неизвестно"));
    return when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QVariantList PmBlockedUsersScreenState::rows() const {
    QVariantList out;
    for (const PmBlockedUser& entry : entries_) {
        const UserProfile& profile = entry.profile;
        std::optional<QString> photo = siteUrlWithAvatarCacheBust(profile.avatarUrl);
        if (!photo || photo->trimmed().isEmpty()) photo = profile.avatarUrl;
        if (!photo || photo->trimmed().isEmpty()) photo = avatarUrlOf(entry.avatarUrl);
        const MemberAvatar face = memberAvatarOf(profile);
        out << QVariantMap{
            {QStringLiteral("userId"), double(entry.userId)},
            {QStringLiteral("name"), entry.name},
            {QStringLiteral("subtitle"), translateTextWith(QStringLiteral("Заблокирован: {date}"),
                                                           {{QStringLiteral("date"), formatBlockedAt(entry.blockedAt)}})},
            {QStringLiteral("unblocking"), unblocking_.contains(entry.userId)},
            {QStringLiteral("photoUrl"), normalizeMediaUrl(photo.value_or(QString()).trimmed())},
            {QStringLiteral("placeholderName"), profile.name},
            {QStringLiteral("framePath"), face.framePath},
            {QStringLiteral("decorationPath"), face.decorationPath}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_pm_blocked_users_screen_state.cpp"
