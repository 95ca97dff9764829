// The search pages' delegates over fake searches and a fake clock: the
// hint below two characters, a search at every change, an older answer
// dropped, the snippets and hit ids, and the user search with its
// pin toggle.

#include "core/async/async.h"
#include "core/errors.h"
#include "messages/hub/search/search_delegates.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <deque>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

TEST(SearchDelegateRulesTest, SnippetsCollapseWhiteSpaceAndCutAt110) {
    const QString exact(110, u'a');
    struct Case {
        QString text;
        QString snippet;
    } cases[] = {
        {exact, exact},
        {exact + u'b', exact + QStringLiteral("…")},
        {QStringLiteral("  one\n\ntwo\t three  "), QStringLiteral("one two three")},
        {QString(50, u'x') + QStringLiteral("\n\n") + QString(60, u'y'), QString(50, u'x') + u' ' + QString(59, u'y') + QStringLiteral("…")},
    };
    for (const Case& c : cases) EXPECT_EQ(searchHitSnippet(c.text), c.snippet) << c.text.toStdString();
}

TEST(SearchDelegateRulesTest, HitIdsParseFromText) {
    struct Case {
        Json hit;
        qint64 id;
    } cases[] = {{Json{{"id", "42"}}, 42}, {Json{{"id", 42}}, 42}, {Json{{"id", "0"}}, 0}, {Json{{"id", "x"}}, 0},
                 {Json::object(), 0},      {Json{{"id", "-3"}}, -3}, {Json{{"id", nullptr}}, 0}};
    for (const Case& c : cases) EXPECT_EQ(searchHitId(c.hit), c.id) << c.hit.dump();
}

class SearchDelegateTest : public ::testing::Test {
protected:
    struct Call {
        QString query;
        Completer<QList<Json>> answer;
    };
    void SetUp() override {
        PmMessageSearchDelegate::setSearchForTesting([this](qint64 peer, QString query, qint64 user) {
            EXPECT_EQ(peer, 7);
            EXPECT_EQ(user, 1);
            calls.push_back({query, Completer<QList<Json>>()});
            return calls.back().answer.task();
        });
    }
    void TearDown() override {
        for (Call& call : calls) call.answer.complete({});
        PmMessageSearchDelegate::setSearchForTesting({});
        UserSearchDelegate::setServicesForTesting(std::nullopt);
    }
    void type(SearchDelegate& d, const QString& text) { d.setQuery(text); }

    test::FakeClock clock;
    std::deque<Call> calls;
};

// An opened page, nothing typed yet, already shows its hint.
TEST_F(SearchDelegateTest, EachPageOpensOnItsHint) {
    PmMessageSearchDelegate pm(QStringLiteral("Поиск в ЛС…"), 1, 7);
    GroupChatMessageSearchDelegate chat(QStringLiteral("Поиск по беседе…"), 1, 3);
    UserSearchDelegate users(QStringLiteral("Поиск по логину…"), std::nullopt);
    struct Case {
        SearchDelegate* delegate;
        const char* hint;
    } cases[] = {{&pm, "Введите минимум 2 символа"}, {&chat, "Введите минимум 2 символа"},
                 {&users, "Введите логин (минимум 2 символа)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delegate->fieldLabel().toStdString());
        EXPECT_EQ(c.delegate->viewState(), "hint");
        EXPECT_EQ(c.delegate->notice(), QString::fromUtf8(c.hint));
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(SearchDelegateTest, EveryChangeSearchesAtOnceAndTheShortQueryHintAsksNothing) {
    PmMessageSearchDelegate d(QStringLiteral("Поиск в ЛС…"), 1, 7);
    type(d, QStringLiteral(" h "));
    EXPECT_EQ(d.viewState(), "hint");
    EXPECT_EQ(d.notice(), "Введите минимум 2 символа");
    EXPECT_TRUE(calls.empty()) << "one character after trimming asks nothing";

    // No pause is waited for: each change with two characters asks, trimmed.
    type(d, QStringLiteral(" he"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(d.viewState(), "loading");
    type(d, QStringLiteral(" hel"));
    type(d, QStringLiteral(" hell  "));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].query, "he");
    EXPECT_EQ(calls[2].query, "hell") << "trimmed";

    calls[2].answer.complete({Json{{"id", "42"}, {"text", "hello"}}, Json{{"id", "x"}, {"user_name", "kira"}}});
    ASSERT_TRUE(spinUntil([&] { return d.viewState() == u"list"; }));
    ASSERT_EQ(d.rows().size(), 2);
    EXPECT_EQ(d.rows()[0].toMap().value("title").toString(), "Сообщение") << "no user_name";
    EXPECT_EQ(d.resultAt(0), QVariant(42.0));
    EXPECT_FALSE(d.resultAt(1).isValid()) << "an id below 1 closes with nothing";

    d.submit();  // the keyboard's search action shows the same view, searched again
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].query, "hell");
}

TEST_F(SearchDelegateTest, AnOlderAnswerArrivingLateIsDropped) {
    PmMessageSearchDelegate d(QStringLiteral("Поиск в ЛС…"), 1, 7);
    type(d, QStringLiteral("cat"));
    type(d, QStringLiteral("dog"));
    ASSERT_EQ(calls.size(), 2u);
    calls[1].answer.complete({});
    ASSERT_TRUE(spinUntil([&] { return d.viewState() == u"empty"; }));
    EXPECT_EQ(d.notice(), "Ничего не найдено по “dog”");
    calls[0].answer.complete({Json{{"id", 1}, {"text", "cat"}}});
    runTask(async::yieldToLoop());
    EXPECT_EQ(d.viewState(), "empty") << "the answer to 'cat' came too late";

    type(d, QStringLiteral("d"));
    EXPECT_EQ(d.viewState(), "hint");
}

TEST_F(SearchDelegateTest, AFailureShowsItsTextWithoutThePrefix) {
    PmMessageSearchDelegate::setSearchForTesting([](qint64, QString, qint64) -> Task<QList<Json>> {
        return Task<QList<Json>>::fromError(std::make_exception_ptr(MessageException(QStringLiteral("Сервер занят"))));
    });
    PmMessageSearchDelegate d(QStringLiteral("Поиск в ЛС…"), 1, 7);
    type(d, QStringLiteral("hello"));
    ASSERT_TRUE(spinUntil([&] { return d.viewState() == u"error"; }));
    EXPECT_EQ(d.notice(), "Сервер занят");
}

TEST_F(SearchDelegateTest, UserSearchPinsAndUnpinsFromThePage) {
    UserProfile kira;
    kira.id = 5;
    kira.name = QStringLiteral("kira");
    kira.groupId = 4;
    kira.groupTitle = QStringLiteral("Пользователь");
    kira.avatarUrl = QStringLiteral("https://site.invalid/k.jpg");
    int catalogRefreshes = 0;
    UserSearchDelegate::setServicesForTesting(UserSearchDelegate::Services{
        [&](QString q) {
            return Task<QList<UserProfile>>::fromValue(q == u"ki" ? QList<UserProfile>{kira} : QList<UserProfile>{});
        },
        [&] {
            ++catalogRefreshes;
            return Task<void>::ready();
        }});
    bool pinned = false;
    std::vector<PinnedPmPeer> toggled;
    UserSearchPinning pinning;
    pinning.toggle = [&](PinnedPmPeer peer) {
        toggled.push_back(peer);
        pinned = !pinned;
        return Task<bool>::fromValue(pinned);
    };
    pinning.isPinned = [&](qint64) { return pinned; };

    UserSearchDelegate plain(QStringLiteral("Добавить участника…"), std::nullopt);
    EXPECT_FALSE(plain.canPin()) << "no pin button without a pin callback";
    UserSearchDelegate d(QStringLiteral("Поиск по логину…"), pinning);
    EXPECT_TRUE(d.canPin());
    type(d, QStringLiteral("k"));
    EXPECT_EQ(d.notice(), "Введите логин (минимум 2 символа)");
    type(d, QStringLiteral(" zz "));
    ASSERT_TRUE(spinUntil([&] { return d.viewState() == u"empty"; }));
    EXPECT_EQ(d.notice(), "Пользователь “zz” не найден");
    type(d, QStringLiteral("ki"));
    ASSERT_TRUE(spinUntil([&] { return d.viewState() == u"list"; }));
    EXPECT_EQ(catalogRefreshes, 2);
    const QVariantMap row = d.rows()[0].toMap();
    EXPECT_EQ(row.value("title").toString(), "kira");
    EXPECT_EQ(row.value("subtitle").toString(), "Пользователь");
    EXPECT_FALSE(row.value("pinned").toBool());
    EXPECT_EQ(d.resultAt(0).value<UserProfile>().id, 5);

    runTask(d.pin(0));
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0].peerId, 5);
    EXPECT_EQ(toggled[0].pinnedAt, clock::nowMs() / 1000);
    EXPECT_TRUE(toggled[0].avatarUrl && toggled[0].avatarUrl->startsWith(u"https://site.invalid/k.jpg"));
    EXPECT_TRUE(d.rows()[0].toMap().value("pinned").toBool()) << "the button now reads Открепить";
    runTask(d.pin(0));
    EXPECT_FALSE(d.rows()[0].toMap().value("pinned").toBool());
}

}  // namespace
