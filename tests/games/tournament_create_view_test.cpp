// The creation views over a window: the sheet with its keys, the manual
// characters section's states, the picker's card and the picker's sheet.

#include "fake_tournament_api.h"

#include "games/tournaments/screen/tournament_character_picker.h"
#include "games/tournaments/screen/tournament_character_views.h"
#include "games/tournaments/screen/tournament_create_form.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/app_translator.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/quick_test_window.h"
#include "core/ui/view_insets.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/key_presses.h"
#include "support/look_check.h"
#include "support/mouse_clicks.h"
#include "support/pending_calls.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

QQuickItem* shownItem(QQuickItem* root, const QString& name) { return test::findShownItem(root, name); }

int shownCount(QQuickItem* root, const QString& prefix) {
    if (!root || !root->isVisible()) return 0;
    int n = root->objectName().startsWith(prefix) ? 1 : 0;
    for (QQuickItem* child : root->childItems()) n += shownCount(child, prefix);
    return n;
}

// Which of `root`'s children is drawn last at scene point `at`: the highest z,
// and of equal ones the later child (childAt goes by child order alone).
QQuickItem* drawnOnTopAt(QQuickItem* root, QPointF at) {
    QList<QQuickItem*> children = root->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem* child = *it;
        if (child->isVisible() && child->contains(child->mapFromScene(at))) return child;
    }
    return nullptr;
}

// The picker's sheet alone on a dark page.
const char* const kPickerPage = R"(
import QtQuick
import Quorvinel.Games.Tournaments
Rectangle {
    color: "#0B1020"
    anchors.fill: parent
    property alias sheet: pickerSheet
    TournamentCharacterPickerSheet { id: pickerSheet }
})";

// Hands the sheet its picker, asks for the first page and opens it.
void openPicker(QObject* sheet, TournamentCharacterPicker& picker) {
    sheet->setProperty("picker", QVariant::fromValue(&picker));
    picker.start();
    QMetaObject::invokeMethod(sheet, "open");
}

TournamentCandidate person(int i) {
    TournamentCandidate c;
    c.entityKey = QStringLiteral("person:%1").arg(i);
    c.title = QStringLiteral("Герой %1").arg(i);
    return c;
}

class TournamentCreateSheet : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        test::useSoftwareRendering();
        qputenv("QUORVINEL_ANIMATIONS", "0");
    }
    void TearDown() override {
        qunsetenv("QUORVINEL_ANIMATIONS");
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    // User 4, of a group that may create tournaments.
    static void signInAsCreator() {
        UserAccount a;
        a.id = 4;
        a.userHash = QStringLiteral("h4");
        a.groupId = 1;
        ASSERT_TRUE(test::runTask(UserSession::instance().save(a)));
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
};

TEST_F(TournamentCreateSheet, ShowsTheCustomCharacterFormWithItsKeys) {
    signInAsCreator();
    TournamentsScreenState screen;
    TournamentCreateForm* form = screen._openCreateForm();
    ASSERT_TRUE(form);
    form->setParticipantType(QStringLiteral("person"));
    form->setVoteMode(QStringLiteral("custom"));
    QList<TournamentCandidate> chosen{person(1), person(2), person(3)};
    form->applyCharacterSelection(chosen, form->currentSignature());

    test::UiTestWindow ui(QSize(900, 1000), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Rectangle {
    id: root
    width: 900; height: 1000
    color: "#0B1020"
    property alias sheet: createSheet
    TournamentCreateSheet { id: createSheet; parent: root }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QObject* sheet = ui.root->property("sheet").value<QObject*>();
    ASSERT_TRUE(sheet);
    sheet->setProperty("form", QVariant::fromValue(form));
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(test::spinUntil([&] { return shownItem(ui.window.contentItem(), "tournament-create-submit"); }));
    QQuickItem* top = ui.window.contentItem();
    for (const char* key : {"tournament-custom-mode-label-ru", "tournament-custom-mode-label-uk",
                            "tournament-custom-mode-label-en", "tournament-character-select-action",
                            "tournament-create-mode-custom"}) {
        EXPECT_TRUE(shownItem(top, QString::fromUtf8(key))) << key;
    }
    EXPECT_EQ(shownItem(top, "tournament-custom-mode-label-ru")->property("maximumLength").toInt(), 80);
    EXPECT_EQ(shownCount(top, "tournament-selected-character-"), 3);
    test::saveViewShot(ui.window, QStringLiteral("tournament-create-sheet"));

    // Back to anime: the custom fields and the section go.
    form->setParticipantType(QStringLiteral("anime"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownItem(top, "tournament-custom-mode-label-ru"));
    EXPECT_FALSE(shownItem(top, "tournament-manual-characters"));
    // The number fields take digits alone: a typed letter never reaches the
    // request as a silent default.
    struct Typed {
        const char* field;
        const char* shown;
    };
    for (const Typed& t : {Typed{"tournament-create-limit", "12"}, Typed{"tournament-create-rounds", "12"},
                           Typed{"tournament-create-years", "12"}}) {
        SCOPED_TRACE(t.field);
        QQuickItem* field = shownItem(top, QString::fromUtf8(t.field));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        QMetaObject::invokeMethod(field, "selectAll");
        test::typeText(ui.window, QStringLiteral("1a 2;"));
        EXPECT_EQ(field->property("text").toString(), QString::fromUtf8(t.shown));
    }
    EXPECT_EQ(form->candidateLimit(), "12");
    EXPECT_EQ(form->rounds(), "12");
    QMetaObject::invokeMethod(sheet, "close");
    EXPECT_TRUE(test::spinUntil([&] { return !form->sheetShown(); }));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The custom mode's three label fields name their language, with an
// example, in that language whatever the interface's language.
TEST_F(TournamentCreateSheet, TheLabelFieldsSpeakTheirOwnLanguageInEveryInterface) {
    signInAsCreator();
    AppTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const struct {
        const char* key;
        const char* label;
        const char* hint;
    } fields[] = {{"tournament-custom-mode-label-ru", "Русское название", "Например: Самые красивые"},
                  {"tournament-custom-mode-label-uk", "Українська назва", "Наприклад: Найкрасивіші"},
                  {"tournament-custom-mode-label-en", "English name", "For example: Most beautiful"}};
    for (const char* language : {"ru", "uk", "en"}) {
        SCOPED_TRACE(language);
        setAppLanguageSource([language] { return QString::fromLatin1(language); });
        TournamentsScreenState screen;
        TournamentCreateForm* form = screen._openCreateForm();
        ASSERT_TRUE(form);
        form->setParticipantType(QStringLiteral("person"));
        form->setVoteMode(QStringLiteral("custom"));
        test::UiTestWindow ui(QSize(900, 1000), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Rectangle {
    id: root
    width: 900; height: 1000
    property alias sheet: createSheet
    TournamentCreateSheet { id: createSheet; parent: root }
})");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        QObject* sheet = ui.root->property("sheet").value<QObject*>();
        sheet->setProperty("form", QVariant::fromValue(form));
        QMetaObject::invokeMethod(sheet, "open");
        QQuickItem* top = ui.window.contentItem();
        ASSERT_TRUE(test::spinUntil([&] { return shownItem(top, "tournament-custom-mode-label-en"); }));
        for (const auto& f : fields) {
            QQuickItem* input = shownItem(top, QString::fromUtf8(f.key));
            ASSERT_TRUE(input && input->parentItem()) << f.key;
            EXPECT_EQ(input->parentItem()->property("label").toString(), QString::fromUtf8(f.label)) << f.key;
            EXPECT_EQ(input->property("placeholderText").toString(), QString::fromUtf8(f.hint)) << f.key;
        }
        QMetaObject::invokeMethod(sheet, "close");
        EXPECT_TRUE(test::spinUntil([&] { return !form->sheetShown(); }));
    }
    setAppLanguageSource({});
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(TournamentCreateSheet, TheSectionShowsFourAvatarsAndTheRestAsACount) {
    test::UiTestWindow ui(QSize(700, 300), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Item {
    width: 700; height: 300
    property alias section: manual
    property int picks: 0
    TournamentManualCharactersSection {
        id: manual
        x: 10; y: 10; width: 680
        pickAction: function() { parent.picks += 1; }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* section = qobject_cast<QQuickItem*>(ui.root->property("section").value<QObject*>());
    ASSERT_TRUE(section);
    const auto chooseCount = [&](int n) {
        QVariantList avatars;
        for (int i = 1; i <= n; ++i) avatars << tournamentSelectedAvatarModel(person(i));
        section->setProperty("characters", avatars);
        QCoreApplication::processEvents();
    };
    EXPECT_FALSE(shownItem(section, "tournament-character-reset-action"));
    EXPECT_EQ(shownItem(section, "tournament-character-select-action")->property("text").toString(),
              QStringLiteral("Выбрать персонажей"));
    chooseCount(5);
    EXPECT_EQ(shownCount(section, "tournament-selected-character-"), 4);
    QQuickItem* more = shownItem(section, "tournament-manual-characters-more");
    ASSERT_TRUE(more);
    EXPECT_TRUE(test::shownTexts(more).contains(QStringLiteral("+1")));
    test::saveViewShot(ui.window, QStringLiteral("tournament-manual-characters"));
    chooseCount(4);
    EXPECT_FALSE(shownItem(section, "tournament-manual-characters-more"));

    section->setProperty("stale", true);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownItem(section, "tournament-character-select-action")->property("text").toString(),
              QStringLiteral("Обновить выбор"));
    EXPECT_TRUE(shownItem(section, "tournament-character-reset-action"));
    // Submitting: no actions given, both disabled.
    section->setProperty("pickAction", QVariant());
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownItem(section, "tournament-character-select-action")->isEnabled());
    EXPECT_FALSE(shownItem(section, "tournament-character-reset-action")->isEnabled());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// A chosen character without a picture still shows its person icon on the
// sheet's ground, in either theme: the tint must not sink into the ring.
TEST_F(TournamentCreateSheet, AChosenCharacterWithoutAPictureShowsItsIcon) {
    test::UiTestWindow ui(QSize(700, 220), R"(
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments
Rectangle {
    width: 700; height: 220
    color: AppColors.dialog
    property alias section: manual
    TournamentManualCharactersSection {
        id: manual
        x: 10; y: 10; width: 680
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* section = qobject_cast<QQuickItem*>(ui.root->property("section").value<QObject*>());
    ASSERT_TRUE(section);
    section->setProperty("characters", QVariantList{tournamentSelectedAvatarModel(person(1)),
                                                    tournamentSelectedAvatarModel(person(2))});
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        ASSERT_TRUE(test::nextFrame(ui.window));
        const QImage shot = ui.window.grabWindow();
        test::saveViewShot(ui.window, dark ? QStringLiteral("tournament-chosen-without-picture-dark")
                                           : QStringLiteral("tournament-chosen-without-picture-light"));
        const QStringList faint = test::faintTexts(section, shot, 3.0)
                                      .filter(QStringLiteral("tournament-selected-character-"));
        EXPECT_TRUE(faint.isEmpty()) << faint.join('\n').toStdString();
    }
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(TournamentCreateSheet, TheCardsAvatarAreaGrowsWithSourceAnime) {
    test::UiTestWindow ui(QSize(500, 260), R"(
import QtQuick
import Quorvinel.Games.Tournaments
Row {
    width: 500; height: 260
    spacing: 10
    property alias plain: plainCard
    property alias sourced: sourcedCard
    property int toggles: 0
    property int animeLists: 0
    TournamentCharacterCard { id: plainCard; width: 220; height: 190 }
    TournamentCharacterCard {
        id: sourcedCard; width: 220; height: 190
        toggle: function() { parent.toggles += 1 }
        onAnimeRequested: parent.animeLists += 1
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* plain = qobject_cast<QQuickItem*>(ui.root->property("plain").value<QObject*>());
    auto* sourced = qobject_cast<QQuickItem*>(ui.root->property("sourced").value<QObject*>());
    TournamentCandidate a = person(1);
    TournamentCandidate b = person(2);
    b.sourcePostIds = {1004};
    b.sourceTitles = {QStringLiteral("Последний маг")};
    b.homonymCount = 2;
    plain->setProperty("model", tournamentCharacterCardModel(a, false));
    sourced->setProperty("model", tournamentCharacterCardModel(b, true));
    QCoreApplication::processEvents();
    EXPECT_EQ(plain->objectName(), QStringLiteral("tournament-character-card-person:1"));
    EXPECT_EQ(shownItem(plain, "tournament-character-avatar-area")->height(), 72);
    EXPECT_EQ(shownItem(sourced, "tournament-character-avatar-area")->height(), 88);
    EXPECT_EQ(shownItem(sourced, "tournament-character-avatar-area")->width(), 118);
    EXPECT_FALSE(shownItem(plain, "tournament-character-anime-person:1"));
    EXPECT_TRUE(shownItem(sourced, "tournament-character-anime-person:2"));
    EXPECT_FALSE(shownItem(plain, "tournament-character-homonym-person:1"));
    EXPECT_TRUE(shownItem(sourced, "tournament-character-homonym-person:2"));
    EXPECT_TRUE(shownItem(sourced, "tournament-character-checkbox-person:2"));
    test::saveViewShot(ui.window, QStringLiteral("tournament-character-cards"));
    // The anime badge opens the list alone; the card ticks elsewhere.
    ASSERT_TRUE(test::click(ui.window, shownItem(sourced, "tournament-character-anime-person:2")));
    EXPECT_EQ(ui.root->property("animeLists").toInt(), 1);
    EXPECT_EQ(ui.root->property("toggles").toInt(), 0) << "the badge's click ticked the card too";
    ASSERT_TRUE(test::click(ui.window, sourced, QPointF(110, 170)));
    EXPECT_EQ(ui.root->property("toggles").toInt(), 1);
    EXPECT_EQ(ui.root->property("animeLists").toInt(), 1);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The picker's sheet as an administrator uses it: a search that asks once
// typing stops, cards ticked by a tap up to the limit, the notice past it
// on top of the sheet, and apply closing with the ticked ones in order.
TEST_F(TournamentCreateSheet, ThePickerSearchesTicksUpToTheLimitAndApplies) {
    test::FakeClock clock;
    test::PendingCalls<TournamentCandidatesPage> pages;
    TournamentCharacterPicker picker(
        [&](qint64 offset, qint64 size, QString search, QString names, bool all) {
            return pages.next({offset, size, search, names, all});
        },
        {});
    bool applied = false;
    QObject::connect(&picker, &TournamentCharacterPicker::finished, [&](bool a) { applied = a; });
    const auto page = [](int from, int count) {
        TournamentCandidatesPage p;
        for (int i = from; i < from + count; ++i) p.candidates << person(i);
        p.total = count;
        p.maxSelected = 1;  // at least two can always be chosen
        return p;
    };

    test::UiTestWindow ui(QSize(1100, 900), kPickerPage);
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QObject* sheet = ui.root->property("sheet").value<QObject*>();
    ASSERT_TRUE(sheet);
    openPicker(sheet, picker);
    QQuickItem* top = ui.window.contentItem();
    QQuickItem* search = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (search = shownItem(top, "tournament-character-search")) && search->hasActiveFocus(); }));
    EXPECT_TRUE(shownItem(top, "tournament-character-loading"));
    ASSERT_EQ(pages.calls, 1);
    TournamentCandidatesPage first = page(1, 8);
    first.total = 12;
    first.hasMore = true;
    first.nextOffset = 8;
    pages.answer(first);
    ASSERT_TRUE(test::spinUntil([&] { return shownCount(top, "tournament-character-card-") == 8; }));

    // The grid ends in the button that loads the next page.
    QQuickItem* more = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (more = shownItem(top, "tournament-character-load-more")) != nullptr; }))
        << "no button for the next page under the grid";
    EXPECT_EQ(more->property("text").toString(), picker.loadMoreText());
    ASSERT_TRUE(test::click(ui.window, more));
    ASSERT_EQ(pages.calls, 2);
    EXPECT_EQ(pages.args[1][0].toLongLong(), 8);
    TournamentCandidatesPage rest = page(9, 4);
    rest.total = 12;
    pages.answer(rest);
    ASSERT_TRUE(test::spinUntil([&] { return shownCount(top, "tournament-character-card-") == 12; }));
    EXPECT_TRUE(test::spinUntil([&] { return !shownItem(top, "tournament-character-load-more"); }));

    // Typing asks once, 350 ms after the last key; meanwhile apply waits.
    ASSERT_TRUE(test::click(ui.window, search));
    ASSERT_TRUE(test::spinUntil([&] { return search->hasActiveFocus(); }));
    test::typeText(ui.window, QStringLiteral("Герой"));
    EXPECT_EQ(picker.searchText(), QStringLiteral("Герой"));
    clock.advance(349ms);
    EXPECT_EQ(pages.calls, 2);
    clock.advance(1ms);
    ASSERT_EQ(pages.calls, 3);
    EXPECT_EQ(pages.args[2][2].toString(), QStringLiteral("Герой"));
    pages.answer(page(3, 4));
    ASSERT_TRUE(test::spinUntil([&] { return shownCount(top, "tournament-character-card-") == 4; }));
    EXPECT_FALSE(shownItem(top, "tournament-character-card-person:1"));
    EXPECT_FALSE(shownItem(top, "tournament-character-apply")->isEnabled()) << "fewer than two ticked";

    // Two cards ticked by a tap; a third past the limit stays unticked and
    // the notice says why, over the sheet.
    for (const char* key : {"person:4", "person:3"})
        ASSERT_TRUE(test::click(ui.window, shownItem(top, QStringLiteral("tournament-character-card-%1").arg(key))));
    ASSERT_TRUE(test::spinUntil([&] { return picker.selectedCount() == 2; }));
    ASSERT_TRUE(test::click(ui.window, shownItem(top, "tournament-character-card-person:5")));
    ASSERT_TRUE(test::spinUntil([&] { return currentAppToastCard() != nullptr; }));
    EXPECT_EQ(picker.selectedCount(), 2);
    QQuickItem* notice = currentAppToastCard();
    EXPECT_TRUE(test::shownTexts(notice).contains(
        QStringLiteral("Можно выбрать не больше 2 персонажей. Каталог доступен полностью.")));
    // Nothing of the sheet lies over the notice: the toast stands above the popups.
    for (const QPointF at : {QPointF(0.5, 0.1), QPointF(0.5, 0.5), QPointF(0.5, 0.9), QPointF(0.1, 0.9), QPointF(0.9, 0.9)}) {
        const QPointF p = notice->mapToScene(QPointF(notice->width() * at.x(), notice->height() * at.y()));
        QQuickItem* above = drawnOnTopAt(top, p);
        EXPECT_EQ(above, notice) << "at " << p.x() << ", " << p.y() << ": "
                                 << (above ? above->metaObject()->className() : "nothing") << " z " << (above ? above->z() : 0);
    }
    EXPECT_EQ(shownItem(top, "tournament-character-selected-count")->property("text").toString(), QStringLiteral("Выбрано: 2"));
    QQuickItem* apply = shownItem(top, "tournament-character-apply");
    ASSERT_TRUE(apply);
    EXPECT_EQ(apply->property("text").toString(), QStringLiteral("Применить (2)"));
    EXPECT_TRUE(apply->isEnabled());
    ASSERT_TRUE(test::spinUntil([&] { return notice->opacity() == 1; }));
    test::saveViewShot(ui.window, QStringLiteral("tournament-character-picker"));
    AppThemeController::instance().setDark(true);
    test::spinFor(100ms);
    test::saveViewShot(ui.window, QStringLiteral("tournament-character-picker-dark"));
    AppThemeController::instance().setDark(false);

    // Apply: the sheet closes with the two, in the order they were ticked.
    ASSERT_TRUE(test::click(ui.window, apply));
    ASSERT_TRUE(test::spinUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(applied);
    ASSERT_TRUE(picker.result().has_value());
    ASSERT_EQ(picker.result()->characters.size(), 2);
    EXPECT_EQ(picker.result()->characters[0].entityKey, QStringLiteral("person:4"));
    EXPECT_EQ(picker.result()->characters[1].entityKey, QStringLiteral("person:3"));
    hideAppToast();
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// The picker's sheet fitted to a larger font, to the on-screen keyboard and
// to the state of its next page.
TEST_F(TournamentCreateSheet, ThePickerFitsTheTextScaleTheKeyboardAndItsPaging) {
    test::PendingCalls<TournamentCandidatesPage> pages;
    TournamentCharacterPicker picker(
        [&](qint64 offset, qint64 size, QString search, QString names, bool all) {
            return pages.next({offset, size, search, names, all});
        },
        {});
    test::UiTestWindow ui(QSize(1100, 900), kPickerPage);
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QObject* sheet = ui.root->property("sheet").value<QObject*>();
    ASSERT_TRUE(sheet);
    openPicker(sheet, picker);
    QQuickItem* top = ui.window.contentItem();
    ASSERT_EQ(pages.calls, 1);
    TournamentCandidatesPage first;
    for (int i = 1; i <= 8; ++i) first.candidates << person(i);
    first.total = 12;
    first.hasMore = true;
    first.nextOffset = 8;
    pages.answer(first);
    ASSERT_TRUE(test::spinUntil([&] { return shownCount(top, "tournament-character-card-") == 8; }));

    // The load-more button wears the retry icon only after a failure.
    QQuickItem* more = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (more = shownItem(top, "tournament-character-load-more")) != nullptr; }));
    EXPECT_EQ(more->property("iconName").toString(), QStringLiteral("expand_more"));
    ASSERT_TRUE(test::click(ui.window, more));
    ASSERT_EQ(pages.calls, 2);
    pages.fail(QStringLiteral("Ошибка сервера"));
    ASSERT_TRUE(test::spinUntil([&] { return more->property("text").toString() == QStringLiteral("Повторить загрузку"); }));
    EXPECT_EQ(more->property("iconName").toString(), QStringLiteral("refresh"));

    // Taller cards and a stacked bar for a larger font.
    QQuickItem* grid = shownItem(top, "tournament-character-grid");
    QQuickItem* bar = shownItem(top, "tournament-character-bottom-bar");
    ASSERT_TRUE(grid && bar);
    const struct {
        double scale;
        double cellHeight;
        int columns;
    } scales[] = {{1.0, 200, 2}, {1.2, 200 + 54 * 0.2, 2}, {1.5, 227, 1}, {2.5, 254, 1}};
    for (const auto& c : scales) {
        AppSettings::instance().setFontScale(c.scale);
        QCoreApplication::processEvents();
        EXPECT_NEAR(grid->property("cellHeight").toDouble(), c.cellHeight, 1e-6) << "font scale " << c.scale;
        EXPECT_EQ(bar->property("columns").toInt(), c.columns) << "font scale " << c.scale;
    }
    test::saveViewShot(ui.window, QStringLiteral("tournament-character-picker-large-font"));
    AppSettings::instance().setFontScale(1.0);

    // The on-screen keyboard takes the actions and the counts away.
    EXPECT_TRUE(shownItem(top, "tournament-character-select-found"));
    EXPECT_TRUE(shownItem(top, "tournament-character-loaded-count"));
    ViewInsets::instance().setSourceForTesting([](const QQuickWindow*) { return 300.0; });
    ASSERT_TRUE(test::spinUntil([&] { return !shownItem(top, "tournament-character-select-found"); }));
    EXPECT_FALSE(shownItem(top, "tournament-character-loaded-count"));
    EXPECT_TRUE(shownItem(top, "tournament-character-search"));
    ViewInsets::instance().setSourceForTesting({});
    ASSERT_TRUE(test::spinUntil([&] { return shownItem(top, "tournament-character-select-found") != nullptr; }));
    EXPECT_TRUE(shownItem(top, "tournament-character-loaded-count"));
    picker.dismiss();
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
