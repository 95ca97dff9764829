// The statistics header and the discussion of an open tournament: the
// header's numbers, facts and arrangement, the comment row's parts, the
// scope selector's keys, the thread model and the composer, then the views
// over a window fed by the stand-in's tournament.

#include "fake_tournament_api.h"
#include "tournament_fixtures.h"

#include "games/tournaments/screen/tournament_comment_views.h"
#include "games/tournaments/screen/tournament_stats_header.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/composer_reveal.h"
#include "core/ui/quick_test_window.h"
#include "core/ui/view_insets.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/mouse_clicks.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QTest>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

TournamentComment discussionCommentOf(qint64 id, qint64 createdAt = 100) {
    TournamentComment c;
    c.id = id;
    c.tournamentId = 9;
    c.roundNo = 2;
    c.userId = 1;
    c.userName = QStringLiteral("demo");
    c.text = QStringLiteral("Текст %1").arg(id);
    c.createdAt = createdAt;
    c.userGroup = 4;
    return c;
}

TournamentComment replyOf(qint64 id, qint64 root, qint64 createdAt = 200) {
    TournamentComment c = discussionCommentOf(id, createdAt);
    c.parentId = root;
    c.replyToId = root;
    c.rootId = root;
    c.depth = 1;
    return c;
}

TournamentDetails detailsOf(const char* status = "active") {
    TournamentDetails d;
    d.tournament.id = 9;
    d.tournament.title = QStringLiteral("Турнир");
    d.tournament.status = QString::fromUtf8(status);
    d.tournament.currentRound = 2;
    d.tournament.roundsTotal = 5;
    d.tournament.participantsCount = 57;
    d.tournament.entriesCount = 12;
    d.tournament.votesCount = 312;
    d.tournament.yearFrom = 2026;
    d.tournament.yearTo = 2026;
    d.rounds = {TournamentRound{2, QStringLiteral("active"), 5000}, TournamentRound{1, QStringLiteral("closed"), 1000}};
    d.commentRoundNo = 2;
    d.commentThreadsSupported = true;
    return d;
}

// --- the statistics header ---

TEST(TournamentStatsHeader, MetricsFactsAndTheCloseRoundAction) {
    TournamentDetails d = detailsOf();
    d.tournament.description = QStringLiteral("  Описание ");
    const TournamentStatsHeader h = tournamentStatsHeader(d, 1000, true, QStringLiteral("ru"));
    QStringList metrics;
    for (const TournamentHeaderMetric& m : h.metrics) metrics << m.label + "=" + m.value;
    EXPECT_EQ(metrics, QStringList({"Игроков=57", "Кандидатов=12", "Раунд=2/5", "Голосов=312"}));
    ASSERT_TRUE(h.secondary);
    EXPECT_EQ(h.secondary->label, "До конца");
    EXPECT_EQ(h.secondary->value, "1ч 06м 40с");
    EXPECT_EQ(h.description, "  Описание ") << "shown as it is";
    QStringList facts;
    for (const TournamentHeaderInfoItem& f : h.facts) facts << f.label + "=" + f.value + "@" + f.accentRole;
    EXPECT_EQ(facts, QStringList({"Статус=Активен@leftAccent", "Тип=Аниме@idleAccent", "Режим=Лучшее@rightAccent",
                                  "Год=2026@inFlightAccent"}));
    EXPECT_TRUE(h.showsAdvance);

    struct Case {
        const char* status;
        const char* entity;
        const char* mode;
        const char* language;
        bool admin;
        QString statusLabel, typeLabel, modeLabel;
        bool advance;
    };
    const Case cases[] = {
        {"finished", "person", "worst", " UK ", true, "Завершён", "Персонажи", "Найгірше", false},
        {"paused", "director", "best", "en", true, "Пауза", "Режиссёры", "Best", false},
        {"draft", "anime", "custom", "ru", true, "Черновик", "Аниме", "Своё", false},
        {"archived", "film", "Worst", "ru", false, "archived", "Аниме", "Лучшее", false},
        {"active", "anime", "best", "ru", false, "Активен", "Аниме", "Лучшее", false},
    };
    for (const Case& c : cases) {
        TournamentDetails e = detailsOf(c.status);
        e.tournament.entityType = QString::fromUtf8(c.entity);
        e.tournament.mode = QString::fromUtf8(c.mode);
        e.tournament.modeLabelEn = QStringLiteral("Своё");
        e.tournament.description = QStringLiteral("  \n ");
        const TournamentStatsHeader g = tournamentStatsHeader(e, 1000, c.admin, QString::fromUtf8(c.language));
        EXPECT_EQ(g.facts[0].value, c.statusLabel) << c.status;
        EXPECT_EQ(g.facts[1].value, c.typeLabel) << c.entity;
        EXPECT_EQ(g.facts[2].value, c.modeLabel) << c.mode;
        EXPECT_EQ(g.showsAdvance, c.advance) << c.status << c.admin;
        EXPECT_TRUE(g.description.isEmpty()) << "a blank description is left out";
    }
}

TEST(TournamentStatsHeader, CountdownOnlyWhileTheCurrentRoundRuns) {
    struct Case {
        const char* what;
        const char* status;
        qint64 currentRound;
        qint64 now;
        std::optional<QString> left;
    };
    const Case cases[] = {
        {"running", "active", 2, 4999, QStringLiteral("1с")},
        {"at its end", "active", 2, 5000, std::nullopt},
        {"paused", "paused", 2, 1000, std::nullopt},
        {"the current round is not among the rounds", "active", 3, 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        TournamentDetails d = detailsOf(c.status);
        d.tournament.currentRound = c.currentRound;
        const TournamentStatsHeader h = tournamentStatsHeader(d, c.now, false, QStringLiteral("ru"));
        EXPECT_EQ(h.secondary ? std::optional<QString>(h.secondary->value) : std::nullopt, c.left) << c.what;
    }
    TournamentDetails none = detailsOf();
    none.rounds.clear();
    none.tournament.currentRound = 0;
    none.tournament.roundsTotal = 0;
    EXPECT_EQ(tournamentStatsHeader(none, 1, false, {}).metrics[2].value, "0/0");
}

TEST(TournamentStatsHeader, ArrangementByWidthAndWindowShape) {
    struct Case {
        double width, windowWidth, windowHeight;
        TournamentHeaderArrangement arrangement;
    };
    using A = TournamentHeaderArrangement;
    const Case cases[] = {
        {760, 500, 900, A::Row},       {759, 1280, 800, A::Stacked}, {620, 500, 900, A::Stacked},
        {619, 500, 900, A::Columns},   {619, 900, 900, A::Columns},  {619, 901, 900, A::Stacked},
        {300, 1280, 800, A::Stacked},  {std::nan(""), 500, 900, A::Columns},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tournamentHeaderArrangement(c.width, c.windowWidth, c.windowHeight), c.arrangement)
            << c.width << " in " << c.windowWidth << "x" << c.windowHeight;
    }
}

// --- the comment row and the scope selector ---

TEST(TournamentCommentRow, PartsOfARow) {
    const QDateTime local(QDate(2025, 3, 5), QTime(9, 7));
    EXPECT_EQ(formatTournamentCommentDate(local.toSecsSinceEpoch()), "05.03.2025 09:07");
    EXPECT_EQ(formatTournamentCommentDate(0), "");
    EXPECT_EQ(formatTournamentCommentDate(-5), "");

    struct Case {
        const char* what;
        std::function<void(TournamentComment&)> change;
        const char* key;
        QString value;
    };
    const Case cases[] = {
        {"no points", [](TournamentComment& c) { c.achievPoints = 0; }, "xp", ""},
        {"one point", [](TournamentComment& c) { c.achievPoints = 1; }, "xp", "1 XP"},
        {"created_at 0", [](TournamentComment& c) { c.createdAt = 0; }, "date", ""},
        {"a blank signature", [](TournamentComment& c) { c.authorSignature = QStringLiteral("  \n"); }, "signature", ""},
        {"a signature", [](TournamentComment& c) { c.authorSignature = QStringLiteral(" Подпись"); }, "signature",
         " Подпись"},
        {"a top-level comment names no answered author",
         [](TournamentComment& c) { c.replyToAuthor = QStringLiteral("newnick"); }, "replyTo", ""},
        {"a reply with a blank author", [](TournamentComment& c) {
             c = replyOf(c.id, 5);
             c.replyToAuthor = QStringLiteral("  ");
         }, "replyTo", ""},
        {"a reply", [](TournamentComment& c) {
             c = replyOf(c.id, 5);
             c.replyToAuthor = QStringLiteral(" newnick ");
         }, "replyTo", "↳ newnick"},
        {"round 0", [](TournamentComment& c) { c.roundNo = 0; }, "roundLabel", "Все"},
        {"round 4", [](TournamentComment& c) { c.roundNo = 4; }, "roundLabel", "R4"},
        {"group 4", [](TournamentComment&) {}, "groupLabel", "Анимешник"},
        {"an own group title", [](TournamentComment& c) { c.groupTitle = QStringLiteral(" Модератор "); },
         "groupLabel", "Модератор"},
        {"markup stays text", [](TournamentComment& c) { c.text = QStringLiteral("<b>x</b>"); }, "text", "<b>x</b>"},
    };
    for (const Case& c : cases) {
        TournamentComment comment = discussionCommentOf(7);
        comment.achievPoints = 5;
        c.change(comment);
        EXPECT_EQ(tournamentCommentRowVariant(comment).value(QString::fromUtf8(c.key)).toString(), c.value) << c.what;
    }
    TournamentComment admin = discussionCommentOf(8);
    admin.isAdmin = true;
    EXPECT_EQ(tournamentCommentRowVariant(admin)["groupLabel"].toString(), "Админ");
    EXPECT_EQ(tournamentCommentRowVariant(admin)["nameColor"].value<QColor>(), QColor(244, 67, 54));
}

TEST(TournamentCommentScope, OfferedKeysAndTheSelection) {
    const QList<TournamentRound> three = {{1, {}, 0}, {2, {}, 0}, {3, {}, 0}};
    struct Case {
        const char* what;
        QString selected;
        QList<TournamentRound> rounds;
        bool allowAll;
        QStringList keys;
        QString chosen;
    };
    const Case cases[] = {
        {"round 2 of three", "round:2", three, false, {"round:1", "round:2", "round:3"}, "round:2"},
        {"all of an active one falls to the last round", "all", three, false, {"round:1", "round:2", "round:3"},
         "round:3"},
        {"finished: all first", "round:9", three, true, {"all", "round:1", "round:2", "round:3"}, "all"},
        {"finished without rounds", "all", {}, true, {"all"}, "all"},
        {"no rounds, not finished: nothing", "all", {}, false, {}, ""},
    };
    for (const Case& c : cases) {
        const TournamentCommentScopeOptions o = tournamentCommentScopeOptions(c.selected, c.rounds, c.allowAll);
        EXPECT_EQ(o.keys, c.keys) << c.what;
        EXPECT_EQ(o.selected, c.chosen) << c.what;
        EXPECT_EQ(o.labels.size(), o.keys.size()) << c.what;
    }
    EXPECT_EQ(tournamentCommentScopeOptions("all", three, true).labels, QStringList({"Все", "R1", "R2", "R3"}));
}

TEST(TournamentCommentScope, TheRoundPillKeepsItsLabelWhereTheSelectorTranslatesAll) {
    setAppLanguageSource([] { return QStringLiteral("en"); });
    TournamentComment comment = discussionCommentOf(7);
    comment.roundNo = 0;
    EXPECT_EQ(tournamentCommentRowVariant(comment)["roundLabel"].toString(), "Все");
    comment.roundNo = 2;
    EXPECT_EQ(tournamentCommentRowVariant(comment)["roundLabel"].toString(), "R2");
    const QList<TournamentRound> one = {{1, {}, 0}};
    EXPECT_EQ(tournamentCommentScopeOptions("all", one, true).labels, QStringList({"All", "R1"}));
    setAppLanguageSource({});
}

// --- the panel's model ---

QVariantMap panelOf(const TournamentDetails& d, const TournamentCommentThreads& t, bool signedIn = true,
                    bool busy = false) {
    TournamentCommentsPanelInputs in;
    in.details = &d;
    in.threads = &t;
    in.signedIn = signedIn;
    in.isBusy = busy;
    return tournamentCommentsPanelVariant(in);
}

TEST(TournamentCommentsPanel, ThreadToggleStates) {
    TournamentDetails d = detailsOf();
    TournamentComment root = discussionCommentOf(10, 500);
    root.repliesCount = 2;
    TournamentComment quiet = discussionCommentOf(11, 600);
    d.comments = {root, quiet, replyOf(12, 10, 700)};

    struct Case {
        const char* what;
        std::function<void(TournamentCommentThreads&)> setUp;
        bool shown;
        QString text;
        bool busy;
        bool repliesShown;
        bool more;
    };
    const Case cases[] = {
        {"collapsed, never loaded", [](TournamentCommentThreads&) {}, true, "Показать ответы (2)", false, false, false},
        {"first load", [](TournamentCommentThreads& t) { t.startReplyLoad(10); }, true, "Свернуть ответы", true, true,
         false},
        {"a failed first load", [](TournamentCommentThreads& t) {
             t.startReplyLoad(10);
             t.endReplyLoad(10);
         }, true, "Свернуть ответы", false, false, false},
        {"loaded with more, three replies", [](TournamentCommentThreads& t) {
             t.startReplyLoad(10);
             TournamentCommentsPage p;
             p.comments = {replyOf(20, 10, 800), replyOf(21, 10, 900), replyOf(22, 10, 950)};
             p.hasMore = true;
             p.beforeId = 20;
             t.applyReplyPage(10, p);
         }, true, "Свернуть ответы", false, true, true},
        {"loaded, then collapsed", [](TournamentCommentThreads& t) {
             t.startReplyLoad(10);
             TournamentCommentsPage p;
             p.comments = {replyOf(20, 10, 800), replyOf(21, 10, 900), replyOf(22, 10, 950)};
             t.applyReplyPage(10, p);
             t.expanded.remove(10);
         }, true, "Показать ответы (3)", false, false, false},
        {"a next page loading", [](TournamentCommentThreads& t) {
             t.startReplyLoad(10);
             TournamentCommentsPage p;
             p.comments = {replyOf(20, 10, 800)};
             p.hasMore = true;
             t.applyReplyPage(10, p);
             t.startReplyLoad(10);
         }, true, "Свернуть ответы", false, true, false},
    };
    for (const Case& c : cases) {
        TournamentCommentThreads t;
        c.setUp(t);
        const QVariantMap panel = panelOf(d, t);
        const QVariantList threads = panel["threads"].toList();
        ASSERT_EQ(threads.size(), 2) << "replies are not threads: " << c.what;
        const QVariantMap first = threads[0].toMap();
        EXPECT_EQ(first["threadId"].toLongLong(), 11) << "newest first";
        EXPECT_FALSE(first["toggleShown"].toBool()) << "no replies, no toggle";
        const QVariantMap thread = threads[1].toMap();
        EXPECT_EQ(thread["toggleShown"].toBool(), c.shown) << c.what;
        EXPECT_EQ(thread["toggleText"].toString(), c.text) << c.what;
        EXPECT_EQ(thread["toggleBusy"].toBool(), c.busy) << c.what;
        EXPECT_EQ(thread["repliesShown"].toBool(), c.repliesShown) << c.what;
        EXPECT_EQ(thread["moreReplies"].toBool(), c.more) << c.what;
    }
}

TEST(TournamentCommentsPanel, ScopesNotesPagingAndUnsupportedThreads) {
    TournamentDetails d = detailsOf();
    TournamentCommentThreads t;
    QVariantMap panel = panelOf(d, t);
    EXPECT_EQ(panel["subtitle"].toString(), "Сообщения выбранного раунда");
    EXPECT_EQ(panel["emptyText"].toString(), "Под этим раундом пока нет комментариев.");
    EXPECT_EQ(panel["scope"].toMap()["selected"].toString(), "round:2");
    EXPECT_EQ(panel["scope"].toMap()["keys"].toStringList(), QStringList({"round:1", "round:2"})) << "by number";
    EXPECT_EQ(panel["composer"].toMap()["label"].toString(), "Комментарий к R2");
    EXPECT_FALSE(panel["hasMore"].toBool());

    d.commentsScope = QStringLiteral("final");
    d.tournament.status = QStringLiteral("finished");
    d.commentsHasMore = true;
    panel = panelOf(d, t, true, true);
    EXPECT_EQ(panel["subtitle"].toString(), "Все сообщения по турниру");
    EXPECT_EQ(panel["emptyText"].toString(), "Комментариев по турниру пока нет.");
    EXPECT_EQ(panel["scope"].toMap()["selected"].toString(), "all");
    EXPECT_FALSE(panel["scope"].toMap()["enabled"].toBool()) << "closed while an action is in flight";
    EXPECT_EQ(panel["composer"].toMap()["label"].toString(), "Комментарий к турниру");
    EXPECT_FALSE(panel["composer"].toMap()["sendAllowed"].toBool());
    EXPECT_TRUE(panel["hasMore"].toBool());
    EXPECT_FALSE(panel["loadMoreEnabled"].toBool());

    // Who may write: a guest is asked to sign in; a draft is closed.
    EXPECT_FALSE(panelOf(d, t, false)["composerOffered"].toBool());
    EXPECT_EQ(panelOf(d, t, false)["closedText"].toString(), "Войдите в аккаунт, чтобы оставить комментарий.");
    TournamentDetails draft = detailsOf("draft");
    EXPECT_FALSE(panelOf(draft, t)["composerOffered"].toBool());
    EXPECT_EQ(panelOf(draft, t)["closedText"].toString(), "Комментарии для этого турнира сейчас закрыты.");

    // Without thread support every comment is a plain row, and an earlier
    // reply target is not shown.
    d.commentThreadsSupported = false;
    d.comments = {discussionCommentOf(10, 500), replyOf(12, 10, 700)};
    t.replyTarget = discussionCommentOf(10);
    panel = panelOf(d, t);
    const QVariantList threads = panel["threads"].toList();
    ASSERT_EQ(threads.size(), 2);
    EXPECT_EQ(threads[0].toMap()["threadId"].toLongLong(), 10) << "the reply is its own row, newest first";
    EXPECT_FALSE(threads[0].toMap().contains("toggleShown"));
    EXPECT_FALSE(panel["threadsSupported"].toBool());
    EXPECT_FALSE(panel["composer"].toMap()["hasReplyTarget"].toBool());
    d.commentThreadsSupported = true;
    const QVariantMap replying = panelOf(d, t)["composer"].toMap();
    EXPECT_EQ(replying["label"].toString(), "Ответ для demo");
    EXPECT_EQ(replying["hint"].toString(), "Напишите ответ...");
}

// --- the composer's rules ---

TEST(TournamentComposer, ModeByWidthAndTheCodePointLimit) {
    for (auto [width, compact] : {std::pair{519.0, true}, {520.0, false}, {0.0, true}, {std::nan(""), true}}) {
        EXPECT_EQ(tournamentComposerCompact(width), compact) << width;
    }
    // 1,500 emoji are 3,000 UTF-16 units and fit; the 2,001st point is cut
    // without splitting a pair.
    QString emoji;
    for (int i = 0; i < 1500; ++i) emoji += QString::fromUtf8("😀");
    EXPECT_EQ(limitToCodePoints(emoji, 2000), emoji);
    const QString over = emoji + QString(500, QChar('a')) + QString::fromUtf8("😀");
    const QString cut = limitToCodePoints(over, 2000);
    EXPECT_EQ(cut, emoji + QString(500, QChar('a')));
    EXPECT_EQ(tournamentCodePointCount(cut), 2000);
    EXPECT_EQ(limitToCodePoints(QString(1999, QChar('a')) + QString::fromUtf8("😀😀"), 2000).size(), 2001);
}

// --- the views over a window ---


class TournamentDiscussionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        test::useSoftwareRendering();
    }
    void TearDown() override {
        ui.reset();
        ViewInsets::instance().setSourceForTesting({});
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    void signIn(qint64 id, qint64 group) {
        UserAccount a;
        a.id = id;
        a.name = id == 4 ? QStringLiteral("admin") : QStringLiteral("demo");
        a.userHash = QStringLiteral("hash-%1").arg(id);
        a.groupId = group;
        ASSERT_TRUE(test::runTask(UserSession::instance().save(a)));
        QCoreApplication::processEvents();
    }
    static QQuickItem* findVisible(QQuickItem* root, const QString& name) {
        QQuickItem* item = nullptr;
        test::spinUntil([&] {
            item = nullptr;
            visit(root, [&](QQuickItem* i) {
                if (!item && i->objectName() == name && i->isVisible()) item = i;
            });
            return item != nullptr;
        });
        return item;
    }
    static bool anyVisible(QQuickItem* root, const QString& name) {
        bool found = false;
        visit(root, [&](QQuickItem* i) { found = found || (i->objectName() == name && i->isVisible()); });
        return found;
    }
    static void visit(QQuickItem* item, const std::function<void(QQuickItem*)>& fn) {
        if (!item) return;
        fn(item);
        for (QQuickItem* child : item->childItems()) visit(child, fn);
    }
    static QString textOf(QQuickItem* root, const QString& name) {
        QQuickItem* item = findVisible(root, name);
        return item ? item->property("text").toString() : QStringLiteral("(missing %1)").arg(name);
    }
    // Every visible text under `root`, joined.
    static QString allTexts(QQuickItem* root) {
        QStringList out;
        visit(root, [&](QQuickItem* i) {
            if (i->isVisible() && i->inherits("QQuickText")) out << i->property("text").toString();
        });
        return out.join('|');
    }
    void typeText(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(&ui->window, *c);
    }
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        ASSERT_TRUE(test::clickStamped(ui->window, item));
    }
    // Scrolls the details until `item` stands `offset` below their top, or as far as
    // they go: the lists above it may still grow while their rows lay out, so the
    // place is taken again after every frame until it holds over one.
    void scrollTo(QQuickItem* item, double offset = 8) {
        ASSERT_TRUE(item);
        QQuickItem* scroll = test::findItem(ui->window.contentItem(), QStringLiteral("tournament-detail-scroll"));
        ASSERT_TRUE(scroll);
        QQuickItem* content = scroll->property("contentItem").value<QQuickItem*>();
        const auto wanted = [&] {
            const double top = item->mapToItem(content, QPointF(0, 0)).y() - offset;
            const double most = scroll->property("contentHeight").toDouble() - scroll->height();
            return top > 0 && most > 0 ? std::optional<double>(std::min(top, most)) : std::nullopt;
        };
        ASSERT_TRUE(test::spinUntil([&] {
            const std::optional<double> y = wanted();
            if (!y) return false;
            const bool there = scroll->property("contentY").toDouble() == *y;
            if (!there) scroll->setProperty("contentY", *y);
            return test::nextFrame(ui->window) && there && !QQuickTest::qIsPolishScheduled(&ui->window) && wanted() == y;
        })) << "contentY " << scroll->property("contentY").toDouble() << " of " << scroll->property("contentHeight").toDouble();
    }
    void open(QSize size, TournamentDetails details) {
        ui = std::make_unique<test::UiTestWindow>(size, QByteArray(R"(
import QtQuick
import Quorvinel.Games.Tournaments
TournamentsScreen { anchors.fill: parent; initialTournamentId: 9001 })"));
        ASSERT_TRUE(ui->root);
        ASSERT_TRUE(ui->show());
        ASSERT_TRUE(test::spinUntil([&] { return api->details.waiting(); }));
        api->details.answer(std::move(details));
        api->lists.answer(test::standInTournamentList());
        state = ui->root->property("state").value<TournamentsScreenState*>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(test::spinUntil([&] { return state->hasDetails() && !state->isLoading(); }));
    }
    void expectNoWarnings() {
        EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString();
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
    std::unique_ptr<test::UiTestWindow> ui;
    TournamentsScreenState* state = nullptr;
};

class TournamentStatsHeaderView : public TournamentDiscussionViewTest {};
class TournamentCommentsPanelView : public TournamentDiscussionViewTest {};
class TournamentComposerView : public TournamentDiscussionViewTest {};

TEST_F(TournamentStatsHeaderView, ARunningCountdownMovesItsTextAlone) {
    test::FakeClock clock;
    open(QSize(1280, 900), test::standInTournamentDetails("9001"));
    QQuickItem* header = findVisible(ui->window.contentItem(), QStringLiteral("tournament-detail-header"));
    ASSERT_TRUE(header);
    QQuickItem* secondary = findVisible(header, QStringLiteral("tournament-header-secondary-metric"));
    ASSERT_TRUE(secondary);
    const QString before = allTexts(secondary);
    // The screen's models stay as they were; the tile reads the countdown's
    // own notifier.
    // Counted over the ticks alone: a late reply of the page's own loads
    // may rebuild it in between.
    int rebuilds = 0;
    const QMetaObject::Connection counting =
        QObject::connect(state, &TournamentsScreenState::changed, [&] { ++rebuilds; });
    clock.advance(std::chrono::minutes(1) + std::chrono::seconds(1));
    QObject::disconnect(counting);
    EXPECT_EQ(rebuilds, 0);
    QCoreApplication::processEvents();
    EXPECT_NE(allTexts(secondary), before);
}

TEST_F(TournamentStatsHeaderView, OfTheStandInForAnAdministrator) {
    signIn(4, 1);
    open(QSize(1280, 900), test::standInTournamentDetails("9001"));
    QQuickItem* header = findVisible(ui->window.contentItem(), QStringLiteral("tournament-detail-header"));
    ASSERT_TRUE(header);
    const QString texts = allTexts(header);
    for (const char* wanted : {"До конца", "Активен", "Аниме", "Лучшее", "2026", "Лучшее аниме 2026 года",
                               "Выбираем лучшее аниме года по парам.", "2/5", "Закрыть раунд и пересчитать"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(wanted))) << wanted << " in " << texts.toStdString();
    }
    EXPECT_EQ(header->property("arrangement").toString(), "row") << header->width();
    EXPECT_EQ(findVisible(header, QStringLiteral("tournament-header-facts"))->width(), 224);
    QQuickItem* advance = findVisible(header, QStringLiteral("tournament-advance-round-action"));
    ASSERT_TRUE(advance);
    EXPECT_TRUE(advance->isEnabled());
    test::saveViewShot(ui->window, QStringLiteral("tournament-stats-header"));

    // Pressed: the advance is in flight, the button spins and is disabled.
    click(advance);
    ASSERT_TRUE(test::spinUntil([&] { return api->advances.waiting(); }));
    EXPECT_FALSE(advance->isEnabled());
    QQuickItem* busy = findVisible(header, QStringLiteral("tournament-advance-round-busy"));
    ASSERT_TRUE(busy);
    // The ring is seen on the button's fill: its own ink, and its whole box.
    QQuickItem* ring = busy->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(ring);
    // The row lays the ring out once it has become visible.
    EXPECT_TRUE(test::spinUntil([&] { return std::min(ring->width(), ring->height()) == 18; }))
        << ring->width() << "x" << ring->height();
    QObject* fill = advance->property("background").value<QObject*>();
    ASSERT_TRUE(fill);
    EXPECT_NE(busy->property("color").value<QColor>().rgb(), fill->property("color").value<QColor>().rgb());
    test::spinUntil([&] { return ring->opacity() == 1; });
    test::saveViewShot(ui->window, QStringLiteral("tournament-advance-round-busy"));
    api->advances.fail(QStringLiteral("Нет прав"));
    ASSERT_TRUE(test::spinUntil([&] { return advance->isEnabled(); }));

    // Narrow windows: the two fact columns in a portrait window, the
    // stacked facts in a landscape one.
    ui->window.resize(560, 900);
    ASSERT_TRUE(test::spinUntil([&] { return header->property("arrangement").toString() == "columns"; }));
    EXPECT_TRUE(findVisible(header, QStringLiteral("tournament-header-fact-columns")));
    EXPECT_FALSE(anyVisible(header, QStringLiteral("tournament-header-divider")));
    ui->window.resize(700, 600);
    ASSERT_TRUE(test::spinUntil([&] { return header->property("arrangement").toString() == "stacked"; }));
    EXPECT_TRUE(findVisible(header, QStringLiteral("tournament-header-divider")));
    expectNoWarnings();
}

TEST_F(TournamentCommentsPanelView, ThreadsPagingAndReplies) {
    signIn(4, 1);
    open(QSize(1280, 900), test::standInTournamentDetails("9001"));
    QQuickItem* panel = findVisible(ui->window.contentItem(), QStringLiteral("tournament-comments-panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(textOf(panel, QStringLiteral("tournament-section-title")), "Комментарии");
    EXPECT_EQ(textOf(panel, QStringLiteral("tournament-section-subtitle")), "Сообщения выбранного раунда");
    EXPECT_EQ(findVisible(panel, QStringLiteral("tournament-comment-scope"))->property("currentText").toString(), "R2");
    // Newest first: 7003 (an administrator without a name), 7002, 7001.
    QQuickItem* threads = findVisible(panel, QStringLiteral("tournament-comment-threads"));
    ASSERT_TRUE(threads);
    QStringList order;
    visit(threads, [&](QQuickItem* i) {
        if (i->objectName().startsWith("tournament-comment-thread-")) order << i->objectName().mid(26);
    });
    EXPECT_EQ(order, QStringList({"7003", "7002", "7001"}));
    EXPECT_EQ(textOf(panel, QStringLiteral("tournament-comment-xp-7001")), "120 XP");
    // Avatars decode at 64 pixels, whatever the circle's size (an author's
    // photo: an avatar without one makes no picture view).
    QQuickItem* avatar = findVisible(panel, QStringLiteral("tournament-comment-avatar-7001"));
    ASSERT_TRUE(avatar);
    test::TestHttpServer pictures;
    ASSERT_TRUE(pictures.listen());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    pictures.route("/a.png", {200, png, "image/png"});
    avatar->setProperty("photoUrl", pictures.baseUrl() + QStringLiteral("/a.png"));
    QQuickItem* photo = test::findItem(avatar, QStringLiteral("userAvatarPhoto"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->property("decodeSize").toSizeF().width(), 64);
    // Server texts never reach rich text.
    for (const char* part : {"name", "text"}) {
        QQuickItem* item = findVisible(panel, QStringLiteral("tournament-comment-%1-7001").arg(part));
        ASSERT_TRUE(item) << part;
        EXPECT_EQ(item->property("textFormat").toInt(), int(Qt::PlainText)) << part;
    }
    EXPECT_FALSE(anyVisible(panel, QStringLiteral("tournament-comment-xp-7002")));
    EXPECT_FALSE(anyVisible(panel, QStringLiteral("tournament-comment-toggle-replies-7002")));

    // Opening thread 7001: a spinner, then its two replies, newest first.
    QQuickItem* toggle = findVisible(panel, QStringLiteral("tournament-comment-toggle-replies-7001"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->property("text").toString(), "Показать ответы (2)");
    scrollTo(toggle, 300);
    click(toggle);
    ASSERT_TRUE(test::spinUntil([&] { return api->replyPages.waiting(); }));
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_TRUE(findVisible(panel, QStringLiteral("tournament-comment-replies-loading-7001")));
    api->replyPages.answer(
        TournamentCommentsPage::fromJson(test::tournamentFixture("getAnimeTournamentCommentsPage")["cases"][0]["reply"]["result"]));
    ASSERT_TRUE(test::spinUntil([&] { return anyVisible(panel, QStringLiteral("tournament-comment-row-7012")); }));
    EXPECT_EQ(toggle->property("text").toString(), "Свернуть ответы");
    EXPECT_EQ(textOf(panel, QStringLiteral("tournament-comment-reply-to-7011")), "↳ demo");
    QQuickItem* replies = findVisible(panel, QStringLiteral("tournament-comment-replies-7001"));
    QQuickItem* newer = findVisible(replies, QStringLiteral("tournament-comment-row-7012"));
    QQuickItem* older = findVisible(replies, QStringLiteral("tournament-comment-row-7011"));
    EXPECT_TRUE(test::spinUntil([&] { return newer->mapToScene({0, 0}).y() < older->mapToScene({0, 0}).y(); }));
    EXPECT_FALSE(anyVisible(panel, QStringLiteral("tournament-comment-replies-load-more-7001")));
    test::saveViewShot(ui->window, QStringLiteral("tournament-comments"));

    // "Ответить" on a reply targets it: the bar names its author.
    QQuickItem* replyButton = findVisible(replies, QStringLiteral("tournament-comment-reply-7011"));
    scrollTo(replyButton, 300);
    click(replyButton);
    ASSERT_TRUE(test::spinUntil([&] { return anyVisible(panel, QStringLiteral("tournament-comment-reply-target")); }));
    EXPECT_EQ(textOf(panel, QStringLiteral("tournament-comment-field-label")), "Ответ для newnick");
    ASSERT_TRUE(test::spinUntil([&] {
        QQuickItem* input = findVisible(panel, QStringLiteral("tournament-comment-input"));
        return input && input->hasActiveFocus();
    }));
    // The composer was scrolled back into view for the reply.
    ComposerReveal* reveal = panel->findChild<ComposerReveal*>();
    ASSERT_TRUE(reveal);
    ASSERT_TRUE(test::spinUntil([&] { return !reveal->isTimerActive(); }));
    QQuickItem* cancel = findVisible(panel, QStringLiteral("tournament-comment-reply-cancel"));
    ASSERT_TRUE(test::spinUntil([&] {
        const double y = cancel->mapToScene({0, 0}).y();
        return y > 0 && y + cancel->height() < 900;
    })) << cancel->mapToScene({0, 0}).y();
    click(cancel);
    ASSERT_TRUE(test::spinUntil([&] { return !anyVisible(panel, QStringLiteral("tournament-comment-reply-target")); }));
    EXPECT_EQ(textOf(panel, QStringLiteral("tournament-comment-field-label")), "Комментарий к R2");

    // Collapsing keeps the replies loaded: opening again asks nothing.
    scrollTo(toggle, 300);
    click(toggle);
    ASSERT_TRUE(test::spinUntil([&] { return !anyVisible(panel, QStringLiteral("tournament-comment-row-7012")); }));
    click(toggle);
    ASSERT_TRUE(test::spinUntil([&] { return anyVisible(panel, QStringLiteral("tournament-comment-row-7012")); }));
    EXPECT_FALSE(api->replyPages.waiting());

    // "Показать ещё 10" pages older comments in; the spinner meanwhile.
    state->_anchorServerClock(0);
    TournamentDetails more = *state->details();
    QQuickItem* loadMore = findVisible(panel, QStringLiteral("tournament-comments-load-more"));
    ASSERT_TRUE(loadMore);
    scrollTo(loadMore, 300);
    click(loadMore);
    ASSERT_TRUE(test::spinUntil([&] { return api->rootPages.waiting(); }));
    EXPECT_TRUE(findVisible(panel, QStringLiteral("tournament-comments-loading-more")));
    api->rootPages.answer(TournamentRootCommentsPage::fromJson(
        test::tournamentFixture("getAnimeTournamentCommentsPage")["cases"][1]["reply"]["result"]));
    ASSERT_TRUE(test::spinUntil([&] { return anyVisible(panel, QStringLiteral("tournament-comment-row-6990")); }));
    EXPECT_TRUE(findVisible(panel, QStringLiteral("tournament-comments-load-more")));
    expectNoWarnings();
}

// The pill names the round the panel shows, after every reload that moves
// the comments: a round picked, a scope chosen in the pill itself.
TEST_F(TournamentCommentsPanelView, TheScopePillNamesTheShownRoundAfterEveryReload) {
    signIn(4, 1);
    open(QSize(1280, 900), test::standInTournamentDetails("9001"));
    QQuickItem* panel = findVisible(ui->window.contentItem(), QStringLiteral("tournament-comments-panel"));
    ASSERT_TRUE(panel);
    QQuickItem* pill = findVisible(panel, QStringLiteral("tournament-comment-scope"));
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->property("currentText").toString(), "R2");

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* round;  // the stand-in's details answered
        const char* pill;
        const char* label;
    };
    const std::vector<Step> steps = {
        {"round 1 picked", [&] { state->roundPicked(1); }, "1", "R1", "Комментарий к R1"},
        {"round 2 chosen in the pill", [&] { state->changeCommentScope(QStringLiteral("round:2")); }, nullptr, "R2",
         "Комментарий к R2"},
        {"round 1 chosen in the pill", [&] { state->changeCommentScope(QStringLiteral("round:1")); }, "1", "R1",
         "Комментарий к R1"},
    };
    for (const Step& step : steps) {
        step.act();
        ASSERT_TRUE(test::spinUntil([&] { return api->details.waiting(); })) << step.what;
        api->details.answer(test::standInTournamentDetails("9001", step.round));
        ASSERT_TRUE(test::spinUntil([&] { return state->hasDetails() && !state->isLoading(); })) << step.what;
        panel = findVisible(ui->window.contentItem(), QStringLiteral("tournament-comments-panel"));
        ASSERT_TRUE(panel) << step.what;
        ASSERT_TRUE(test::spinUntil([&] {
            return textOf(panel, QStringLiteral("tournament-comment-field-label")) == QString::fromUtf8(step.label);
        })) << step.what;
        pill = findVisible(panel, QStringLiteral("tournament-comment-scope"));
        ASSERT_TRUE(pill) << step.what;
        EXPECT_EQ(pill->property("currentText").toString(), QString::fromUtf8(step.pill)) << step.what;
        EXPECT_EQ(pill->property("displayText").toString(), QString::fromUtf8(step.pill)) << step.what;
    }
    expectNoWarnings();
}

// Each spinner of the discussion turns a ring of its own size while its
// load or send runs: the thread's toggle, the replies, the older comments
// and both send buttons.
TEST_F(TournamentCommentsPanelView, SpinnersTurnARingOfTheirSize) {
    signIn(4, 1);
    open(QSize(1280, 900), test::standInTournamentDetails("9001"));
    QQuickItem* panel = findVisible(ui->window.contentItem(), QStringLiteral("tournament-comments-panel"));
    ASSERT_TRUE(panel);
    // The ring's side: the indicator's size less what it keeps around it.
    const auto ringOf = [&](const char* name) {
        QQuickItem* busy = findVisible(panel, QString::fromUtf8(name));
        QQuickItem* ring = busy ? busy->property("contentItem").value<QQuickItem*>() : nullptr;
        return ring ? std::min(ring->width(), ring->height()) : -1.0;
    };
    struct Spinner {
        const char* name;
        double side;
    };

    QQuickItem* toggle = findVisible(panel, QStringLiteral("tournament-comment-toggle-replies-7001"));
    ASSERT_TRUE(toggle);
    scrollTo(toggle, 300);
    click(toggle);
    ASSERT_TRUE(test::spinUntil([&] { return api->replyPages.waiting(); }));
    for (const Spinner& s : {Spinner{"tournament-comment-toggle-busy-7001", 15},
                             Spinner{"tournament-comment-replies-loading-7001", 20}}) {
        EXPECT_EQ(ringOf(s.name), s.side) << s.name;
    }
    api->replyPages.answer(TournamentCommentsPage::fromJson(
        test::tournamentFixture("getAnimeTournamentCommentsPage")["cases"][0]["reply"]["result"]));

    QQuickItem* loadMore = findVisible(panel, QStringLiteral("tournament-comments-load-more"));
    ASSERT_TRUE(loadMore);
    scrollTo(loadMore, 300);
    click(loadMore);
    ASSERT_TRUE(test::spinUntil([&] { return api->rootPages.waiting(); }));
    EXPECT_EQ(ringOf("tournament-comments-loading-more"), 22);
    api->rootPages.fail(QStringLiteral("Сервер недоступен"));
    ASSERT_TRUE(test::spinUntil([&] { return !anyVisible(panel, QStringLiteral("tournament-comments-loading-more")); }));

    // Wide, then compact below 520.
    for (const Spinner& s : {Spinner{"tournament-comment-wide-composer", 16},
                             Spinner{"tournament-comment-compact-composer", 17}}) {
        if (s.side == 17) ui->window.resize(519 + 64, 900);
        QQuickItem* composer = nullptr;
        ASSERT_TRUE(test::spinUntil([&] {
            composer = test::findItem(panel, QString::fromUtf8(s.name));
            return composer && composer->isVisible();
        })) << s.name;
        state->setComposerText(QStringLiteral("Ещё"));
        QQuickItem* send = findVisible(composer, QStringLiteral("tournament-comment-send"));
        scrollTo(send, 300);
        click(send);
        ASSERT_TRUE(test::spinUntil([&] { return api->posts.waiting(); })) << s.name;
        QQuickItem* busy = findVisible(composer, QStringLiteral("tournament-comment-send-busy"));
        QQuickItem* ring = busy ? busy->property("contentItem").value<QQuickItem*>() : nullptr;
        ASSERT_TRUE(ring) << s.name;
        EXPECT_EQ(std::min(ring->width(), ring->height()), s.side) << s.name;
        if (s.side == 17) {
            test::spinUntil([&] { return ring->opacity() == 1; });
            test::saveViewShot(ui->window, QStringLiteral("tournament-comment-compact-sending"));
        }
        api->posts.answer(*state->details());
        ASSERT_TRUE(test::spinUntil([&] { return !state->isBusy(); })) << s.name;
    }
    expectNoWarnings();
}

// The composer, or the sign-in text in its place, stands 12 above the
// threads, or above the empty note of a round without comments.
TEST_F(TournamentCommentsPanelView, TwelveBetweenTheComposerAndTheThreads) {
    struct Case {
        const char* what;
        bool signedIn;
        bool withComments;
        const char* above;
        const char* below;
    };
    const std::vector<Case> cases = {
        {"composer over threads", true, true, "tournament-comment-wide-composer", "tournament-comment-threads"},
        {"composer over the empty note", true, false, "tournament-comment-wide-composer", "tournament-comments-empty"},
        {"sign-in text over threads", false, true, "tournament-comments-closed", "tournament-comment-threads"},
    };
    for (const Case& c : cases) {
        if (c.signedIn) signIn(4, 1);
        else UserSession::instance().clearCurrent();
        TournamentDetails details = test::standInTournamentDetails("9001");
        if (!c.withComments) details.comments.clear();
        open(QSize(1280, 900), details);
        QQuickItem* panel = findVisible(ui->window.contentItem(), QStringLiteral("tournament-comments-panel"));
        ASSERT_TRUE(panel) << c.what;
        QQuickItem* above = findVisible(panel, QString::fromUtf8(c.above));
        QQuickItem* below = findVisible(panel, QString::fromUtf8(c.below));
        ASSERT_TRUE(above && below) << c.what;
        ASSERT_TRUE(test::spinUntil([&] {
            return test::nextFrame(ui->window) && !QQuickTest::qIsPolishScheduled(&ui->window);
        }));
        const double gap = below->mapToItem(panel, QPointF(0, 0)).y() - above->mapToItem(panel, QPointF(0, above->height())).y();
        EXPECT_DOUBLE_EQ(gap, 12) << c.what;
        expectNoWarnings();
        ui.reset();
    }
}

// The wide field grows to four lines and scrolls only past them, and only
// up and down: its text wraps, so nothing lies beside it.
TEST_F(TournamentComposerView, TheWideFieldScrollsOnlyPastFourLines) {
    signIn(1, 4);
    open(QSize(1280, 900), test::standInTournamentDetails("9001"));
    QQuickItem* composer = findVisible(ui->window.contentItem(), QStringLiteral("tournament-comment-wide-composer"));
    ASSERT_TRUE(composer);
    QQuickItem* scroll = findVisible(composer, QStringLiteral("tournament-comment-wide-scroll"));
    QQuickItem* input = findVisible(composer, QStringLiteral("tournament-comment-input"));
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(input);
    scrollTo(composer, 300);
    // The bars' share of what they scroll (1: nothing to scroll).
    const auto barSize = [&](Qt::Orientation orientation) {
        double size = 1;
        visit(scroll, [&](QQuickItem* i) {
            if (i->inherits("QQuickScrollBar") && i->property("orientation").toInt() == orientation)
                size = i->property("size").toDouble();
        });
        return size;
    };
    struct Case {
        const char* what;
        QString text;
        bool scrollsDown;
    };
    const QString longLine = QString(600, QChar('w'));
    const std::vector<Case> cases = {
        {"empty", QString(), false},
        {"one line", QStringLiteral("Голосую за «Ветер над равниной»!"), false},
        {"one unbroken long word", longLine, true},
        {"four lines", QStringLiteral("a\nb\nc\nd"), false},
        {"six lines", QStringLiteral("a\nb\nc\nd\ne\nf"), true},
    };
    for (const Case& c : cases) {
        input->setProperty("text", c.text);
        ASSERT_TRUE(test::spinUntil([&] {
            return state->composerText() == c.text && test::nextFrame(ui->window) &&
                   !QQuickTest::qIsPolishScheduled(&ui->window);
        })) << c.what;
        EXPECT_GE(barSize(Qt::Horizontal), 1) << c.what;
        EXPECT_EQ(barSize(Qt::Vertical) < 1, c.scrollsDown) << c.what << " " << barSize(Qt::Vertical);
        // A wheel or a drag over the field turns its bars active: a bar
        // shows only where there is more to see.
        QStringList shown;
        visit(scroll, [&](QQuickItem* i) {
            if (!i->inherits("QQuickScrollBar")) return;
            i->setProperty("active", true);
            EXPECT_TRUE(i->property("shown").isValid()) << "the app's own bar";
            if (i->property("shown").toBool())
                shown << (i->property("orientation").toInt() == Qt::Vertical ? QStringLiteral("vertical")
                                                                               : QStringLiteral("horizontal"));
            i->setProperty("active", false);
        });
        EXPECT_EQ(shown, c.scrollsDown ? QStringList{"vertical"} : QStringList()) << c.what;
    }
    expectNoWarnings();
}

TEST_F(TournamentComposerView, LayoutsSendingAndTheKeyboard) {
    signIn(1, 4);
    // 300 physical pixels of on-screen keyboard at a ratio of 1.
    double keyboard = 0;
    ViewInsets::instance().setSourceForTesting([&](const QQuickWindow*) { return keyboard; });
    open(QSize(1280, 900), test::standInTournamentDetails("9001"));
    QQuickItem* panel = findVisible(ui->window.contentItem(), QStringLiteral("tournament-comments-panel"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(anyVisible(ui->window.contentItem(), QStringLiteral("tournament-advance-round-action")))
        << "not for group 4";
    QQuickItem* composer = findVisible(panel, QStringLiteral("tournament-comment-wide-composer"));
    ASSERT_TRUE(composer);
    QQuickItem* input = findVisible(composer, QStringLiteral("tournament-comment-input"));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->property("placeholderText").toString(), "Напишите комментарий...");

    // Wide: Enter adds a line, the button sends.
    scrollTo(composer, 700);
    click(input);
    ASSERT_TRUE(test::spinUntil([&] { return input->hasActiveFocus(); }));
    typeText("ab");
    QTest::keyClick(&ui->window, Qt::Key_Return);
    typeText("c");
    ASSERT_TRUE(test::spinUntil([&] { return state->composerText() == "ab\nc"; })) << state->composerText().toStdString();
    EXPECT_FALSE(api->posts.waiting());

    // The keyboard comes up: the composer lands 12 px above it.
    keyboard = 300;
    ViewInsets::instance().notifyChangedForTesting();
    ASSERT_TRUE(test::spinUntil([&] {
        const double bottom = composer->mapToScene(QPointF(0, composer->height())).y();
        return std::abs(bottom - (900 - 300 - 12)) < 1;
    })) << composer->mapToScene(QPointF(0, composer->height())).y();
    EXPECT_DOUBLE_EQ(state->_keyboardInset(), 300);

    // The field counts code points like the send check: 1,500 emoji fit,
    // what passes 2,000 points is cut.
    QString emoji;
    for (int i = 0; i < 1500; ++i) emoji += QString::fromUtf8("😀");
    input->setProperty("text", emoji);
    ASSERT_TRUE(test::spinUntil([&] { return state->composerText() == emoji; }));
    input->setProperty("text", emoji + QString(501, QChar('a')));
    ASSERT_TRUE(test::spinUntil([&] { return state->composerText() == emoji + QString(500, QChar('a')); }));
    EXPECT_EQ(input->property("text").toString(), state->composerText());
    input->setProperty("text", QStringLiteral("ab\nc"));
    ASSERT_TRUE(test::spinUntil([&] { return state->composerText() == "ab\nc"; }));

    QQuickItem* send = findVisible(composer, QStringLiteral("tournament-comment-send"));
    click(send);
    ASSERT_TRUE(test::spinUntil([&] { return api->posts.waiting(); }));
    EXPECT_EQ(api->posts.args.last().value(4).toString(), "ab\nc");
    EXPECT_FALSE(send->isEnabled()) << "disabled while sending";
    QQuickItem* busy = findVisible(composer, QStringLiteral("tournament-comment-send-busy"));
    ASSERT_TRUE(busy);
    // The shot shows the ring once it has faded in.
    test::spinUntil([&] {
        QQuickItem* ring = busy->property("contentItem").value<QQuickItem*>();
        return ring && ring->opacity() == 1;
    });
    test::saveViewShot(ui->window, QStringLiteral("tournament-comment-sending"));
    TournamentDetails returned = *state->details();
    TournamentComment written = discussionCommentOf(7100, 1770681700);
    written.tournamentId = 9001;
    written.text = QStringLiteral("ab\nc");
    returned.comments.prepend(written);
    TournamentCommentWriteState write;
    write.id = 7100;
    write.text = written.text;
    write.comment = written;
    returned.commentWrite = write;
    api->posts.answer(returned);
    ASSERT_TRUE(test::spinUntil([&] { return anyVisible(panel, QStringLiteral("tournament-comment-row-7100")); }));
    EXPECT_EQ(state->composerText(), "");
    EXPECT_EQ(input->property("text").toString(), "");

    // Compact below 520: one line, Enter sends.
    keyboard = 0;
    ViewInsets::instance().notifyChangedForTesting();
    ui->window.resize(519 + 64, 900);
    QQuickItem* compact = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        compact = test::findItem(panel, QStringLiteral("tournament-comment-compact-composer"));
        return compact && compact->width() < 520;
    })) << panel->width();
    QQuickItem* row = findVisible(compact, QStringLiteral("tournament-comment-compact-row"));
    QQuickItem* field = findVisible(row, QStringLiteral("tournament-comment-input"));
    QQuickItem* button = findVisible(row, QStringLiteral("tournament-comment-send"));
    EXPECT_EQ(button->width(), 52);
    EXPECT_EQ(button->height(), 52);
    scrollTo(compact, 100);
    click(field);
    ASSERT_TRUE(test::spinUntil([&] { return field->hasActiveFocus(); }));
    typeText("<b>x</b>");
    QTest::keyClick(&ui->window, Qt::Key_Return);
    ASSERT_TRUE(test::spinUntil([&] { return api->posts.waiting(); }));
    EXPECT_EQ(api->posts.args.last().value(4).toString(), "<b>x</b>");
    api->posts.fail(QStringLiteral("Сервер недоступен"));
    ASSERT_TRUE(test::spinUntil([&] { return !state->isBusy(); }));
    EXPECT_EQ(state->composerText(), "<b>x</b>") << "a failed send keeps the text";
    expectNoWarnings();
}

}  // namespace
}  // namespace quorvinel
