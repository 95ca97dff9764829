#include "core/service_reset.h"
#include "core/settings/app_theme_controller.h"
#include "shell/title/anime_tournament_card_texts.h"
#include "shell/title/anime_tournaments_carousel.h"
#include "support/fresh_services.h"
#include "support/look_check.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <functional>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

// A finished tournament the title won: five real wins, a bye and a loss.
const char* kFinished = R"({"tournament_id": 9002, "entry_id": 30, "tournament_title": "Худшее аниме 2025 года",
    "entry_title": "Ветер над равниной", "status": "finished", "current_round": 4, "rounds_total": 4, "rank_pos": 1,
    "votes_for": 205, "defeated_opponents": [
      {"round_no": 1, "match_id": 1, "opponent_entry_id": 2, "opponent_title": "Клинок рассвета", "result": "win", "votes_for": 7, "votes_against": 3},
      {"round_no": 1, "match_id": 2, "opponent_entry_id": 3, "opponent_title": "Школа тихих звёзд", "result": "win"},
      {"round_no": 2, "match_id": 3, "opponent_entry_id": 4, "opponent_title": "Последний маг", "result": "win"},
      {"round_no": 3, "match_id": 4, "opponent_entry_id": 5, "opponent_title": "Город из стекла", "result": "win"},
      {"round_no": 4, "match_id": 5, "opponent_entry_id": 6, "opponent_title": "Песнь океана", "result": "win"},
      {"round_no": 2, "match_id": 6, "opponent_entry_id": 0, "result": "win", "is_bye": true},
      {"round_no": 3, "match_id": 7, "opponent_entry_id": 8, "opponent_title": "Хроники лисы", "result": "loss"}]})";

class AnimeTournamentCardView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(1280, 820);
        window.show();
    }
    void TearDown() override { resetServicesForTesting(); }

    QQuickItem* card(const char* json, double width, qint64 now = 100) {
        const TitleTournamentCard record = TitleTournamentCard::fromJson(Json::parse(json));
        auto* made = qobject_cast<QQuickItem*>(loader.load(
            QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTournamentCard.qml")),
            {{"card", record.toVariant()},
             {"view", tournamentCardViewOf(record, now)},
             {"tones", tournamentPanelPaletteOf(AppThemeController::instance().isDark()).toVariant()}}));
        EXPECT_TRUE(made);
        if (!made) return nullptr;
        made->setParentItem(window.contentItem());
        made->setPosition(QPointF(20, 20));
        made->setWidth(width);
        made->setHeight(made->implicitHeight());
        return made;
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    QPointF at(const QString& name) { return item(name)->mapToScene(QPointF()); }
    void click(const QString& name) {
        QQuickItem* target = item(name);
        ASSERT_TRUE(target) << name.toStdString();
        ASSERT_TRUE(test::clickStamped(window, target));
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::QmlTestLoader loader;
    QQuickWindow window;
};

// One row from 980, two from 620, stacked below; the actions side by side
// only when stacked.
TEST_F(AnimeTournamentCardView, LayoutsAtTheirThresholds) {
    struct Row {
        double width;
        bool stripBesideSummary, separator, actionsSideBySide;
    };
    for (const Row& row : {Row{980, true, true, false}, Row{979, false, true, false}, Row{620, false, true, false},
                           Row{619, false, false, true}}) {
        QQuickItem* made = card(R"({"tournament_id": 5, "status": "active", "round_ends_at": 165, "entry_title": "Ветер"})", row.width);
        ASSERT_TRUE(made);
        SCOPED_TRACE(row.width);
        const double summaryY = at("anime-tournament-summary-5").y();
        EXPECT_EQ(at("anime-tournament-poster-strip-5").y() == summaryY, row.stripBesideSummary);
        const QPointF open = at("anime-tournament-open-5");
        const QPointF vote = at("anime-tournament-vote-5");
        EXPECT_EQ(open.y() == vote.y() && vote.x() > open.x(), row.actionsSideBySide);
        EXPECT_EQ(item("anime-tournament-open-5")->height(), row.actionsSideBySide ? 50 : 55);
        // Everything stays inside the card.
        for (const char* name : {"anime-tournament-countdown-5", "anime-tournament-summary-5", "anime-tournament-poster-strip-5",
                                 "anime-tournament-vote-5"}) {
            QQuickItem* part = item(QString::fromLatin1(name));
            const QRectF box(part->mapToItem(made, QPointF()), part->size());
            EXPECT_LE(box.right(), made->width() + 0.5) << name;
            EXPECT_LE(box.bottom(), made->height() + 0.5) << name;
        }
        made->setParentItem(nullptr);  // the loader owns it
    }
    const double narrowDial = [&] {
        QQuickItem* made = card(R"({"tournament_id": 6})", 200);
        const double width = item("anime-tournament-countdown-6")->width();
        made->setParentItem(nullptr);  // the loader owns it
        return width;
    }();
    EXPECT_EQ(narrowDial, 86) << "0.32 of the width, never below 86";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A disabled second button does nothing, even when a click lands on it.
TEST_F(AnimeTournamentCardView, OnlyALiveVoteVotes) {
    for (const char* status : {"paused", "finished", "active"}) {
        const QByteArray json = QByteArrayLiteral(R"({"tournament_id": 7, "status": ")") + status + "\"}";
        QQuickItem* made = card(json.constData(), 1100);
        ASSERT_TRUE(made);
        QSignalSpy votes(made, SIGNAL(voteRequested()));
        QSignalSpy opens(made, SIGNAL(openRequested()));
        click("anime-tournament-vote-7");
        click("anime-tournament-open-7");
        EXPECT_EQ(votes.size(), QByteArray(status) == "active" ? 1 : 0) << status;
        EXPECT_EQ(opens.size(), 1) << status;
        EXPECT_DOUBLE_EQ(item("anime-tournament-vote-7")->opacity(), QByteArray(status) == "active" ? 1.0 : 0.72);
        made->setParentItem(nullptr);  // the loader owns it
    }
}

// A finished card shows three of five wins and "+2", which opens every
// defeated opponent in a sheet that Escape closes.
TEST_F(AnimeTournamentCardView, TheMoreTileOpensTheDefeatedSheet) {
    QQuickItem* made = card(kFinished, 1240);
    ASSERT_TRUE(made);
    ASSERT_TRUE(spinUntil([&] { return item("anime-tournament-defeated-more-9002") != nullptr; }));
    EXPECT_TRUE(item("anime-tournament-preview-9002-4-2"));
    EXPECT_FALSE(item("anime-tournament-preview-9002-5-3")) << "the fourth win gives way to the more tile";
    EXPECT_EQ(item("anime-tournament-dial-value-9002")->property("text").toString(), "205");
    click("anime-tournament-defeated-more-9002");
    ASSERT_TRUE(spinUntil([&] { return item("anime-tournament-defeated-sheet-9002") != nullptr; }));
    EXPECT_TRUE(spinUntil([&] { return item("anime-tournament-defeated-item-9002-match-5") != nullptr; }));
    EXPECT_FALSE(item("anime-tournament-defeated-item-9002-match-7")) << "a loss is no defeated opponent";
    // Five rows need less than 0.82 of the window: the sheet is as tall as they are.
    QQuickItem* sheet = item("anime-tournament-defeated-sheet-9002");
    QQuickItem* lastRow = item("anime-tournament-defeated-item-9002-match-5");
    EXPECT_LT(sheet->height(), window.height() * 0.82);
    EXPECT_NEAR(sheet->mapFromItem(lastRow, QPointF(0, lastRow->height())).y(), sheet->height() - 12, 1.0)
        << "the last row ends 12 above the sheet's edge";
    test::saveViewShot(window, QStringLiteral("title-tournament-defeated-sheet"));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return item("anime-tournament-defeated-sheet-9002") == nullptr; }));
    made->setParentItem(nullptr);  // the loader owns it
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The poster row's tiles stay inside the strip however narrow it is: a row
// narrower than one poster shrinks the poster to its width.
TEST_F(AnimeTournamentCardView, PosterRowTilesStayInsideTheStrip) {
    const TitleTournamentCard record = TitleTournamentCard::fromJson(Json::parse(kFinished));
    const QVariantMap strip = tournamentCardViewOf(record, 100)["strip"].toMap();
    const struct {
        double width;
        int tiles;  // posters and the more tile
    } rows[] = {{60, 1}, {150, 2}, {400, 4}};
    for (const auto& r : rows) {
        auto* row = qobject_cast<QQuickItem*>(loader.load(
            QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/AnimeTournamentPosterRow.qml")),
            {{"tournamentId", "9002"},
             {"items", strip["items"]},
             {"count", strip["count"]},
             {"finished", true},
             {"moreOpensSheet", true},
             {"tones", tournamentPanelPaletteOf(false).toVariant()}}));
        ASSERT_TRUE(row);
        row->setParentItem(window.contentItem());
        row->setWidth(r.width);
        QCoreApplication::processEvents();
        QList<QQuickItem*> tiles;
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
            if (!at->isVisible()) return;
            const QString name = at->objectName();
            if (name.startsWith("anime-tournament-preview-") || name.startsWith("anime-tournament-defeated-more-")) {
                tiles << at;
                return;
            }
            for (QQuickItem* child : at->childItems()) collect(child);
        };
        collect(row);
        EXPECT_EQ(tiles.size(), r.tiles) << r.width << " wide";
        for (QQuickItem* tile : tiles) {
            const QRectF box = row->mapRectFromItem(tile, QRectF(0, 0, tile->width(), tile->height()));
            EXPECT_GE(box.left(), 0) << tile->objectName().toStdString() << " in " << r.width;
            EXPECT_LE(box.right(), r.width + 1e-6) << tile->objectName().toStdString() << " in " << r.width;
        }
        row->setParentItem(nullptr);  // the loader owns it
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The frame wraps the avatar for places 1 … 30 and leaves it bare otherwise.
TEST_F(AnimeTournamentCardView, RankFramesWrapOrPassThrough) {
    QQmlComponent component(&loader.engine());
    component.setData(R"(
        import QtQuick
        import Quorvinel.Shell.Title
        Row {
            spacing: 40; x: 40; y: 40
            Repeater {
                model: [1, 2, 3, 30, 31]
                delegate: Item {
                    id: cell
                    required property int modelData
                    width: 160; height: 160
                    TournamentRankAvatarFrame {
                        anchors.fill: parent
                        ringWidth: cell.modelData === 30 ? 20 : 8
                        character: ({ name: "Рэй " + cell.modelData, imageUrl: null })
                        characters: []
                        honours: [{ name: "рэй " + cell.modelData, place: cell.modelData, image: "", entityKey: "" }]
                        Rectangle { objectName: "avatar-" + cell.modelData; width: 160; height: 160; radius: 80; color: "#5A6B9A" }
                    }
                }
            }
        })",
                      QUrl(QStringLiteral("qrc:/test/frames.qml")));
    std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(row) << component.errorString().toStdString();
    row->setParentItem(window.contentItem());
    for (int place : {1, 2, 3, 30}) {
        QQuickItem* frame = item(QStringLiteral("tournament-rank-avatar-frame-%1").arg(place));
        ASSERT_TRUE(frame) << place;
        EXPECT_TRUE(frame->isVisible()) << place;
        EXPECT_EQ(frame->property("status").toInt(), 1) << "the picture loads: " << place;
        // An inset of 20 reaches only 12 beyond the avatar.
        EXPECT_EQ(frame->width(), 160 + 2 * (place == 30 ? 12 : 8)) << place;
    }
    EXPECT_FALSE(item(QStringLiteral("tournament-rank-avatar-frame-0"))->isVisible()) << "place 31 wears none";
    EXPECT_TRUE(item(QStringLiteral("avatar-31"))->isVisible());
    test::saveViewShot(window, QStringLiteral("tournament-rank-frames"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A poster or beaten opponent without a picture shows its letter on a faint
// tint of the panel: on the light panel the letter takes the panel's ink.
TEST_F(AnimeTournamentCardView, PictureLessLettersReadOnTheLightPanel) {
    AppThemeController::instance().setDark(false);
    const TournamentPanelPalette tones = tournamentPanelPaletteOf(false);
    const struct {
        const char* view;
        const char* model;  // the view's record property
        QVariantMap record;
    } cases[] = {
        {"AnimeTournamentPosterTile.qml", "item", {{"key", "poster-2"}, {"letter", "К"}}},
        {"AnimeTournamentDefeatedRow.qml", "model",
         {{"key", "defeated-2"}, {"letter", "К"}, {"label", "Клинок рассвета"}, {"round", "Раунд 1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        auto* made = qobject_cast<QQuickItem*>(
            loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/") + c.view),
                        {{c.model, c.record}, {"tones", tones.toVariant()}}));
        ASSERT_TRUE(made);
        made->setParentItem(window.contentItem());
        made->setPosition(QPointF(20, 20));
        if (made->width() <= 0) made->setWidth(360);
        window.setColor(tones.panelStart);
        QQuickItem* letter = nullptr;
        std::function<void(QQuickItem*)> find = [&](QQuickItem* at) {
            if (!letter && at->isVisible() && at->property("text").toString() == QStringLiteral("К")) letter = at;
            for (QQuickItem* child : at->childItems()) find(child);
        };
        find(made);
        ASSERT_TRUE(letter);
        EXPECT_NE(letter->property("color").value<QColor>(), QColor(Qt::white));
        test::saveViewShot(window, QStringLiteral("tournament-letter-light-") + QString::fromLatin1(c.model));
        const QImage shot = window.grabWindow();
        const QStringList faint = test::faintTexts(made, shot, 3.0);
        EXPECT_TRUE(faint.isEmpty()) << faint.join('\n').toStdString();
        made->setParentItem(nullptr);  // the loader owns it
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
