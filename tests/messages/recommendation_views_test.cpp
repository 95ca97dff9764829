// The recommendation picker and the recommendation card against the
// stand-in's lists, with named shots of both.

#include "core/messages/anime_recommendation_lines.h"
#include "core/session/user_session.h"
#include "core/users/user_account.h"
#include "messages/starts/recommend_anime_picker.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/view_shot.h"
#include "tools/stand_in_client_test.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel {
namespace recommendation_views_test {

using test::findItem;
using test::spinUntil;
using namespace std::chrono_literals;

// A number the request carries, as digits (sent as a number or a text).
std::string digitsOf(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

const QUrl kCard(QStringLiteral("qrc:/Quorvinel/Messages/Starts/AnimeRecommendationCard.qml"));

class RecommendationViewsTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        UserAccount account;
        account.id = 3;
        account.name = QStringLiteral("demo2");
        account.userHash = QStringLiteral("stand-in-session-3");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
        window.resize(1280, 900);
        window.show();
    }
    QList<qint64> startsAsked() const {
        QList<qint64> starts;
        for (const Json& body : service.bodiesOf("getListFromUser")) {
            EXPECT_EQ(digitsOf(body.value("limit", Json())), "30");
            EXPECT_FALSE(body.contains("list_type"));
            starts << std::stoll(digitsOf(body.value("start", Json(0))));
        }
        return starts;
    }
    bool picturesSettled(QQuickItem* root) {
        QList<QQuickItem*> pending{root};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            if (item->objectName() == QLatin1String("recommendationPosterImage") && item->isVisible() &&
                !item->property("ready").toBool() && !item->property("failed").toBool())
                return false;
            pending += item->childItems();
        }
        return true;
    }

    using Picked = Task<std::optional<QList<AnimeRecommendationItem>>>;
    // The picker opened over a host in the window, as the composers open
    // it, with its sheet and the sheet's state once they are there.
    void openPicker(std::optional<Picked>& picked, QQuickItem*& sheet, RecommendAnimeSheetState*& state) {
        auto* host = qobject_cast<QQuickItem*>(loader.load(kCard));
        ASSERT_NE(host, nullptr) << loader.warnings().join('\n').toStdString();
        host->setParentItem(window.contentItem());
        picked = showRecommendAnimeSheet(host, 3);
        ASSERT_TRUE(spinUntil([&] { return (sheet = findItem(window.contentItem(), QStringLiteral("recommendAnimeSheet"))); }));
        state = sheet->property("sheetState").value<RecommendAnimeSheetState*>();
        ASSERT_NE(state, nullptr);
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
};

TEST_F(RecommendationViewsTest, PickerPagesTheOwnListsAndAnswersThePicksInOrder) {
    std::optional<Picked> picked;
    QQuickItem* sheet = nullptr;
    RecommendAnimeSheetState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPicker(picked, sheet, state));
    ASSERT_TRUE(spinUntil([&] { return state->listMode() == QLatin1String("items"); }, 15s));
    EXPECT_EQ(sheet->width(), 780);
    EXPECT_EQ(sheet->height(), 790) << "900 - 56, kept at 790";
    EXPECT_EQ(state->items().size(), 29) << "the title without a post id is left out";
    EXPECT_TRUE(state->hasMore()) << "a page of 30 with one broken title still pages";
    EXPECT_EQ(findItem(sheet, QStringLiteral("anime-recommendation-confirm-label"))->property("text").toString(),
              "Выберите аниме");
    EXPECT_FALSE(findItem(sheet, QStringLiteral("anime-recommendation-confirm"))->isEnabled());
    for (const char* key : {"anime-recommendation-status-all", "anime-recommendation-status-6",
                            "anime-recommendation-status-5", "anime-recommendation-search",
                            "anime-recommendation-picker-close"})
        EXPECT_NE(findItem(sheet, QString::fromLatin1(key)), nullptr) << key;

    // Pages of 30, 30 and 5; the newest title comes again on the second
    // page and is listed once; the start follows the server's page length.
    for (int page = 0; page < 2; ++page) {
        const int asked = int(service.bodiesOf("getListFromUser").size());
        state->onListScrolled(1e6, 1e6);
        ASSERT_TRUE(spinUntil([&] { return !state->loadingMore() && int(service.bodiesOf("getListFromUser").size()) > asked; }, 15s));
    }
    EXPECT_EQ(startsAsked(), (QList<qint64>{0, 30, 60}));  // all lists: no "list_type"
    EXPECT_EQ(state->loadedCount(), 65);
    EXPECT_EQ(state->items().size(), 63);
    EXPECT_FALSE(state->hasMore());
    const qint64 newest = state->items().first().postId;

    // A list and a search: the server filters, the picks stay.
    state->toggleTitle(double(state->items()[2].postId));
    state->toggleTitle(double(newest));
    state->selectStatusCode(6);
    ASSERT_TRUE(spinUntil([&] { return state->listMode() != QLatin1String("loading"); }, 15s));
    EXPECT_EQ(state->items().size(), 11);
    EXPECT_EQ(digitsOf(service.bodiesOf("getListFromUser").last().value("list_type", Json())), "6");
    state->onSearchChanged(QStringLiteral("нет такого тайтла"));
    ASSERT_TRUE(spinUntil([&] { return state->listMode() == QLatin1String("empty"); }, 15s));
    EXPECT_EQ(state->emptyTitle(), "Ничего не найдено");
    state->clearSearch();
    state->selectStatusCode(0);
    ASSERT_TRUE(spinUntil([&] { return state->listMode() == QLatin1String("items"); }, 15s));
    ASSERT_TRUE(spinUntil([&] { return picturesSettled(sheet); }, 10s));
    EXPECT_EQ(findItem(sheet, QStringLiteral("anime-recommendation-selected-count"))->property("text").toString(), "2/5");
    EXPECT_EQ(findItem(sheet, QStringLiteral("anime-recommendation-confirm-label"))->property("text").toString(),
              "Отправить подборку · 2");
    EXPECT_GE(findItem(sheet, QStringLiteral("anime-recommendation-confirm"))->width(), 210);
    test::spinFor(300ms);
    test::saveViewShot(window, QStringLiteral("recommend-anime-sheet"));

    const QList<qint64> order{state->selection()[0].postId, state->selection()[1].postId};
    state->submitSelection();
    ASSERT_TRUE(spinUntil([&] { return picked->isReady(); }));
    const std::optional<QList<AnimeRecommendationItem>> chosen = test::runTask(*picked);
    ASSERT_TRUE(chosen.has_value());
    ASSERT_EQ(chosen->size(), 2);
    EXPECT_EQ((QList<qint64>{(*chosen)[0].postId, (*chosen)[1].postId}), order);
    EXPECT_EQ(order[1], newest);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Picks made with the mouse down the list: the list keeps its place and its
// rows, and a check box clicked past the limit stays clear.
TEST_F(RecommendationViewsTest, PicksKeepTheListInPlaceAndARefusedPickStaysUnticked) {
    std::optional<Picked> picked;
    QQuickItem* sheet = nullptr;
    RecommendAnimeSheetState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPicker(picked, sheet, state));
    ASSERT_TRUE(spinUntil([&] { return state->listMode() == QLatin1String("items"); }, 15s));
    ASSERT_GE(state->items().size(), 20);
    auto* list = qobject_cast<QQuickItem*>(findItem(sheet, QStringLiteral("anime-recommendation-list")));
    ASSERT_NE(list, nullptr);
    const auto rowOf = [&](int at) {
        return findItem(list, QStringLiteral("anime-recommendation-item-%1").arg(state->items()[at].postId));
    };
    ASSERT_TRUE(spinUntil([&] { return rowOf(0) != nullptr; }));
    // Scrolled to the eleventh row, well before the end (no next page).
    list->setProperty("contentY", rowOf(0)->height() * 10);
    ASSERT_TRUE(test::nextFrame(window));
    ASSERT_TRUE(spinUntil([&] { return rowOf(14) != nullptr; }));
    const double scrolled = list->property("contentY").toDouble();
    ASSERT_GT(scrolled, 0);
    const int asked = int(service.bodiesOf("getListFromUser").size());

    QPointer<QQuickItem> row = rowOf(11);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(test::click(window, row, QPointF(row->width() / 2, row->height() / 2)));
    ASSERT_EQ(state->selection().size(), 1);
    EXPECT_EQ(state->selection()[0].postId, state->items()[11].postId);
    ASSERT_TRUE(test::nextFrame(window));
    EXPECT_EQ(list->property("contentY").toDouble(), scrolled) << "the list stays where it was";
    EXPECT_EQ(rowOf(11), row.data()) << "the picked row is retinted, not made again";
    EXPECT_EQ(int(service.bodiesOf("getListFromUser").size()), asked);

    for (int at : {10, 12, 13, 15}) state->toggleTitle(double(state->items()[at].postId));
    ASSERT_EQ(state->selection().size(), 5);
    // The row in sight between picked ones.
    QQuickItem* check = findItem(rowOf(14), QStringLiteral("anime-recommendation-check"));
    ASSERT_NE(check, nullptr);
    QStringList notices;
    QObject::connect(state, &RecommendAnimeSheetState::notice, [&](const QString& text) { notices << text; });
    ASSERT_TRUE(test::click(window, check));
    EXPECT_EQ(notices, QStringList{QStringLiteral("В один совет можно добавить до 5 аниме")}) << "the box took the click";
    EXPECT_EQ(state->selection().size(), 5);
    EXPECT_FALSE(check->property("checked").toBool()) << "the refused title's box shows it is not picked";
    EXPECT_TRUE(findItem(rowOf(13), QStringLiteral("anime-recommendation-check"))->property("checked").toBool());
    state->cancel();
    ASSERT_TRUE(spinUntil([&] { return picked->isReady(); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(RecommendationViewsTest, ClosingThePickerAnswersNothing) {
    std::optional<Picked> picked;
    QQuickItem* sheet = nullptr;
    RecommendAnimeSheetState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPicker(picked, sheet, state));
    state->toggleTitle(1001);  // nothing loaded yet: no such row
    state->cancel();
    ASSERT_TRUE(spinUntil([&] { return picked->isReady(); }));
    EXPECT_FALSE(test::runTask(*picked).has_value());
}

TEST_F(RecommendationViewsTest, CardShowsUpToFiveTitlesWithPostersFromTheStandIn) {
    QList<AnimeRecommendationItem> items =
        test::runTask(loadRecommendationCandidates(3, RecommendAnimePageRequest{std::nullopt, 0, 30, QString()}));
    ASSERT_GE(items.size(), 4);
    items = {items[0], items[1], items[0], items[2]};
    items[2].title = QStringLiteral("Повтор");
    AnimeRecommendationItem spaces = items[1];
    spaces.postId = 77;
    spaces.posterUrl = QStringLiteral("   ");
    items << spaces;

    auto* card = qobject_cast<QQuickItem*>(loader.load(kCard, {{QStringLiteral("maxWidth"), 600}}));
    ASSERT_NE(card, nullptr) << loader.warnings().join('\n').toStdString();
    card->setParentItem(window.contentItem());
    card->setPosition(QPointF(40, 40));
    card->setProperty("card", recommendationCardForView(items));
    EXPECT_EQ(card->width(), 390);
    QList<qint64> shown;
    for (qint64 id : {items[0].postId, items[1].postId, items[3].postId, qint64(77)}) {
        QQuickItem* row = findItem(card, QStringLiteral("anime-recommendation-message-%1").arg(id));
        ASSERT_NE(row, nullptr) << id;
        shown << id;
    }
    EXPECT_EQ(findItem(card, QStringLiteral("animeRecommendationCardTitle"))->property("text").toString(), "Подборка аниме");
    EXPECT_EQ(findItem(card, QStringLiteral("animeRecommendationCardSubtitle"))->property("text").toString(),
              "4 аниме в совете");
    QQuickItem* blank = findItem(card, QStringLiteral("anime-recommendation-message-77"));
    QQuickItem* placeholder = findItem(blank, QStringLiteral("recommendationPosterPlaceholder"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(findItem(blank, QStringLiteral("recommendationPosterImage"))->isVisible());
    ASSERT_TRUE(spinUntil([&] { return picturesSettled(card); }, 10s));
    {
        // Corner to corner: the top corners differ (a top-to-bottom blend
        // gives them one colour); the top-left is the lighter one.
        ASSERT_TRUE(test::nextFrame(window));
        const QImage shot = window.grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        const auto at = [&](double x, double y) {
            const QPointF p = placeholder->mapToScene(QPointF(x, y)) * dpr;
            return shot.pixelColor(p.toPoint());
        };
        const QColor topLeft = at(9, 9);
        const QColor topRight = at(placeholder->width() - 9, 9);
        EXPECT_GT(topLeft.lightness() - topRight.lightness(), 8)
            << topLeft.name().toStdString() << " " << topRight.name().toStdString();
    }

    QQuickItem* second = findItem(card, QStringLiteral("anime-recommendation-message-%1").arg(items[1].postId));
    EXPECT_GT(second->y(), 0);
    // A faint shadow blurred around the card, not a hard copy of its shape.
    QQuickItem* shadow = findItem(card, QStringLiteral("recommendationCardShadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_DOUBLE_EQ(shadow->width(), card->width());
    EXPECT_GT(shadow->property("blurRadius").toDouble(), 0);
    // The last row's hover tint stays inside the card's rounded corners.
    QQuickItem* tint = findItem(findItem(card, QStringLiteral("anime-recommendation-message-77")),
                                QStringLiteral("recommendationRowTint"));
    ASSERT_NE(tint, nullptr);
    const QRectF inCard = tint->mapRectToItem(card, QRectF(0, 0, tint->width(), tint->height()));
    const double corner = tint->property("radius").toDouble();
    EXPECT_GE(inCard.left(), 4);
    EXPECT_LE(inCard.bottom(), card->height() - 4);
    // Its corner circle lies within the card's (radius 18) at the bottom left.
    EXPECT_LE(std::hypot(18 - (inCard.left() + corner), 18 - (card->height() - inCard.bottom() + corner)) + corner, 18);
    test::spinFor(200ms);
    test::saveViewShot(window, QStringLiteral("recommendation-card"));

    // Only invalid items: nothing at all.
    card->setProperty("card", recommendationCardForView({AnimeRecommendationItem{}}));
    EXPECT_EQ(card->width(), 0);
    EXPECT_EQ(card->height(), 0);
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace recommendation_views_test
}  // namespace quorvinel
