// The TV voice-over catalog and history pages as drawn on a 1920 × 1080
// window: the remote's arrows, digits and Back, the focused control's name
// after each key, and the named screenshots.

#include "core/errors.h"
#include "core/progress/progress_test_support.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_toast.h"
#include "core/ui/soft_keyboard.h"
#include "support/rounded_clip.h"
#include "support/key_presses.h"
#include "support/look_check.h"
#include "support/qml_test_loader.h"
#include "support/running_animations.h"
#include "support/view_shot.h"
#include "tv/voice/tv_kodik_catalog_screen_state.h"
#include "tv/voice/tv_voice_history_page_state.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace std::chrono_literals;

namespace quorvinel::tv {
namespace {

using test::runTask;
using test::spinUntil;

KodikEpisode rowOf(qint64 first, qint64 last = 0, QString title = {}) {
    KodikEpisode e;
    e.number = first;
    e.lastNumber = last;
    e.title = title.isEmpty() ? QStringLiteral("Серия %1").arg(first) : title;
    e.playerUrl = QStringLiteral("https://kodik-player.invalid/seria/%1/x/720p").arg(first);
    return e;
}

KodikCatalog viewCatalog(int seasons = 2, const QString& screenshot = {}) {
    KodikCatalog catalog;
    catalog.postId = 9301;
    catalog.playerLink = QStringLiteral("https://kodik-player.invalid/serial/9301/x/720p");
    for (int t = 0; t < 4; ++t) {
        KodikTranslation translation;
        translation.id = QString::number(620 + t);
        translation.title = QStringLiteral("Студия %1").arg(t + 1);
        translation.type = t == 1 ? QStringLiteral("subtitles") : QStringLiteral("voice");
        translation.isDefault = t == 0;
        for (int s = 1; s <= seasons; ++s) {
            KodikSeason season;
            season.number = s;
            season.episodes << rowOf(1, 2, QStringLiteral("Раненый змей"));
            for (int n = 3; n <= 10; ++n) season.episodes << rowOf(n);
            if (!screenshot.isEmpty()) {
                for (KodikEpisode& e : season.episodes) e.screenshots = {screenshot};
            }
            season.episodeCount = 10;
            translation.seasons << season;
        }
        catalog.translations << translation;
    }
    return catalog;
}

AnimeDetails viewTitle() {
    AnimeDetails::Fields fields;
    fields.id = 9301;
    fields.title = QStringLiteral("Ветер над равниной");
    fields.kodikUrl = QStringLiteral("https://kodik-player.invalid/serial/9301/x/720p");
    return AnimeDetails(std::move(fields));
}

// One title of the voice-over history, watched just now.
KodikWatchProgress historyEntry(qint64 animeId) {
    KodikWatchProgress e;
    e.animeId = animeId;
    e.title = QStringLiteral("Тайтл");
    e.iframeUrl = QStringLiteral("https://kodik-player.invalid/seria/1/x/720p");
    e.updatedAt = clock::nowMs() / 1000;
    return e;
}

class TvVoiceViewTest : public test::ProgressStoreTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        ProgressStoreTest::SetUp();
        AppSettings::instance().setUiMode(AppUiMode::Tv);
        TvKodikCatalogScreenState::setCatalogSourceForTesting(
            [this](qint64, qint64, QString, qint64, bool) -> Task<KodikCatalog> {
                if (held) co_return co_await held->task();
                co_return unavailable ? KodikCatalog() : viewCatalog(seasonCount, screenshotUrl);
            });
        TvKodikCatalogScreenState::setPlayerOpenerForTesting([this](KodikPlayerScreenArguments a) -> Task<void> {
            opened << a;
            co_return;
        });
        setSoftKeyboardHiderForTesting([this] { ++keyboardHides; });
    }
    void TearDown() override {
        if (root) root->setParentItem(nullptr);
        root = nullptr;
        window.reset();
        TvKodikCatalogScreenState::setCatalogSourceForTesting({});
        TvKodikCatalogScreenState::setPlayerOpenerForTesting({});
        TvVoiceHistoryPageState::setEntrySourceForTesting({});
        setSoftKeyboardHiderForTesting({});
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        ProgressStoreTest::TearDown();
    }
    QQuickItem* showPage(const QString& url, const QVariantMap& properties = {}, QSize size = {1920, 1080}) {
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        window->show();
        auto* item = qobject_cast<QQuickItem*>(loader.load(QUrl(url), properties));
        EXPECT_TRUE(item) << loader.warnings().join(u'\n').toStdString();
        if (!item) return nullptr;
        root = item;
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(size));
        item->forceActiveFocus();
        settle();
        return item;
    }
    void settle() {
        for (int i = 0; i < 4; ++i) {
            clock.advance(0ms);
            QCoreApplication::processEvents();
            runTask(progress().whenIdle());
        }
        window->grabWindow();
        QCoreApplication::processEvents();
    }
    QQuickItem* showCatalog() {
        return showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvKodikCatalogScreen.qml"),
                        {{QStringLiteral("anime"), QVariant::fromValue(viewTitle())}});
    }
    // The catalogue once its first focus is on Play, else null.
    QQuickItem* showCatalogAtPlay() {
        QQuickItem* page = showCatalog();
        if (!page || !spinUntil([&] { return focusedName() == QStringLiteral("tvKodikVoicePlay"); })) return nullptr;
        return page;
    }
    QString focusedName() const {
        QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
        return focus ? focus->objectName() : QString();
    }
    void press(Qt::Key key) {
        QTest::keyClick(window.get(), key);
        settle();
    }

    test::QmlTestLoader loader;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* root = nullptr;  // the loader's
    QList<KodikPlayerScreenArguments> opened;
    bool unavailable = false;
    int keyboardHides = 0;
    int seasonCount = 2;
    QString screenshotUrl;
    std::optional<Completer<KodikCatalog>> held;  // a catalogue load that has not answered
};

// The catalogue is black in both themes: its white texts and icons read
// there, and none of them takes a theme ink that the light theme darkens
// for its light page.
TEST_F(TvVoiceViewTest, TheCatalogsInksReadOnItsBlackPageInBothThemes) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        if (root) root->setParentItem(nullptr);
        root = nullptr;
        QQuickItem* page = showCatalogAtPlay();
        ASSERT_TRUE(page);
        const QImage shot = window->grabWindow();
        test::saveViewShot(*window, dark ? QStringLiteral("tv-voice-catalog-dark") : QStringLiteral("tv-voice-catalog-light"));
        const QStringList faint = test::faintTexts(page, shot, 3.0);
        EXPECT_TRUE(faint.isEmpty()) << faint.join(u'\n').toStdString();
    }
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

TEST_F(TvVoiceViewTest, ArrowsDigitsAndBackMoveTheFocusByTheTable) {
    QQuickItem* page = showCatalog();
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return focusedName() == QStringLiteral("tvKodikVoicePlay"); }))
        << focusedName().toStdString();
    test::saveViewShot(*window, QStringLiteral("tv-voice-catalog"));

    const struct {
        Qt::Key key;
        const char* focused;
    } steps[] = {
        {Qt::Key_Up, "tvKodikSeason1"},            // several seasons: the selected chip
        {Qt::Key_Up, "tvKodikTranslationvoice:id:620"},
        {Qt::Key_Left, "tvKodikTranslationvoice:id:620"},  // no wrap at the first tile
        {Qt::Key_Right, "tvKodikTranslationsubtitles:id:621"},
        {Qt::Key_Right, "tvKodikTranslationvoice:id:622"},
        {Qt::Key_Right, "tvKodikTranslationvoice:id:623"},
        {Qt::Key_Right, "tvKodikTranslationvoice:id:623"},  // nor at the last
        {Qt::Key_Up, "tvKodikVoiceRefresh"},               // the right half
        {Qt::Key_Left, "tvKodikVoiceBack"},
        {Qt::Key_Down, "tvKodikTranslationvoice:id:620"},
        {Qt::Key_Up, "tvKodikVoiceBack"},                  // the left half
        {Qt::Key_Down, "tvKodikTranslationvoice:id:620"},
        {Qt::Key_Down, "tvKodikSeason1"},
        {Qt::Key_Down, "tvKodikVoicePlay"},
        {Qt::Key_Right, "tvKodikVoiceContinue"},
        {Qt::Key_Right, "tvKodikEpisode1:1"},              // the selected row
        {Qt::Key_Down, "tvKodikEpisode1:3"},
        {Qt::Key_Up, "tvKodikEpisode1:1"},
        {Qt::Key_Up, "tvKodikVoiceSearch"},                // from the first row
        {Qt::Key_Right, "tvKodikVoiceSort"},
        {Qt::Key_Down, "tvKodikEpisode1:1"},
        {Qt::Key_Left, "tvKodikVoicePlay"},
    };
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(focusedName(), QString::fromUtf8(step.focused)) << "after key " << step.key;
    }

    // A digit from a row types into the search and moves there.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    ASSERT_EQ(focusedName(), QStringLiteral("tvKodikEpisode1:1"));
    press(Qt::Key_7);
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoiceSearch"));
    auto* state = page->property("catalog").value<TvKodikCatalogScreenState*>();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->searchText(), QStringLiteral("7"));
    EXPECT_EQ(state->visibleEpisodes().size(), 1);
    EXPECT_EQ(state->episodeValue(), 1) << "typing does not move the selection";

    // Back: clears, then leaves the field for Sort; the screen stays.
    press(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoiceSearch"));
    EXPECT_TRUE(state->searchText().isEmpty());
    press(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoiceSort"));

    // Enter on a row opens that row's episode.
    press(Qt::Key_Down);
    const QString row = focusedName();
    ASSERT_TRUE(row.startsWith(QStringLiteral("tvKodikEpisode1:"))) << row.toStdString();
    press(Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].episode.value_or(0), row.section(u':', 1).toInt());
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

// A search submitted with no match tells so for 4 s and leaves the field:
// the page holds the focus, and the next arrow takes it on from there.
TEST_F(TvVoiceViewTest, ASearchThatFindsNothingLeavesTheField) {
    QQuickItem* page = showCatalogAtPlay();
    ASSERT_TRUE(page);
    press(Qt::Key_9);
    press(Qt::Key_9);
    ASSERT_EQ(focusedName(), QStringLiteral("tvKodikVoiceSearch"));
    press(Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(currentAppToastDuration().has_value());
    EXPECT_EQ(*currentAppToastDuration(), std::chrono::seconds(4));
    EXPECT_EQ(window->activeFocusItem(), page) << focusedName().toStdString();
    press(Qt::Key_Down);
    EXPECT_TRUE(focusedName().startsWith(QStringLiteral("tvKodikTranslation"))) << focusedName().toStdString();
    hideAppToast();
}

// Every way out of the search field hides the on-screen keyboard: Back from
// the empty field, the search's submit and the player it opens.
TEST_F(TvVoiceViewTest, LeavingTheSearchHidesTheKeyboard) {
    QQuickItem* page = showCatalog();
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return focusedName() == QStringLiteral("tvKodikVoicePlay"); }));
    press(Qt::Key_4);
    ASSERT_EQ(focusedName(), QStringLiteral("tvKodikVoiceSearch"));
    press(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoiceSearch")) << "the first Back only clears";
    EXPECT_EQ(keyboardHides, 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoiceSort"));
    EXPECT_GE(keyboardHides, 1);

    const int beforeSubmit = keyboardHides;
    press(Qt::Key_5);
    ASSERT_EQ(focusedName(), QStringLiteral("tvKodikVoiceSearch"));
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0].episode.value_or(0), 5);
    settle();
    EXPECT_NE(focusedName(), QStringLiteral("tvKodikVoiceSearch"));
    // The submit, the launch and the return from the player.
    EXPECT_GE(keyboardHides, beforeSubmit + 3);
}

// A season chip that takes focus at the row's edge glides into view (160 ms)
// after the key, rather than the row jumping under the key press.
TEST_F(TvVoiceViewTest, TheSeasonRowGlidesToTheFocusedChip) {
    seasonCount = 24;
    QQuickItem* page = showCatalog();
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return focusedName() == QStringLiteral("tvKodikVoicePlay"); }));
    press(Qt::Key_Up);
    ASSERT_EQ(focusedName(), QStringLiteral("tvKodikSeason1"));
    QQuickItem* row = test::findItem(page, QStringLiteral("tvKodikSeasonRow"));
    ASSERT_TRUE(row);
    bool glided = false;
    for (int i = 0; i < 23 && !glided; ++i) {
        const qreal before = row->property("contentX").toReal();
        // Delivered without a turn of the event loop: QTest::keyClick runs
        // one after the press, where the glide may already start and tick.
        test::pressKey(*window, Qt::Key_Right);
        ASSERT_DOUBLE_EQ(row->property("contentX").toReal(), before) << "no jump under key " << i;
        settle();
        // The glide starts from the screen's work for after the key: done
        // before the next key is pressed, or that key would see it start.
        QObject* deferred = page->findChild<QObject*>(QStringLiteral("tvKodikDeferredWork"));
        ASSERT_TRUE(deferred);
        ASSERT_TRUE(spinUntil([&] {
            return !deferred->property("running").toBool() && test::runningAnimations(row).isEmpty();
        }));
        glided = row->property("contentX").toReal() > before;
    }
    EXPECT_TRUE(glided);
    EXPECT_TRUE(focusedName().startsWith(QStringLiteral("tvKodikSeason"))) << focusedName().toStdString();
}

// Walking the episode rows down and back up with the remote: each row glides
// into view after the key (160 ms) and ends wholly inside the list, rather
// than the list jumping to it under the key and the glide throwing it back.
TEST_F(TvVoiceViewTest, TheEpisodeListGlidesToTheFocusedRow) {
    QQuickItem* page = showCatalogAtPlay();
    ASSERT_TRUE(page);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    ASSERT_TRUE(focusedName().startsWith(QStringLiteral("tvKodikEpisode1:"))) << focusedName().toStdString();
    QQuickItem* list = test::findItem(page, QStringLiteral("tvKodikEpisodeList"));
    ASSERT_TRUE(list);
    QObject* deferred = page->findChild<QObject*>(QStringLiteral("tvKodikDeferredWork"));
    ASSERT_TRUE(deferred);
    // The built row's own reveal waits for the next turn of the event loop.
    QObject* rowReveal = page->findChild<QObject*>(QStringLiteral("tvKodikRowReveal"));
    ASSERT_TRUE(rowReveal);
    QObject* listScroll = page->findChild<QObject*>(QStringLiteral("tvKodikListScroll"));
    ASSERT_TRUE(listScroll);
    bool glided = false;
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
        // Up stops on the first row (one more would leave for the search).
        for (int i = 0; i < 8 && !(key == Qt::Key_Up && focusedName() == QStringLiteral("tvKodikEpisode1:1")); ++i) {
            const qreal before = list->property("contentY").toReal();
            test::pressKey(*window, key);
            ASSERT_DOUBLE_EQ(list->property("contentY").toReal(), before) << "no jump under key " << key << " " << i;
            settle();
            ASSERT_TRUE(spinUntil([&] {
                return !deferred->property("running").toBool() && !rowReveal->property("running").toBool() &&
                       !listScroll->property("running").toBool() && test::runningAnimations(list).isEmpty();
            }));
            glided = glided || list->property("contentY").toReal() != before;
            QQuickItem* row = window->activeFocusItem();
            ASSERT_TRUE(row && row->objectName().startsWith(QStringLiteral("tvKodikEpisode1:")));
            // The row's own box, without its focus zoom.
            const QRectF in = row->parentItem()->mapRectToItem(list, QRectF(row->position(), row->size()));
            EXPECT_GE(in.top(), 0) << row->objectName().toStdString();
            EXPECT_LE(in.bottom(), list->height()) << row->objectName().toStdString();
        }
    }
    EXPECT_TRUE(glided);
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikEpisode1:1"));
}

// A screenshot that cannot be loaded leaves the details picture a plain dark
// area, with no broken-picture mark.
TEST_F(TvVoiceViewTest, ABusyPrimaryButtonSpinsInWhiteOnItsAccentInPlaceOfItsIcon) {
    QQuickItem* button = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvCatalogPrimaryButton.qml"),
                                  {{QStringLiteral("icon"), QStringLiteral("play_arrow")},
                                   {QStringLiteral("label"), QStringLiteral("Открыть серию")},
                                   {QStringLiteral("busy"), true}});
    ASSERT_TRUE(button);
    QQuickItem* spinner = test::findItem(button, QStringLiteral("tvCatalogPrimarySpinner"));
    QQuickItem* label = test::findItem(button, QStringLiteral("tvCatalogPrimaryLabel"));
    ASSERT_TRUE(spinner && label);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_NE(spinner->property("color").value<QColor>(), button->property("color").value<QColor>());
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Открыть серию"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

TEST_F(TvVoiceViewTest, ALongPrimaryLabelTakesTwoLinesInsideItsButton) {
    QQuickItem* button = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvCatalogPrimaryButton.qml"),
                                  {{QStringLiteral("icon"), QStringLiteral("play_arrow")},
                                   {QStringLiteral("label"), QStringLiteral("Продолжить просмотр с того места")},
                                   {QStringLiteral("width"), 260.0}});
    ASSERT_TRUE(button);
    button->setSize(QSizeF(260, 66));
    settle();
    QQuickItem* label = test::findItem(button, QStringLiteral("tvCatalogPrimaryLabel"));
    ASSERT_TRUE(label);
    const QRectF inButton = label->mapRectToItem(button, QRectF(0, 0, label->width(), label->height()));
    EXPECT_GE(inButton.left(), 0);
    EXPECT_LE(inButton.right(), button->width());
    EXPECT_EQ(label->property("lineCount").toInt(), 2);
}

// A translation tile keeps its long studio name and its count line to one
// line each, cut with an ellipsis, inside the tile.
TEST_F(TvVoiceViewTest, ALongTranslationTakesOneLineEachInsideItsTile) {
    const QVariantMap entry{
        {QStringLiteral("title"), QStringLiteral("Студия многоголосого закадрового перевода «Дальний берег»")},
        {QStringLiteral("subtitle"), QStringLiteral("1-1200 серий · Озвучка · дополнительные сведения")},
        {QStringLiteral("selected"), true}};
    QQuickItem* tile = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvTranslationTile.qml"),
                                {{QStringLiteral("item"), entry}});
    ASSERT_TRUE(tile);
    tile->setSize(QSizeF(300, 80));
    settle();
    for (const char* name : {"tvTranslationTileTitle", "tvTranslationTileSubtitle"}) {
        QQuickItem* text = test::findItem(tile, QString::fromUtf8(name));
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(text->property("lineCount").toInt(), 1) << name;
        EXPECT_TRUE(text->property("truncated").toBool()) << name;
        const QRectF in = text->mapRectToItem(tile, QRectF(0, 0, text->width(), text->height()));
        EXPECT_GE(in.top(), 0) << name;
        EXPECT_LE(in.bottom(), tile->height()) << name;
        EXPECT_LE(in.right(), tile->width()) << name;
    }
}

TEST_F(TvVoiceViewTest, AnEpisodeBadgesScreenshotTakesTheBadgesRoundedCorners) {
    QQuickItem* badge = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvEpisodeNumberBadge.qml"),
                                 {{QStringLiteral("number"), 7},
                                  {QStringLiteral("picture"), QStringLiteral("qrc:/assets/logo/logo.png")}});
    ASSERT_TRUE(badge);
    badge->setSize(QSizeF(118, 72));
    settle();
    QQuickItem* picture = nullptr;
    for (QQuickItem* at : badge->findChildren<QQuickItem*>()) {
        if (QString::fromLatin1(at->metaObject()->className()).startsWith(u"AppImage")) picture = at;
    }
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_GT(badge->property("radius").toDouble(), 0);
    EXPECT_EQ(test::roundClipRadius(picture, badge), badge->property("radius").toDouble());
}

TEST_F(TvVoiceViewTest, AFailedBackdropLeavesThePlainArea) {
    screenshotUrl = QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("no-such-shot-9301.png"))).toString();
    QQuickItem* page = showCatalog();
    ASSERT_TRUE(page);
    QQuickItem* backdrop = test::findItem(page, QStringLiteral("tvKodikVoiceBackdrop"));
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(spinUntil([&] { return backdrop->isVisible(); }));
    settle();
    const auto errorShown = [&] {
        for (QQuickItem* at : backdrop->findChildren<QQuickItem*>()) {
            if (at->objectName() == u"appImageError" && at->isVisible() && backdrop->opacity() > 0) return true;
        }
        return false;
    };
    ASSERT_TRUE(spinUntil([&] { return backdrop->property("failed").toBool(); }));
    settle();
    EXPECT_FALSE(errorShown());
}

TEST_F(TvVoiceViewTest, UnavailableBodyShowsTheErrorAndRetry) {
    unavailable = true;
    AnimeDetails::Fields fields;
    fields.id = 9302;
    fields.title = QStringLiteral("Клинок рассвета");
    QQuickItem* page = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvKodikCatalogScreen.qml"),
                                {{QStringLiteral("anime"), QVariant::fromValue(AnimeDetails(fields))}});
    ASSERT_TRUE(page);
    QQuickItem* body = test::findItem(page, QStringLiteral("tvKodikVoiceUnavailable"));
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isVisible());
    EXPECT_TRUE(test::shownTexts(page).contains(QStringLiteral("Повторите загрузку немного позже.")))
        << test::shownTexts(page).join(u'|').toStdString();
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoiceBack"));
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoiceRetry"));
    test::saveViewShot(*window, QStringLiteral("tv-voice-catalog-unavailable"));
}

// The history body cross-fades: when a refresh fails, the grid fades out
// while the error text fades in, rather than vanishing at once.
TEST_F(TvVoiceViewTest, HistoryBodyCrossFadesToTheError) {
    bool failing = false;
    TvVoiceHistoryPageState::setEntrySourceForTesting([&failing]() -> Task<std::vector<KodikWatchProgress>> {
        if (failing) throw MessageException(QStringLiteral("store gone"));
        KodikWatchProgress e = historyEntry(9401);
        e.positionSeconds = 60;
        co_return std::vector<KodikWatchProgress>{e};
    });
    QQuickItem* page = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvVoiceHistoryPage.qml"));
    ASSERT_TRUE(page);
    QQuickItem* grid = test::findItem(page, QStringLiteral("tv_voice_history_grid"));
    QQuickItem* error = test::findItem(page, QStringLiteral("tvVoiceHistoryError"));
    ASSERT_TRUE(grid && error);
    ASSERT_TRUE(spinUntil([&] { return grid->opacity() == 1.0 && grid->isVisible(); }));
    EXPECT_FALSE(error->isVisible());
    // A card's picture reaches its rounded top corners, cut round.
    ASSERT_TRUE(spinUntil([&] { return test::findItem(page, QStringLiteral("tv-voice-history-picture-clip")) != nullptr; }));
    QQuickItem* pictureClip = test::findItem(page, QStringLiteral("tv-voice-history-picture-clip"));
    EXPECT_GT(pictureClip->property("radius").toDouble(), 0);
    EXPECT_TRUE(test::findItem(pictureClip, QStringLiteral("roundedClipContent")));

    // At the error's first step in, the grid still shows, unless one late
    // frame already ended both fades.
    std::optional<bool> gridShownAtFirstStep;
    QObject::connect(error, &QQuickItem::opacityChanged, error, [&] {
        if (!gridShownAtFirstStep && error->opacity() > 0)
            gridShownAtFirstStep = grid->isVisible() || error->opacity() >= 1.0;
    });
    failing = true;
    QMetaObject::invokeMethod(page->property("history").value<QObject*>(), "refresh");
    ASSERT_TRUE(spinUntil([&] { return error->opacity() == 1.0 && !grid->isVisible(); }));
    ASSERT_TRUE(gridShownAtFirstStep.has_value());
    EXPECT_TRUE(*gridShownAtFirstStep);
    EXPECT_TRUE(test::runningAnimations(page).isEmpty()) << test::runningAnimations(page).join(u',').toStdString();
}

TEST_F(TvVoiceViewTest, HistoryGridShowsCardsNewestFirst) {
    TvVoiceHistoryPageState::setEntrySourceForTesting([]() -> Task<std::vector<KodikWatchProgress>> {
        std::vector<KodikWatchProgress> entries;
        const qint64 now = clock::nowMs() / 1000;
        for (int i = 0; i < 6; ++i) {
            KodikWatchProgress e;
            e.animeId = 9301 + i;
            e.title = QStringLiteral("Тайтл %1").arg(i + 1);
            e.iframeUrl = QStringLiteral("https://kodik-player.invalid/seria/1/x/720p");
            e.positionSeconds = 754;
            e.durationSeconds = i % 2 ? 1440 : 0;
            e.episode = i + 1;
            e.translationTitle = QStringLiteral("Студия Равнина");
            e.updatedAt = now - i * 4000;
            entries.push_back(e);
        }
        co_return entries;
    });
    QQuickItem* page = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvVoiceHistoryPage.qml"));
    ASSERT_TRUE(page);
    QQuickItem* grid = test::findItem(page, QStringLiteral("tv_voice_history_grid"));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(spinUntil([&] { return grid->property("count").toInt() == 6; }));
    ASSERT_TRUE(spinUntil([&] { return grid->opacity() == 1.0; }));
    settle();
    const QStringList texts = test::shownTexts(page);
    EXPECT_TRUE(texts.contains(QStringLiteral("1 серия • Студия Равнина • Позиция: 12:34")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("только что")));
    // The remote: the first card holds the focus, along the grid, up and back.
    EXPECT_EQ(focusedName(), QStringLiteral("tvVoiceHistoryCard0"));
    press(Qt::Key_Right);
    EXPECT_EQ(focusedName(), QStringLiteral("tvVoiceHistoryCard1"));
    press(Qt::Key_Up);
    EXPECT_EQ(focusedName(), QStringLiteral("tvVoiceHistoryRefresh"));
    press(Qt::Key_Down);
    EXPECT_EQ(focusedName(), QStringLiteral("tvVoiceHistoryCard1"));
    for (const bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        settle();
        test::saveViewShot(*window, dark ? QStringLiteral("tv-voice-history") : QStringLiteral("tv-voice-history-light"));
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

// Every size of the history page follows the TV interface scale (the
// window against 1920 × 1080): the header's button, the card's badge and
// icons as much as the titles.
TEST_F(TvVoiceViewTest, HistorySizesFollowTheTvScale) {
    TvVoiceHistoryPageState::setEntrySourceForTesting([]() -> Task<std::vector<KodikWatchProgress>> {
        KodikWatchProgress e = historyEntry(9301);
        e.episode = 3;
        co_return std::vector<KodikWatchProgress>{e};
    });
    const struct {
        const char* item;
        const char* property;
        double atReference;
    } measures[] = {
        {"tvVoiceHistoryRefreshLabel", "font", 18},
        {"tvVoiceHistoryRefreshIcon", "size", 22},
        {"tvVoiceHistoryCardBadge", "height", 32},
        {"tvVoiceHistoryCardAgeIcon", "size", 16},
    };
    const struct {
        QSize window;
        double scale;
    } screens[] = {{{1920, 1080}, 1.0}, {{1440, 810}, 0.75}, {{2160, 1215}, 1.125}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.window.width());
        if (root) root->setParentItem(nullptr);
        root = nullptr;
        QQuickItem* page = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvVoiceHistoryPage.qml"), {}, screen.window);
        ASSERT_TRUE(page);
        ASSERT_TRUE(spinUntil([&] { return test::findItem(page, QStringLiteral("tvVoiceHistoryCardBadge")); }));
        for (const auto& measure : measures) {
            QQuickItem* item = test::findItem(page, QString::fromUtf8(measure.item));
            ASSERT_TRUE(item) << measure.item;
            const QVariant value = item->property(measure.property);
            const double shown = value.canConvert<QFont>() && value.typeId() == QMetaType::QFont
                                     ? value.value<QFont>().pixelSize()
                                     : value.toDouble();
            EXPECT_NEAR(shown, measure.atReference * screen.scale, 1.0) << measure.item;
        }
        QQuickItem* grid = test::findItem(page, QStringLiteral("tv_voice_history_grid"));
        ASSERT_TRUE(grid && spinUntil([&] { return grid->opacity() == 1.0; }));
        settle();
        test::saveViewShot(*window, QStringLiteral("tv-voice-history-%1").arg(screen.window.width()));
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::tv

namespace quorvinel::tv {
namespace {

// The starts of the two screens: where the catalogue's first frame puts the
// focus, and the history's first load.
using TvVoiceScreensStart = TvVoiceViewTest;

TEST_F(TvVoiceScreensStart, TheCatalogueFocusesPlayElseBackAndNothingWhileLoading) {
    const struct {
        const char* name;
        bool unavailable;
        const char* focused;
    } rows[] = {
        {"loaded", false, "tvKodikVoicePlay"},
        {"no play button", true, "tvKodikVoiceBack"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        unavailable = row.unavailable;
        QQuickItem* page = showCatalog();
        ASSERT_TRUE(page);
        EXPECT_EQ(focusedName(), QString::fromUtf8(row.focused));
        page->property("catalog").value<TvKodikCatalogScreenState*>()->dispose();
        root->setParentItem(nullptr);
        root = nullptr;
    }

    // A load still running when the step runs: the focus stays where it is.
    unavailable = false;
    held.emplace();
    QQuickItem* page = showCatalog();
    ASSERT_TRUE(page);
    auto* state = page->property("catalog").value<TvKodikCatalogScreenState*>();
    ASSERT_TRUE(state->loading());
    QQuickItem* refresh = test::findItem(page, QStringLiteral("tvKodikVoiceRefresh"));
    ASSERT_TRUE(refresh);
    refresh->forceActiveFocus();
    ASSERT_EQ(focusedName(), QStringLiteral("tvKodikVoiceRefresh"));
    QMetaObject::invokeMethod(page, "focusPrimaryAction");
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoiceRefresh")) << "no move while the load runs";
    held->complete(viewCatalog());
    settle();
    EXPECT_FALSE(state->loading());
    EXPECT_EQ(focusedName(), QStringLiteral("tvKodikVoicePlay"));
    held.reset();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

TEST_F(TvVoiceScreensStart, TheHistoryStartsEmptyAndLoadingAndItsRefreshKeepsTheList) {
    std::optional<Completer<std::vector<KodikWatchProgress>>> reply;
    TvVoiceHistoryPageState::setEntrySourceForTesting([&reply]() -> Task<std::vector<KodikWatchProgress>> {
        reply.emplace();
        co_return co_await reply->task();
    });
    QQuickItem* page = showPage(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvVoiceHistoryPage.qml"));
    ASSERT_TRUE(page);
    auto* state = page->findChild<TvVoiceHistoryPageState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(reply) << "one load at the start";
    EXPECT_TRUE(state->loading());
    EXPECT_EQ(state->count(), 0);

    KodikWatchProgress entry;
    entry.animeId = 9301;
    entry.title = QStringLiteral("Тайтл");
    entry.iframeUrl = QStringLiteral("https://kodik-player.invalid/seria/1/x/720p");
    entry.updatedAt = clock::nowMs() / 1000;
    reply->complete(std::vector<KodikWatchProgress>{entry});
    ASSERT_TRUE(spinUntil([&] { return !state->loading(); }));
    EXPECT_EQ(state->count(), 1);

    reply.reset();
    state->refresh();
    settle();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(state->loading());
    EXPECT_EQ(state->count(), 1) << "the refresh keeps the list";
    reply->complete(std::vector<KodikWatchProgress>{});
    ASSERT_TRUE(spinUntil([&] { return !state->loading(); }));
}

// The two voice-over screens start on a node of their own, a fresh one of
// the same name each time they open.
using TvFocusLabels = TvVoiceViewTest;

TEST_F(TvFocusLabels, TheVoiceOverScreensStartOnTheirOwnNodeEachTimeTheyOpen) {
    TvVoiceHistoryPageState::setEntrySourceForTesting(
        []() -> Task<std::vector<KodikWatchProgress>> { co_return std::vector<KodikWatchProgress>{}; });
    const struct {
        const char* url;
        bool catalog;
        const char* label;
    } rows[] = {
        {"qrc:/Quorvinel/Tv/Voice/TvKodikCatalogScreen.qml", true, "tvKodikVoicePlay"},
        {"qrc:/Quorvinel/Tv/Voice/TvVoiceHistoryPage.qml", false, "tvVoiceHistoryRefresh"},
    };
    for (const auto& row : rows) {
        for (int shown = 1; shown <= 2; ++shown) {
            SCOPED_TRACE(std::string(row.label) + " shown " + std::to_string(shown));
            QVariantMap properties;
            if (row.catalog) properties.insert(QStringLiteral("anime"), QVariant::fromValue(viewTitle()));
            QQuickItem* page = showPage(QString::fromLatin1(row.url), properties);
            ASSERT_TRUE(page);
            EXPECT_EQ(focusedName(), QLatin1String(row.label));
            QQuickItem* named = test::findItem(page, QLatin1String(row.label));
            EXPECT_TRUE(named && named->hasActiveFocus()) << "the name finds the node of the page shown";
            if (row.catalog) page->property("catalog").value<TvKodikCatalogScreenState*>()->dispose();
            root->setParentItem(nullptr);
            root = nullptr;
        }
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::tv
