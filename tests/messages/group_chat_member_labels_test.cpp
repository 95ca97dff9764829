// What a member row says and offers: last-seen times in three languages,
// role lines, presence, and the actions menu by the viewer's standing.

#include "messages/group_manage/group_chat_member_labels.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <time.h>

using namespace quorvinel;

namespace {

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope() {
        if (had_) qputenv("TZ", saved_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray saved_;
    bool had_;
};

QDateTime local(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime); }

GroupChatMember memberOf(const Json& json) { return GroupChatMember::fromJson(json); }

TEST(FormatLastSeen, ByLocalCalendarDaysInEachLanguage) {
    const TimeZoneScope zone("Europe/Berlin");
    const QDateTime now = local(2026, 3, 10, 0, 1);
    struct Row {
        QDateTime at;
        const char* language;
        const char* expected;
    } rows[] = {
        {local(2026, 3, 9, 23, 59), "ru", "вчера в 23:59"},
        {local(2026, 3, 10, 0, 0), "ru", "сегодня в 00:00"},
        {local(2026, 3, 5, 14, 5), "ru", "5 марта в 14:05"},
        {local(2023, 3, 5, 14, 5), "ru", "5 марта 2023 в 14:05"},
        {local(2026, 3, 12, 9, 0), "ru", "12 марта в 09:00"},  // ahead of now
        {local(2026, 3, 9, 23, 59), "UK", "вчора о 23:59"},
        {local(2026, 3, 10, 0, 0), "uk", "сьогодні о 00:00"},
        {local(2025, 12, 31, 8, 7), "uk", "31 грудня 2025 о 08:07"},
        {local(2026, 3, 9, 23, 59), "en", "yesterday at 23:59"},
        {local(2026, 3, 10, 0, 0), "en", "today at 00:00"},
        {local(2023, 3, 5, 14, 5), "en", "March 5, 2023 at 14:05"},
        {local(2026, 2, 28, 14, 5), "en", "February 28 at 14:05"},
        {local(2026, 3, 9, 23, 59), "de", "вчера в 23:59"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(formatLastSeen(row.at, QString::fromLatin1(row.language), now), QString::fromUtf8(row.expected));
    }
    // Across the spring change of clocks a day is 23 hours long; days count
    // by dates, not by 24-hour spans.
    const QDateTime afterChange = local(2026, 3, 30, 0, 30);
    EXPECT_EQ(formatLastSeen(local(2026, 3, 29, 1, 30), QStringLiteral("ru"), afterChange), u"вчера в 01:30");
    EXPECT_EQ(formatLastSeen(local(2026, 3, 28, 23, 0), QStringLiteral("ru"), afterChange), u"28 марта в 23:00");
}

TEST(FormatLastSeen, PresenceFromTheFlagOrTheLastVisitInSecondsOrMilliseconds) {
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    const QString clock10 = now.addSecs(-10 * 60).toString(QStringLiteral("HH:mm"));
    const bool sameDay10 = now.addSecs(-10 * 60).date() == now.date();
    struct Row {
        Json json;
        QString expected;
    } rows[] = {
        {Json{{"lastdate", nowSeconds - 9 * 60}}, QStringLiteral("в сети")},
        {Json{{"lastdate", (nowSeconds - 9 * 60) * 1000}}, QStringLiteral("в сети")},
        {Json{{"last_online_unix", nowSeconds - 10 * 60}},
         QStringLiteral("был(а) ") + (sameDay10 ? QStringLiteral("сегодня в ") : QStringLiteral("вчера в ")) + clock10},
        {Json{{"is_online", 0}, {"lastdate", nowSeconds - 60}},
         QStringLiteral("был(а) ") +
             (now.addSecs(-60).date() == now.date() ? QStringLiteral("сегодня в ") : QStringLiteral("вчера в ")) +
             now.addSecs(-60).toString(QStringLiteral("HH:mm"))},
        {Json{{"is_online", "yes"}}, QStringLiteral("в сети")},
        {Json{{"is_online", "no"}}, QStringLiteral("давно не заходил(а)")},
        {Json::object(), QStringLiteral("давно не заходил(а)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json.dump());
        EXPECT_EQ(memberPresenceText(memberOf(row.json), now, QStringLiteral("ru")), row.expected);
    }
}

TEST(MemberRoleLine, RoleTitleAndTheAdministratorsLastAction) {
    const qint64 at = QDateTime(QDate(2026, 3, 5), QTime(14, 5), Qt::LocalTime).toSecsSinceEpoch();
    struct Row {
        Json json;
        bool evening;
        const char* expected;
    } rows[] = {
        {Json{{"role", 2}}, false, "Создатель"},
        {Json{{"role", 2}}, true, "Модератор"},
        {Json{{"role", 1}, {"custom_title", "  Знаток меха "}}, false, "Модератор · Знаток меха"},
        {Json{{"role", 0}, {"custom_title", "   "}}, false, "Участник"},
        {Json{{"role", 7}}, true, "Модератор"},
        {Json{{"role", 7}}, false, "Участник"},
        {Json{{"role", 0}, {"user_group", 1}}, false, "Участник"},
        {Json{{"role", 2}, {"user_group", 1}}, true, "Администратор сайта"},
        {Json{{"user_group", 1}, {"recent_action", "PIN"}, {"recent_action_at", at}}, true,
         "Администратор сайта · закрепил сообщение · 05.03 14:05"},
        {Json{{"user_group", 1}, {"recent_action", " ZAP_ALL "}, {"recent_action_at", at}}, true,
         "Администратор сайта · ZAP_ALL · 05.03 14:05"},
        {Json{{"user_group", 1}, {"recent_action", "pin"}, {"recent_action_at", at}}, false,
         "Участник · pin · 05.03 14:05"},
        {Json{{"user_group", 1}, {"recent_action", "PIN"}}, true, "Администратор сайта"},
        {Json{{"user_group", 1}, {"recent_action", "PIN"}, {"recent_action_at", 0}}, true, "Администратор сайта"},
        {Json{{"user_group", 2}, {"recent_action", "PIN"}, {"recent_action_at", at}}, true, "Участник"},
        {Json{{"user_group", 1}, {"custom_title", "Хранитель"}, {"recent_action", "MEMBER_BLOCK_PERM"},
              {"recent_action_at", at}},
         true, "Администратор сайта · Хранитель · заблокировал участника навсегда · 05.03 14:05"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json.dump());
        EXPECT_EQ(memberRoleLine(memberOf(row.json), row.evening), QString::fromUtf8(row.expected));
    }
}

TEST(GroupChatMemberOffers, TheMenuByViewerAndTarget) {
    // Targets: the creator, a moderator, a member; the viewer is user 1.
    const GroupChatMember creator = memberOf(Json{{"user_id", 2}, {"role", 2}});
    const GroupChatMember moderator = memberOf(Json{{"user_id", 3}, {"role", 1}});
    const GroupChatMember member = memberOf(Json{{"user_id", 4}, {"role", 0}});
    const GroupChatMember me = memberOf(Json{{"user_id", 1}, {"role", 2}});
    struct Row {
        const char* viewer;
        GroupChatManageViewer standing;
        const char* onCreator;
        const char* onModerator;
        const char* onMember;
    } rows[] = {
        {"creator", {false, 2, false, false}, "", "remove_mod kick block title", "make_mod kick block title"},
        {"moderator", {false, 1, false, false}, "title", "title", "kick block title"},
        {"evening site administrator", {false, 0, true, true}, "title", "remove_mod block title",
         "make_mod block title"},
        {"evening creator", {false, 2, true, false}, "", "remove_mod title", "make_mod title"},
        {"evening moderator", {false, 1, true, false}, "title", "title", "title"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.viewer);
        const auto offers = [&](const GroupChatMember& target) {
            if (!memberHasActionMenu(row.standing, 1, target)) return QStringLiteral("none");
            return memberActionItems(row.standing, 1, target).join(u' ');
        };
        // A creator's own row (the creator target is the viewer) has no menu.
        const GroupChatMember creatorTarget = QString::fromLatin1(row.onCreator).isEmpty() ? me : creator;
        EXPECT_EQ(offers(creatorTarget),
                  QString::fromLatin1(row.onCreator).isEmpty() ? QStringLiteral("none") : QString::fromLatin1(row.onCreator));
        EXPECT_EQ(offers(moderator), QString::fromLatin1(row.onModerator));
        EXPECT_EQ(offers(member), QString::fromLatin1(row.onMember));
    }

    // A site administrator is never offered to the block list; information
    // mode and a plain member offer nothing.
    const GroupChatMember admin = memberOf(Json{{"user_id", 5}, {"role", 0}, {"user_group", 1}});
    EXPECT_EQ(memberActionItems({false, 2, false, false}, 1, admin).join(u' '), u"make_mod kick title");
    EXPECT_FALSE(canBlockMember({false, 0, true, true}, 1, admin));
    EXPECT_FALSE(memberHasActionMenu({true, 2, false, false}, 1, member));
    EXPECT_FALSE(canBlockMember({true, 2, false, false}, 1, member));
    EXPECT_FALSE(memberHasActionMenu({false, 0, false, false}, 1, member));
    EXPECT_FALSE(memberHasActionMenu({false, 2, false, false}, 0, member)) << "nobody signed in";
    EXPECT_FALSE(memberHasActionMenu({false, 0, false, true}, 1, member)) << "site rights give nothing in a regular chat";
}

}  // namespace
