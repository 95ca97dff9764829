#include "profile/public/public_profile_rules.h"

#include "core/texts/translate.h"
#include "core/values/date_texts.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

std::optional<QString> statusOf(const QVariant& status) {
    if (!status.isValid() || status.isNull()) return std::nullopt;
    return status.toString();
}

bool finite(double value) { return std::isfinite(value); }

}  // namespace

QString webImageAddress(const QString& url) {
    const QUrl parsed(url.trimmed());
    return parsed.isValid() && (parsed.scheme() == u"https" || parsed.scheme() == u"http") ? parsed.toString() : QString();
}

QString formatShortDateTime(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return QStringLiteral("—");
    return formatShortDateTime(time->toLocalTime());
}

QString hiddenProfileReasonText(const UserProfile& profile) {
    if (profile.profileAccessReason.trimmed().toLower() == u"message_profile_denied")
        return QStringLiteral("Пользователь ограничил переход в профиль из личных сообщений и бесед.");
    if (profile.profileVisibility == u"friends") return QStringLiteral("Этот профиль доступен только друзьям пользователя.");
    return QStringLiteral("Пользователь скрыл профиль от общего просмотра.");
}

double publicProfileHeaderHeight(bool desktop, bool tablet, bool phone, double width, double shortestSide) {
    const double w = finite(width) ? std::max(0.0, width) : 0.0;
    const bool phoneLike = !tablet && !desktop && (phone || !finite(shortestSide) || shortestSide < 600);
    if (phoneLike) return std::clamp(0.76 * w, 248.0, 320.0);
    return std::clamp(0.42 * w, 270.0, 360.0);
}

bool isCompactProfileWidth(double width, double devicePixelRatio) {
    if (!finite(width)) return false;
    if (width < 410) return true;
    if (width >= 470) return false;
    return finite(devicePixelRatio) && devicePixelRatio >= 2.75;
}

int identityCardHeight(double screenWidth, bool compact) {
    if (finite(screenWidth) && screenWidth < 360) return 90;
    return compact ? 96 : 104;
}

PublicProfileLayout publicProfileLayout(bool desktopFormFactor, bool owner, double width) {
    PublicProfileLayout layout;
    const bool others = desktopFormFactor && !owner;
    layout.desktopLayout = others && finite(width) && width >= 1180;
    layout.sideComments = layout.desktopLayout && width >= 2500;
    layout.bottomComments = others && !layout.sideComments;
    layout.commentsPager = others;
    return layout;
}

QString friendshipStateLabel(const std::optional<QString>& status) {
    if (!status) return QStringLiteral("Дружба");
    if (*status == u"friends") return QStringLiteral("В друзьях");
    if (*status == u"incoming") return QStringLiteral("Входящая заявка в друзья");
    if (*status == u"outgoing") return QStringLiteral("Заявка отправлена");
    if (*status == u"blocked_by_me") return QStringLiteral("Пользователь заблокирован");
    if (*status == u"blocked_me") return QStringLiteral("Вы заблокированы");
    if (*status == u"disabled") return QStringLiteral("Пользователь не принимает заявки");
    return QStringLiteral("Добавить в друзья");
}

QString friendshipStateIcon(const std::optional<QString>& status) {
    if (!status) return QStringLiteral("person_add");
    if (*status == u"friends") return QStringLiteral("people");
    if (*status == u"incoming") return QStringLiteral("mark_email_unread");
    if (*status == u"outgoing") return QStringLiteral("schedule_send");
    if (*status == u"blocked_by_me" || *status == u"blocked_me") return QStringLiteral("block");
    return QStringLiteral("person_add");
}

bool friendshipButtonAccent(const std::optional<QString>& status) {
    return !status || *status == u"none" || *status == u"incoming";
}

QString friendsCardStatusText(const std::optional<QString>& status) {
    const QString s = status.value_or(QString());
    if (s == u"friends") return QStringLiteral("Вы уже друзья");
    if (s == u"incoming") return QStringLiteral("Этот пользователь отправил вам заявку");
    if (s == u"outgoing") return QStringLiteral("Вы уже отправили заявку в друзья");
    if (s == u"disabled") return QStringLiteral("Пользователь не принимает заявки");
    if (s == u"blocked_by_me") return QStringLiteral("Пользователь заблокирован у вас");
    if (s == u"blocked_me") return QStringLiteral("Вы не можете отправить заявку этому пользователю");
    return QStringLiteral("Можно добавить в друзья");
}

QStringList friendsCardButtons(bool isFriend, qsizetype mutualCount) {
    QStringList buttons{QStringLiteral("friends")};
    if (isFriend) buttons << QStringLiteral("posts") << QStringLiteral("invite");
    if (mutualCount > 0) buttons << QStringLiteral("mutual");
    return buttons;
}

bool hasFriendsCard(bool signedIn, bool owner, bool stateLoading, bool hasState, qsizetype mutualCount) {
    if (!signedIn || owner) return false;
    if ((stateLoading && !hasState) || hasState) return true;
    return mutualCount > 0;
}

QStringList friendshipSheetEntries(const FriendshipState& state) {
    if (state.status == u"friends") return {QStringLiteral("remove"), QStringLiteral("mutual")};
    if (state.status == u"incoming") return {QStringLiteral("accept"), QStringLiteral("reject"), QStringLiteral("mutual")};
    if (state.status == u"outgoing") return {QStringLiteral("cancel"), QStringLiteral("mutual")};
    return {state.canSendRequest ? QStringLiteral("send") : QStringLiteral("inert")};
}

bool hasAboutContent(const UserProfile& profile) {
    for (const auto* text : {&profile.about, &profile.signature, &profile.city})
        if (!text->value_or(QString()).trimmed().isEmpty()) return true;
    return false;
}

QString chronicleEmail(const UserProfile& profile, bool owner) {
    const QString email = profile.email.value_or(QString()).trimmed();
    if (email.isEmpty() || !(owner || profile.showEmail)) return {};
    return email;
}

std::optional<QDateTime> lastActivityTime(const std::optional<QDateTime>& lastOnline,
                                          const std::optional<QDateTime>& newestComment) {
    const bool online = lastOnline && lastOnline->isValid();
    const bool comment = newestComment && newestComment->isValid();
    if (online && comment) return std::max(*lastOnline, *newestComment);
    if (online) return lastOnline;
    if (comment) return newestComment;
    return std::nullopt;
}

std::optional<QString> favoritesPlaceholderText(bool owner, bool showLists, const std::optional<ProfileFavorites>& favorites) {
    if (owner) return std::nullopt;
    if (!showLists) return QStringLiteral("Пользователь скрыл списки");
    if (favorites && !favorites->canView) {
        const QString reason = favorites->reason.trimmed();
        return reason.isEmpty() ? QStringLiteral("Пользователь скрыл списки") : reason;
    }
    return std::nullopt;
}

qint64 collectionTitleCount(qsizetype titles, qint64 animeTotal) { return std::max<qint64>(titles, animeTotal); }

QString PublicProfileRules::lastSeenLabel(const QVariant& time) const {
    const QDateTime value = time.toDateTime();
    return formatShortDateTime(value.isValid() ? std::optional<QDateTime>(value) : std::nullopt);
}

QVariantMap PublicProfileRules::layout(bool desktop, bool owner, double width) const {
    const PublicProfileLayout l = publicProfileLayout(desktop, owner, width);
    return {{QStringLiteral("desktopLayout"), l.desktopLayout},
            {QStringLiteral("sideComments"), l.sideComments},
            {QStringLiteral("bottomComments"), l.bottomComments},
            {QStringLiteral("commentsPager"), l.commentsPager}};
}

QString PublicProfileRules::friendshipLabel(const QVariant& status, bool loading) const {
    return translateText(loading ? QStringLiteral("Статус дружбы загружается") : friendshipStateLabel(statusOf(status)));
}

QString PublicProfileRules::friendshipIcon(const QVariant& status) const { return friendshipStateIcon(statusOf(status)); }

bool PublicProfileRules::friendshipAccent(const QVariant& status) const {
    return friendshipButtonAccent(statusOf(status));
}

QString PublicProfileRules::friendsStatusText(const QVariant& status) const {
    return translateText(friendsCardStatusText(statusOf(status)));
}

}  // namespace quorvinel

#include "moc_public_profile_rules.cpp"
