// Reading friend requests, suggestions and friend settings from server maps,
// and what the friend pages compute from them: the subtitles with local
// dates, the rail's width and the order of the own friends as dialog rows.

#include "core/messages/friends_api.h"
#include "messages/friends/friend_page_rules.h"
#include "messages/hub/hub_lists.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace quorvinel;

namespace {

Json parse(const char* text) { return Json::parse(text); }

// Sets TZ for one scope; local dates follow it.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedZone() {
        qunsetenv("TZ");
        tzset();
    }
};

TEST(FriendRequestReadingTest, DirectionsTimesAndTheUserMap) {
    struct Row {
        const char* item;
        const char* direction;
        bool incoming, outgoing, hasTime;
        qint64 id;
    } rows[] = {
        {R"({"id":5,"direction":"incoming","created_at":1700000000,"user":{"user_id":2,"name":"a"}})", "incoming", true,
         false, true, 5},
        {R"({"id":"6","created_at":"1700000000"})", "incoming", true, false, true, 6},
        {R"({"id":7,"direction":"outgoing","created_at":0})", "outgoing", false, true, false, 7},
        {R"({"id":"x","direction":"archived","created_at":"soon"})", "archived", false, false, false, 0},
        {R"({"direction":"Incoming"})", "Incoming", false, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        const FriendRequest r = FriendRequest::fromJson(parse(row.item));
        EXPECT_EQ(r.id, row.id);
        EXPECT_EQ(r.direction, row.direction);
        EXPECT_EQ(r.isIncoming(), row.incoming);
        EXPECT_EQ(r.isOutgoing(), row.outgoing);
        EXPECT_EQ(r.createdAt.has_value(), row.hasTime);
        EXPECT_EQ(r.status, "pending");
    }
    EXPECT_EQ(FriendRequest::fromJson(parse(R"({"user":{"user_id":2,"name":"newnick"}})")).user.name, "newnick");
}

TEST(FriendRequestReadingTest, TotalsComeFromTheResultAndOutliveThePage) {
    Json reply = parse(R"({"result":{"items":[{"id":1},{"id":2,"direction":"outgoing"}],
                                     "incoming_total":"150","outgoing_total":7}})");
    FriendRequestsPage page = FriendRequestsPage::fromReply(reply);
    EXPECT_EQ(page.page.items.size(), 2);
    EXPECT_EQ(page.incomingTotal, 150);
    EXPECT_EQ(page.outgoingTotal, 7);
    for (const char* odd : {R"({"result":[1,2]})", R"({"result":{"incoming_total":"many"}})", R"({})"}) {
        SCOPED_TRACE(odd);
        page = FriendRequestsPage::fromReply(parse(odd));
        EXPECT_TRUE(page.page.items.isEmpty());
        EXPECT_EQ(page.incomingTotal, 0);
        EXPECT_EQ(page.outgoingTotal, 0);
    }
}

TEST(FriendRequestReadingTest, SubtitlesWriteTheLocalDayOfTheRequest) {
    struct Row {
        const char* zone;
        const char* item;
        const char* subtitle;
    } rows[] = {
        {"UTC", R"({"created_at":1700000000,"user":{"group_title":"Пользователь"}})", "Пользователь • Заявка с 14.11.2023"},
        // POSIX zone names count west as positive: "UTC-3" is three hours east.
        {"UTC-3", R"({"created_at":1700000000,"user":{"group_title":"Пользователь"}})", "Пользователь • Заявка с 15.11.2023"},
        {"UTC-1", R"({"created_at":1700000000})", "Прохожий • Заявка с 14.11.2023"},
        {"UTC+1", R"({"created_at":"1700000000"})", "Прохожий • Заявка с 14.11.2023"},
        {"UTC", R"({"direction":"outgoing","created_at":1700000000,"user":{"group_title":"Модератор"}})",
         "Модератор • Отправлено 14.11.2023"},
        {"UTC", R"({"created_at":0,"user":{"group_title":"Модератор"}})", "Модератор"},
        {"UTC", R"({"created_at":"вчера","user":{"group_title":"Модератор"}})", "Модератор"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.item);
        const ScopedZone zone(row.zone);
        EXPECT_EQ(friendRequestSubtitle(FriendRequest::fromJson(parse(row.item))), QString::fromUtf8(row.subtitle));
    }
    const ScopedZone moscow("UTC-3");
    FriendEntry entry;
    entry.friendsSince = QDateTime::fromSecsSinceEpoch(1700000000);
    EXPECT_EQ(friendEntrySubtitle(entry), u"С 15.11.2023");
}

TEST(FriendshipStateReadingTest, FlagsReadTextAsWellAsNumbers) {
    struct Row {
        const char* result;
        bool isFriend, canSend;
    } rows[] = {
        {R"({"is_friend":"true","can_send_request":"0"})", true, false},
        {R"({"is_friend":1,"can_send_request":" YES "})", true, true},
        {R"({"is_friend":"false","can_send_request":"maybe"})", false, false},
        {R"({})", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        const FriendshipState state = FriendshipState::fromJson(parse(row.result));
        EXPECT_EQ(state.isFriend, row.isFriend);
        EXPECT_EQ(state.canSendRequest, row.canSend);
    }
}

TEST(FriendshipStateReadingTest, StatusAndRequestIdsFallBackToTheirDefaults) {
    struct Row {
        const char* result;
        const char* status;
        qint64 incoming, outgoing;
        bool isFriend;
    } rows[] = {
        {R"({})", "none", 0, 0, false},
        {R"({"status":null,"incoming_request_id":"15","outgoing_request_id":"abc"})", "none", 15, 0, false},
        {R"({"status":"friends","is_friend":"Yes ","outgoing_request_id":7})", "friends", 0, 7, true},
        {R"({"status":"blocked_me","is_friend":"2"})", "blocked_me", 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        const FriendshipState state = FriendshipState::fromJson(parse(row.result));
        EXPECT_EQ(state.status, QString::fromLatin1(row.status));
        EXPECT_EQ(state.incomingRequestId, row.incoming);
        EXPECT_EQ(state.outgoingRequestId, row.outgoing);
        EXPECT_EQ(state.isFriend, row.isFriend);
    }
}

TEST(FriendSuggestionReadingTest, MutualCountDefaultsToZero) {
    EXPECT_EQ(FriendSuggestion::fromJson(parse(R"({"user":{"user_id":3},"mutual_count":"4"})")).mutualCount, 4);
    EXPECT_EQ(FriendSuggestion::fromJson(parse(R"({"user":{"user_id":3}})")).mutualCount, 0);
    EXPECT_EQ(FriendSuggestion::fromJson(parse(R"({"mutual_count":"several"})")).mutualCount, 0);
}

TEST(FriendSettingsTest, ReadingFlagsAliasesAndScopes) {
    struct Row {
        const char* map;
        bool allowRequests, autoPm;
        const char *invite, *pm, *profile;
    } rows[] = {
        {R"({})", true, true, "all", "all", "all"},
        {R"({"allow_requests":"no","pm_privacy":"nobody"})", false, true, "all", "none", "all"},
        {R"({"allow_requests":false,"auto_pm":"0"})", false, false, "all", "all", "all"},
        {R"({"allow_requests":"TRUE ","auto_pm":"maybe"})", true, true, "all", "all", "all"},
        {R"({"chat_invite_privacy":null,"allow_chat_invites":"only_friends"})", true, true, "friends", "all", "all"},
        {R"({"message_chat_invites":"friend","private_messages_privacy":" PRIVATE ",
             "message_profile_privacy":"everyone"})", true, true, "friends", "none", "all"},
        {R"({"pm_privacy":"strangers","allow_private_messages":"none","profile_from_messages":1})", true, true,
         "all", "all", "all"},
        {R"({"profile_from_messages_privacy":"no","profile_from_messages":"friends"})", true, true, "all", "all",
         "friends"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.map);
        const FriendSettings s = FriendSettings::fromJson(parse(row.map));
        EXPECT_EQ(s.allowRequests, row.allowRequests);
        EXPECT_EQ(s.autoPm, row.autoPm);
        EXPECT_TRUE(s.showInProfile && s.notifyPush && s.showSuggestions);
        EXPECT_EQ(s.chatInvitePrivacy, row.invite);
        EXPECT_EQ(s.pmPrivacy, row.pm);
        EXPECT_EQ(s.profileFromMessages, row.profile);
    }
}

TEST(FriendSettingsTest, ScopeWordsAndFallbacks) {
    struct Row {
        Json value;
        const char* fallback;
        const char* scope;
    } rows[] = {
        {"friends", "none", "friends"}, {" Only_Friends ", "all", "friends"}, {"private", "all", "none"},
        {" PRIVATE ", "all", "none"},   {"no", "all", "none"},                 {"everyone", "none", "all"},
        {"public", "none", "all"},      {1, "none", "all"},                    {true, "none", "all"},
        {"", "friends", "friends"},     {nullptr, "none", "none"},              {"strangers", "friends", "friends"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.dump());
        EXPECT_EQ(normalizePrivacyScope(row.value, QString::fromLatin1(row.fallback)), row.scope);
    }
}

TEST(FriendSettingsTest, RequestMapKeepsItsKeyOrderAndSendsEveryField) {
    FriendSettings s;
    s.showInProfile = false;
    s.pmPrivacy = QStringLiteral("friends");
    const Json map = s.toJson();
    std::vector<std::string> keys;
    for (const auto& item : map.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"allow_requests", "show_in_profile", "auto_pm", "notify_push",
                                              "show_suggestions", "chat_invite_privacy", "pm_privacy",
                                              "profile_from_messages"}));
    EXPECT_EQ(map.dump(), R"({"allow_requests":"1","show_in_profile":"0","auto_pm":"1","notify_push":"1",)"
                          R"("show_suggestions":"1","chat_invite_privacy":"all","pm_privacy":"friends",)"
                          R"("profile_from_messages":"all"})");
}

TEST(FriendSettingsTest, CopyWithKeepsTheCurrentScopeForUnknownWords) {
    FriendSettings s;
    s.pmPrivacy = QStringLiteral("none");
    s.chatInvitePrivacy = QStringLiteral("friends");
    FriendSettingsChanges changes;
    changes.pmPrivacy = QStringLiteral("strangers");
    changes.chatInvitePrivacy = QStringLiteral(" EVERYONE ");
    changes.autoPm = false;
    const FriendSettings next = s.copyWith(changes);
    EXPECT_EQ(next.pmPrivacy, "none");
    EXPECT_EQ(next.chatInvitePrivacy, "all");
    EXPECT_FALSE(next.autoPm);
    EXPECT_EQ(next.profileFromMessages, "all");
    // One control changes its own field only.
    const FriendSettings flipped = s.withField(FriendSettingsField::ShowSuggestions, Json(false));
    EXPECT_EQ(flipped.copyWith({.showSuggestions = true}), s);
    EXPECT_EQ(s.withField(FriendSettingsField::PmPrivacy, Json("friends")).pmPrivacy, "friends");
    EXPECT_EQ(s.withField(FriendSettingsField::PmPrivacy, Json("bogus")).pmPrivacy, "none");
}

TEST(FriendPageRulesTest, RailShowsFrom320WideAndWidensOnLandscapeWindows) {
    struct Row {
        double width, height;
        bool shown;
        double railWidth;
    } rows[] = {
        {300, 800, false, 76}, {320, 800, true, 76},    {700, 500, true, 76},   {719, 400, true, 76},
        {720, 600, true, 244}, {1000, 600, true, 244}, {1000, 1000, true, 76}, {1280, 820, true, 244},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        EXPECT_EQ(friendPageShowsRail(row.width), row.shown);
        EXPECT_EQ(friendPageRailWidth(row.width, row.height), row.railWidth);
    }
}

TEST(FriendPageRulesTest, OwnFriendsSortUnreadThenNewestThenNameIgnoringCase) {
    const auto friendOf = [](qint64 id, QString name, std::optional<qint64> since) {
        FriendEntry f;
        f.user.id = id;
        f.user.name = std::move(name);
        f.user.groupId = 4;
        if (since) f.friendsSince = QDateTime::fromSecsSinceEpoch(*since);
        return f;
    };
    const auto dialogOf = [](qint64 peer, qint64 unread, qint64 at) {
        PmDialogListItem d;
        d.peerId = peer;
        d.unread = unread;
        d.userGroupId = 1;
        d.lastMessageAt = QDateTime::fromSecsSinceEpoch(at);
        d.lastText = QStringLiteral("hi %1").arg(peer);
        return d;
    };
    const QList<FriendEntry> friends{friendOf(1, "борис", std::nullopt), friendOf(2, "Анна", std::nullopt),
                                     friendOf(3, "Вера", 1700000000), friendOf(4, "Глеб", std::nullopt),
                                     friendOf(5, "Дима", 1600000000)};
    const QList<PmDialogListItem> dialogs{dialogOf(4, 0, 1750000000), dialogOf(5, 2, 1500000000)};
    const QList<PmDialogListItem> rows = friendDialogRows(friends, dialogs);
    QList<qint64> order;
    for (const PmDialogListItem& r : rows) order << r.peerId;
    // Unread first; then the dialog's time, the friendship's, the epoch;
    // the two at the epoch by name whatever the case.
    EXPECT_EQ(order, (QList<qint64>{5, 4, 3, 2, 1}));
    EXPECT_EQ(rows[0].userGroupId, 1) << "the dialog's group wins";
    EXPECT_EQ(rows[4].lastMessageAt, QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_EQ(rows[4].userGroupId, 4);
    EXPECT_TRUE(friendDialogRows({}, dialogs).isEmpty());
}

}  // namespace
