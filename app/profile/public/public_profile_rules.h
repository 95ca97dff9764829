#pragma once

// The decisions of another user's profile page, kept out of QML so they can
// be checked with tables: which page shows, its layout widths, the header
// and identity card sizes, the friendship labels, icons and entries, the
// cards' texts and the favourites placeholder.

#include "core/messages/friends_api.h"
#include "core/profile/profile_favorites.h"
#include "core/users/user_profile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

// The address when it is an http(s) one, else "": only web pictures load.
QString webImageAddress(const QString& url);
// "dd.MM HH:mm" in local time; "—" when unknown.
QString formatShortDateTime(const std::optional<QDateTime>& time);
// The text of the hidden page, untranslated.
QString hiddenProfileReasonText(const UserProfile& profile);
// Phone-like screens 0.76 × width in 248–320; else 0.42 × width in 270–360.
double publicProfileHeaderHeight(bool desktop, bool tablet, bool phone, double width, double shortestSide);
// Below 410 always, from 470 never, in between from a pixel ratio of 2.75.
bool isCompactProfileWidth(double width, double devicePixelRatio);
// 90 below 360 wide, 96 on compact widths, else 104.
int identityCardHeight(double screenWidth, bool compact);

struct PublicProfileLayout {
    bool desktopLayout = false;
    bool sideComments = false;
    bool bottomComments = false;
    bool commentsPager = false;
};
PublicProfileLayout publicProfileLayout(bool desktopFormFactor, bool owner, double width);

// Friendship status (none when no state is loaded) → label and icon name.
QString friendshipStateLabel(const std::optional<QString>& status);
QString friendshipStateIcon(const std::optional<QString>& status);
bool friendshipButtonAccent(const std::optional<QString>& status);
// The status line of the friends card.
QString friendsCardStatusText(const std::optional<QString>& status);
// The friends card's buttons: "friends", then "posts" and "invite" for
// friends, then "mutual" when mutual friends exist.
QStringList friendsCardButtons(bool isFriend, qsizetype mutualCount);
bool hasFriendsCard(bool signedIn, bool owner, bool stateLoading, bool hasState, qsizetype mutualCount);
// The sheet's entries by status: "remove", "accept", "reject", "cancel",
// "send", "inert" (a row without action), then "mutual" where it belongs.
QStringList friendshipSheetEntries(const FriendshipState& state);

bool hasAboutContent(const UserProfile& profile);
// The e-mail the chronicle shows: trimmed, only for the owner or when shown.
QString chronicleEmail(const UserProfile& profile, bool owner);
// The later of the last-online time and the newest comment's date.
std::optional<QDateTime> lastActivityTime(const std::optional<QDateTime>& lastOnline,
                                          const std::optional<QDateTime>& newestComment);

// The favourites placeholder's text, untranslated; none when the section shows.
std::optional<QString> favoritesPlaceholderText(bool owner, bool showLists, const std::optional<ProfileFavorites>& favorites);
// The collection's title count: the larger of the list and the server's total.
qint64 collectionTitleCount(qsizetype titles, qint64 animeTotal);

// The same for QML: PublicProfileRules.lastSeenLabel(date).
class PublicProfileRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString lastSeenLabel(const QVariant& time) const;
    Q_INVOKABLE QString formatDate(const QVariant& time) const { return lastSeenLabel(time); }
    Q_INVOKABLE double headerHeight(bool desktop, bool tablet, bool phone, double width, double shortestSide) const {
        return publicProfileHeaderHeight(desktop, tablet, phone, width, shortestSide);
    }
    Q_INVOKABLE bool isCompactWidth(double width, double dpr) const { return isCompactProfileWidth(width, dpr); }
    Q_INVOKABLE int identityHeight(double width, bool compact) const { return identityCardHeight(width, compact); }
    Q_INVOKABLE QVariantMap layout(bool desktop, bool owner, double width) const;
    Q_INVOKABLE QString friendshipLabel(const QVariant& status, bool loading) const;
    Q_INVOKABLE QString friendshipIcon(const QVariant& status) const;
    Q_INVOKABLE bool friendshipAccent(const QVariant& status) const;
    Q_INVOKABLE QString friendsStatusText(const QVariant& status) const;
    Q_INVOKABLE QStringList friendsButtons(bool isFriend, int mutualCount) const {
        return friendsCardButtons(isFriend, mutualCount);
    }
    Q_INVOKABLE bool stacksAboutFriends(double width, bool about, bool friends) const {
        return !(width >= 720 && about && friends);
    }
    Q_INVOKABLE bool stacksActivityFavorites(double width, double dpr) const {
        return width < 450 || (width < 520 && dpr >= 2.75);
    }
};

}  // namespace quorvinel
