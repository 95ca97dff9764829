// The decisions of another user's profile page, as tables.

#include "core/users/user_account.h"
#include "profile/public/public_profile_rules.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using Status = std::optional<QString>;

TEST(PublicProfileRules, FriendshipLabelsIconsAndAccentsFollowTheExactStatus) {
    struct Row {
        Status status;
        const char* label;
        const char* icon;
        bool accent;
    } rows[] = {
        {std::nullopt, "Дружба", "person_add", true},
        {"friends", "В друзьях", "people", false},
        {"incoming", "Входящая заявка в друзья", "mark_email_unread", true},
        {"outgoing", "Заявка отправлена", "schedule_send", false},
        {"blocked_by_me", "Пользователь заблокирован", "block", false},
        {"blocked_me", "Вы заблокированы", "block", false},
        {"disabled", "Пользователь не принимает заявки", "person_add", false},
        {"none", "Добавить в друзья", "person_add", true},
        {"Friends", "Добавить в друзья", "person_add", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.status.value_or("<none>").toStdString());
        EXPECT_EQ(friendshipStateLabel(r.status), QString::fromUtf8(r.label));
        EXPECT_EQ(friendshipStateIcon(r.status), QString::fromUtf8(r.icon));
        EXPECT_EQ(friendshipButtonAccent(r.status), r.accent);
    }
}

TEST(PublicProfileRules, TheFriendsCardsStatusLineAndButtons) {
    struct Row {
        Status status;
        const char* text;
    } rows[] = {
        {"friends", "Вы уже друзья"},
        {"incoming", "Этот пользователь отправил вам заявку"},
        {"outgoing", "Вы уже отправили заявку в друзья"},
        {"disabled", "Пользователь не принимает заявки"},
        {"blocked_by_me", "Пользователь заблокирован у вас"},
        {"blocked_me", "Вы не можете отправить заявку этому пользователю"},
        {"none", "Можно добавить в друзья"},
        {std::nullopt, "Можно добавить в друзья"},
    };
    for (const Row& r : rows) EXPECT_EQ(friendsCardStatusText(r.status), QString::fromUtf8(r.text));

    EXPECT_EQ(friendsCardButtons(true, 0), (QStringList{"friends", "posts", "invite"}));
    EXPECT_EQ(friendsCardButtons(false, 0), (QStringList{"friends"}));
    EXPECT_EQ(friendsCardButtons(false, 3), (QStringList{"friends", "mutual"}));

    // signed in, owner, loading, state, mutual → shown
    EXPECT_FALSE(hasFriendsCard(false, false, true, true, 3)) << "guests";
    EXPECT_FALSE(hasFriendsCard(true, true, false, true, 3)) << "the owner";
    EXPECT_TRUE(hasFriendsCard(true, false, true, false, 0)) << "loading with nothing yet";
    EXPECT_TRUE(hasFriendsCard(true, false, false, true, 0));
    EXPECT_TRUE(hasFriendsCard(true, false, false, false, 2)) << "a failed state with mutual friends";
    EXPECT_FALSE(hasFriendsCard(true, false, false, false, 0));
}

TEST(PublicProfileRules, TheSheetOffersWhatTheStatusAllows) {
    const auto entries = [](const char* status, bool canSend) {
        FriendshipState state;
        state.status = QString::fromUtf8(status);
        state.canSendRequest = canSend;
        return friendshipSheetEntries(state);
    };
    EXPECT_EQ(entries("friends", false), (QStringList{"remove", "mutual"}));
    EXPECT_EQ(entries("incoming", false), (QStringList{"accept", "reject", "mutual"}));
    EXPECT_EQ(entries("outgoing", true), (QStringList{"cancel", "mutual"}));
    EXPECT_EQ(entries("disabled", false), (QStringList{"inert"}));
    EXPECT_EQ(entries("disabled", true), (QStringList{"send"}));
    EXPECT_EQ(entries("blocked_me", false), (QStringList{"inert"}));
    EXPECT_EQ(entries("none", true), (QStringList{"send"}));
}

TEST(PublicProfileRules, SizesAndLayoutWidths) {
    EXPECT_EQ(identityCardHeight(359, false), 90);
    EXPECT_EQ(identityCardHeight(359, true), 90);
    EXPECT_EQ(identityCardHeight(400, true), 96);
    EXPECT_EQ(identityCardHeight(800, false), 104);

    struct Compact {
        double width, dpr;
        bool compact;
    } compacts[] = {{409, 1, true}, {410, 1, false}, {440, 2.75, true}, {440, 2.74, false}, {470, 3, false}};
    for (const Compact& c : compacts) EXPECT_EQ(isCompactProfileWidth(c.width, c.dpr), c.compact) << c.width << c.dpr;

    struct Layout {
        bool desktop, owner;
        double width;
        bool desktopLayout, side, bottom, pager;
    } layouts[] = {
        {true, false, 1179, false, false, true, true}, {true, false, 1180, true, false, true, true},
        {true, false, 2500, true, true, false, true},  {true, true, 2600, false, false, false, false},
        {false, false, 2600, false, false, false, false},
    };
    for (const Layout& l : layouts) {
        const PublicProfileLayout got = publicProfileLayout(l.desktop, l.owner, l.width);
        EXPECT_EQ(got.desktopLayout, l.desktopLayout) << l.width << l.owner;
        EXPECT_EQ(got.sideComments, l.side) << l.width;
        EXPECT_EQ(got.bottomComments, l.bottom) << l.width;
        EXPECT_EQ(got.commentsPager, l.pager) << l.width;
    }
    EXPECT_DOUBLE_EQ(publicProfileHeaderHeight(false, false, true, 390, 390), 296.4);
    EXPECT_DOUBLE_EQ(publicProfileHeaderHeight(false, false, true, 200, 200), 248);
    EXPECT_DOUBLE_EQ(publicProfileHeaderHeight(true, false, false, 1280, 820), 360);
    EXPECT_DOUBLE_EQ(publicProfileHeaderHeight(false, true, false, 600, 800), 270);
    EXPECT_DOUBLE_EQ(publicProfileHeaderHeight(false, false, false, std::nan(""), 300), 248);
}

TEST(PublicProfileRules, LastSeenOnlineAndActivity) {
    const QDateTime at(QDate(2026, 11, 5), QTime(9, 7, 30));
    EXPECT_EQ(formatShortDateTime(at), "05.11 09:07");
    EXPECT_EQ(formatShortDateTime(std::nullopt), "—");
    EXPECT_EQ(formatShortDateTime(QDateTime()), "—");

    const QDateTime now(QDate(2026, 12, 17), QTime(12, 0, 0));
    EXPECT_TRUE(isOnlineNowAt(std::nullopt, now.addSecs(-599), now)) << "9:59 ago";
    EXPECT_FALSE(isOnlineNowAt(std::nullopt, now.addSecs(-600), now)) << "10:00 ago";
    EXPECT_FALSE(isOnlineNowAt(false, now, now)) << "an explicit flag wins";
    EXPECT_TRUE(isOnlineNowAt(true, std::nullopt, now));

    const QDateTime later = now.addSecs(60);
    EXPECT_EQ(lastActivityTime(now, later), later);
    EXPECT_EQ(lastActivityTime(later, now), later);
    EXPECT_EQ(lastActivityTime(std::nullopt, now), now);
    EXPECT_EQ(lastActivityTime(now, std::nullopt), now);
    EXPECT_FALSE(lastActivityTime(std::nullopt, std::nullopt).has_value());
}

TEST(PublicProfileRules, HiddenReasonsAboutEmailAndTheFavouritesPlaceholder) {
    UserProfile profile;
    profile.profileAccessReason = " Message_Profile_Denied ";
    profile.profileVisibility = "friends";
    EXPECT_EQ(hiddenProfileReasonText(profile), "Пользователь ограничил переход в профиль из личных сообщений и бесед.");
    profile.profileAccessReason.clear();
    EXPECT_EQ(hiddenProfileReasonText(profile), "Этот профиль доступен только друзьям пользователя.");
    profile.profileVisibility = "private";
    EXPECT_EQ(hiddenProfileReasonText(profile), "Пользователь скрыл профиль от общего просмотра.");

    profile.about = "  ";
    profile.signature = "";
    EXPECT_FALSE(hasAboutContent(profile)) << "all blank: no card";
    profile.city = " Омск ";
    EXPECT_TRUE(hasAboutContent(profile));

    profile.email = " a@b.invalid ";
    profile.showEmail = false;
    EXPECT_EQ(chronicleEmail(profile, false), "");
    EXPECT_EQ(chronicleEmail(profile, true), "a@b.invalid");
    profile.showEmail = true;
    EXPECT_EQ(chronicleEmail(profile, false), "a@b.invalid");

    ProfileFavorites closed;
    closed.canView = false;
    closed.reason = "  Только для друзей ";
    EXPECT_EQ(favoritesPlaceholderText(false, false, std::nullopt), "Пользователь скрыл списки");
    EXPECT_EQ(favoritesPlaceholderText(true, false, closed), std::nullopt) << "the owner sees them";
    EXPECT_EQ(favoritesPlaceholderText(false, true, closed), "Только для друзей");
    closed.reason = " ";
    EXPECT_EQ(favoritesPlaceholderText(false, true, closed), "Пользователь скрыл списки");
    closed.canView = true;
    EXPECT_EQ(favoritesPlaceholderText(false, true, closed), std::nullopt);
    EXPECT_EQ(favoritesPlaceholderText(false, true, std::nullopt), std::nullopt) << "older servers: the pinned titles";

    EXPECT_EQ(collectionTitleCount(5, 9), 9);
    EXPECT_EQ(collectionTitleCount(5, 0), 5);
}

}  // namespace
}  // namespace quorvinel
