// The catalog's layout choice, search history, paste, voice search, picked
// ids, extra-category options and the way into the filters, with fake
// services and a fake speech recognizer.

#include "core/prefs/fake_preferences_platform.h"
#include "shell/home/catalog_screen_fakes.h"
#include "shell/home/speech_recognizer.h"
#include "support/fake_clock.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

using test::runTask;
using test::spinUntil;

using namespace test_fakes;

class FakeRecognizer : public SpeechRecognizer {
public:
    bool permission = true;
    bool initializes = true;
    QStringList offered{"en_US", "uk_UA"};
    QString listenedLocale;
    int listenedSeconds = 0;
    int stops = 0;
    ErrorHandler onError;
    StatusHandler onStatus;
    ResultHandler onResult;

    bool hasPermission() override { return permission; }
    bool initialize(ErrorHandler error, StatusHandler status) override {
        onError = std::move(error);
        onStatus = std::move(status);
        return initializes;
    }
    QStringList locales() override { return offered; }
    void listen(const QString& locale, int seconds, ResultHandler result) override {
        listenedLocale = locale;
        listenedSeconds = seconds;
        onResult = std::move(result);
    }
    void stop() override { ++stops; }
};

class CatalogSearchActionsTest : public CatalogScreenTestBase {
protected:
    void SetUp() override {
        CatalogScreenTestBase::SetUp();
        SpeechRecognizer::setInstanceForTesting(recognizer);
    }
    void TearDown() override {
        SpeechRecognizer::setInstanceForTesting(nullptr);
        CatalogScreenTestBase::TearDown();
    }
    void startState() {
        state = std::make_unique<CatalogScreenState>();
        state->start();
        ASSERT_TRUE(spinUntil([&] { return !fakes.pending.empty(); }));
    }
    std::optional<QString> storedLayout() { return prefs()->getString("anime_home_layout_mode_v1"); }
    std::shared_ptr<FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
};

TEST_F(CatalogSearchActionsTest, HistoryKeepsThreeNewestFirstWithoutCaseDuplicates) {
    ASSERT_TRUE(runTask(prefs()->setStringList("anime_search_history_v1", {"лес", "Море", "горы"})));
    startState();
    struct Step {
        const char* query;
        QStringList history;
    };
    for (const Step& step : {Step{"море ", {"море", "лес", "горы"}}, Step{"м", {"море", "лес", "горы"}},
                             Step{" ab", {"ab", "море", "лес"}}}) {
        SCOPED_TRACE(step.query);
        runTask(state->rememberSearchQuery(QString::fromUtf8(step.query)));
        EXPECT_EQ(prefs()->getStringList("anime_search_history_v1"), step.history);
        EXPECT_EQ(state->searchHistory(), step.history);
    }
    // The current search: a two-letter query counts, one letter does not.
    state->setSearchText(QStringLiteral("х"));
    state->rememberCurrentSearch();
    state->setSearchText(QStringLiteral(" ёж "));
    state->rememberCurrentSearch();
    ASSERT_TRUE(spinUntil([&] { return state->searchHistory().value(0) == QStringLiteral("ёж"); }));
    EXPECT_EQ(state->searchHistory(), (QStringList{"ёж", "ab", "море"}));
    runTask(state->forgetSearchQuery(QStringLiteral("AB")));
    EXPECT_EQ(state->searchHistory(), (QStringList{"ёж", "море"}));
}

TEST_F(CatalogSearchActionsTest, LayoutChoiceStoresOnlyTheSixWordsAndOnlyChanges) {
    startState();
    ASSERT_EQ(state->layoutMode(), "grid2");
    int changes = 0;
    QObject::connect(state.get(), &CatalogScreenState::changed, [&] { ++changes; });
    state->selectLayoutMode(QStringLiteral("grid2"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(storedLayout(), std::nullopt) << "the layout already shown stores nothing";

    state->selectLayoutMode(QStringLiteral("list"));
    EXPECT_EQ(state->layoutMode(), "list");
    EXPECT_EQ(AppSettings::instance().homeLayoutMode(), "list");
    ASSERT_TRUE(spinUntil([&] { return storedLayout() == QStringLiteral("list"); }));

    struct Word {
        const char* word;
        const char* setting;
    };
    for (const Word& w : {Word{" GRID4", "grid4"}, Word{"grid5", "grid4"}, Word{"", "grid4"},
                          Word{"Description ", "description"}}) {
        SCOPED_TRACE(w.word);
        AppSettings::instance().setHomeLayoutMode(QString::fromLatin1(w.word));
        EXPECT_EQ(AppSettings::instance().homeLayoutMode(), w.setting);
        ASSERT_TRUE(spinUntil([&] { return storedLayout() == QString::fromLatin1(w.setting); }));
    }
}

TEST_F(CatalogSearchActionsTest, AFailedLayoutWriteKeepsTheChoiceAndIsTold) {
    startState();
    auto platform = std::make_shared<test::FakePreferencesPlatform>();
    platform->replies = {test::FakePreferencesPlatform::Reply::fail};
    PreferencesStore::resetInstanceForTesting([platform] { return platform; });
    QStringList failed;
    QObject listening;  // the settings outlive the test
    QObject::connect(&AppSettings::instance(), &AppSettings::storeFailed, &listening,
                     [&](const QString& key) { failed << key; });
    state->selectLayoutMode(QStringLiteral("grid3"));
    ASSERT_TRUE(spinUntil([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed, QStringList{"anime_home_layout_mode_v1"});
    EXPECT_EQ(state->layoutMode(), "grid3") << "the shown value stays";
    EXPECT_EQ(AppSettings::instance().homeLayoutMode(), "grid3");
}

TEST_F(CatalogSearchActionsTest, PasteReplacesTheSelectionInEitherOrder) {
    startState();
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    QList<std::pair<QString, int>> replaced;
    QObject::connect(state.get(), &CatalogScreenState::searchFieldReplaced,
                     [&](const QString& text, int caret) { replaced.append({text, caret}); });
    struct Case {
        int start, end;
        const char* text;
        int caret;
    };
    for (const Case& c : {Case{4, 1, "aXYef", 3}, Case{1, 4, "aXYef", 3}, Case{-1, -1, "abcdefXY", 8},
                          Case{2, 99, "abXY", 4}, Case{3, 3, "abcXYdef", 5}}) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        state->pasteIntoSearch(QStringLiteral("abcdef"), c.start, c.end);
        ASSERT_FALSE(replaced.isEmpty());
        const auto last = replaced.takeLast();
        EXPECT_EQ(last.first, QString::fromLatin1(c.text));
        EXPECT_EQ(last.second, c.caret);
        EXPECT_EQ(state->searchText(), QString::fromLatin1(c.text));
        EXPECT_EQ(state->lastSearchedQuery(), std::nullopt);
    }
    QGuiApplication::clipboard()->clear();
    state->pasteIntoSearch(QStringLiteral("abc"), 0, 1);
    EXPECT_TRUE(replaced.isEmpty()) << "an empty clipboard changes nothing";

    state->submitSearch(QStringLiteral("  naruto "));
    EXPECT_EQ(state->lastSearchedQuery(), QStringLiteral("naruto"));
    ASSERT_TRUE(spinUntil([&] { return !fakes.groupedAsked.isEmpty(); })) << "the search reloads";
}

TEST_F(CatalogSearchActionsTest, VoiceSearchListensInThePreferredLocaleAndStops) {
    startState();
    runTask(state->toggleVoiceSearch());
    EXPECT_TRUE(state->listening());
    EXPECT_EQ(state->speechLocale(), QStringLiteral("uk_UA"));
    EXPECT_EQ(recognizer->listenedLocale, "uk_UA");
    EXPECT_EQ(recognizer->listenedSeconds, 4);

    recognizer->onResult(QStringLiteral("   "), false);
    EXPECT_EQ(state->searchText(), QString()) << "blank words change nothing";
    QList<int> carets;
    QObject::connect(state.get(), &CatalogScreenState::searchFieldReplaced,
                     [&](const QString&, int caret) { carets << caret; });
    recognizer->onResult(QStringLiteral(" ван пис "), false);
    EXPECT_EQ(state->searchText(), QStringLiteral("ван пис"));
    EXPECT_EQ(carets.value(carets.size() - 1), 7) << "caret at the end";
    EXPECT_TRUE(state->listening());
    recognizer->onResult(QStringLiteral("ван пис 2"), true);
    EXPECT_FALSE(state->listening()) << "the final result ends listening";

    runTask(state->toggleVoiceSearch());
    ASSERT_TRUE(state->listening());
    recognizer->onStatus(QStringLiteral("notListening"));
    EXPECT_FALSE(state->listening());
    runTask(state->toggleVoiceSearch());
    recognizer->onError(QStringLiteral("network"));
    EXPECT_FALSE(state->listening());

    runTask(state->toggleVoiceSearch());
    runTask(state->toggleVoiceSearch());
    EXPECT_FALSE(state->listening());
    EXPECT_GE(recognizer->stops, 1);
    state->clearSearch();
    EXPECT_FALSE(state->listening());
    EXPECT_EQ(state->searchText(), QString());
}

TEST_F(CatalogSearchActionsTest, VoiceSearchNeedsThePermissionAndARecognizer) {
    startState();
    recognizer->permission = false;
    int asked = 0;
    QObject::connect(state.get(), &CatalogScreenState::microphoneAccessRequested, [&] { ++asked; });
    launch([this]() -> Task<void> { co_await state->toggleVoiceSearch(); });
    ASSERT_TRUE(spinUntil([&] { return asked == 1; }));
    state->answerMicrophoneAccess(false);
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(state->listening()) << "refused";

    launch([this]() -> Task<void> { co_await state->toggleVoiceSearch(); });
    ASSERT_TRUE(spinUntil([&] { return asked == 2; }));
    state->answerMicrophoneAccess(true);
    ASSERT_TRUE(spinUntil([&] { return state->listening(); }));
    runTask(state->toggleVoiceSearch());

    // The desktop's own recognizer cannot start: listening stays off.
    SpeechRecognizer::setInstanceForTesting(nullptr);
    EXPECT_FALSE(runTask(state->prepareVoiceSearch()));
    runTask(state->toggleVoiceSearch());
    EXPECT_FALSE(state->listening());
}

TEST_F(CatalogSearchActionsTest, PickedIdsFiltersAndExtraCategoryOptions) {
    startState();
    state->takePickedCategoryIds(QStringLiteral("excluded"), {277, 17, 9, 10, 6, 5, 200});
    EXPECT_EQ(state->liveFilter().excludedCategoryIds, (CatalogIdSet{17, 9, 10, 6, 5})) << "no 277, at most 5";
    state->takePickedCategoryIds(QStringLiteral("genres"), {QStringLiteral("abc"), 30});
    EXPECT_EQ(state->liveFilter().genreIds, CatalogIdSet{30});
    state->takePickedCategoryIds(QStringLiteral("bogus"), {1});
    EXPECT_EQ(state->liveFilter().themeIds, CatalogIdSet{});

    QList<QVariantMap> pickers;
    QObject::connect(state.get(), &CatalogScreenState::categoryPickerRequested,
                     [&](const QVariantMap& picker) { pickers << picker; });
    state->pickCategoryIds(QStringLiteral("genres"));
    ASSERT_EQ(pickers.size(), 1);
    EXPECT_EQ(pickers[0].value("limitText").toString(), QStringLiteral("Можно выбрать максимум 5 жанров."));
    EXPECT_EQ(pickers[0].value("selected").toList(), QVariantList{30});
    EXPECT_EQ(pickers[0].value("maxSelected").toInt(), 5);
    state->pickCategoryIds(QStringLiteral("excluded"));
    ASSERT_EQ(pickers.size(), 2);
    EXPECT_EQ(pickers[1].value("options").toList().size(), 7);
    EXPECT_EQ(pickers[1].value("title").toString(), QStringLiteral("Категории (исключить)"));

    QList<double> sheet;
    QObject::connect(state.get(), &CatalogScreenState::filterSheetRequested, [&](double h) { sheet << h; });
    state->openFilters();
    ASSERT_EQ(sheet.size(), 1) << "no desktop view: the sheet";
    EXPECT_DOUBLE_EQ(sheet.front(), 280);

    const QList<ExtraCategoryOption> fallback = runTask(state->loadExtraCategoryOptions());
    EXPECT_EQ(fallback.size(), 6) << "a failed load gives the built-in list";
    fakes.siteCategories = QList<SiteCategory>{{30, 4, 2, "Драма"}, {84, 4, 1, "Анонсы"}};
    const QList<ExtraCategoryOption> loaded = runTask(state->loadExtraCategoryOptions());
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.front().id, 30);
    fakes.siteCategories = QList<SiteCategory>{{84, 4, 1, "Анонсы"}};
    EXPECT_EQ(runTask(state->loadExtraCategoryOptions()).size(), 6) << "nothing left: the built-in list";
}

TEST_F(CatalogSearchActionsTest, HomeSettingsTakeTheSearchFocusAndNameTheOfferedCategories) {
    fakes.names = {{30, QStringLiteral("Старое имя")}, {6, QStringLiteral("Онгоинги")}};
    startState();
    ASSERT_TRUE(spinUntil([&] { return state->categoryNames().value(30) == QStringLiteral("Старое имя"); }));
    fakes.siteCategories = QList<SiteCategory>{{30, 4, 2, "Драма"}, {31, 4, 1, " Комедия "}};
    state->setSearchFocused(true);
    ASSERT_TRUE(state->searchOverlayActive());
    int dismissed = 0;
    QObject::connect(state.get(), &CatalogScreenState::searchFocusDismissed, [&] { ++dismissed; });
    QList<QVariantList> offered;
    QObject::connect(state.get(), &CatalogScreenState::homeSettingsRequested,
                     [&](const QStringList&, const QString&, const QVariantList& categories) { offered << categories; });
    state->openHomeSettings();
    EXPECT_EQ(dismissed, 1) << "the search field lets go first";
    EXPECT_FALSE(state->searchOverlayActive());
    ASSERT_TRUE(spinUntil([&] { return offered.size() == 1; }));
    EXPECT_EQ(offered[0].size(), 2);
    const QHash<qint64, QString> names = state->categoryNames();
    EXPECT_EQ(names.value(30), QStringLiteral("Драма")) << "an offered name replaces the one known";
    EXPECT_EQ(names.value(31), QStringLiteral("Комедия"));
    EXPECT_EQ(names.value(6), QStringLiteral("Онгоинги")) << "the others stay";
}

class HomeSearchTest : public CatalogSearchActionsTest {};

TEST_F(HomeSearchTest, EachChangeRestartsTheWaitAndSubmitSearchesOnce) {
    test::FakeClock clock;
    startState();
    const qsizetype before = fakes.groupedAsked.size();
    for (const char* text : {"a", "ab", "abc"}) {
        state->onSearchTextChanged(QString::fromLatin1(text));
        clock.advance(std::chrono::milliseconds(600));
    }
    EXPECT_EQ(fakes.groupedAsked.size(), before) << "no search while typing";
    clock.advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(spinUntil([&] { return fakes.groupedAsked.size() == before + 1; }));
    EXPECT_EQ(state->searchText(), QStringLiteral("abc"));
    EXPECT_FALSE(state->isSearchDebouncePending());

    // Submitting during the wait searches at once, and only once.
    state->onSearchTextChanged(QStringLiteral("abcd"));
    state->submitSearch(QStringLiteral("abcd"));
    EXPECT_FALSE(state->isSearchDebouncePending());
    ASSERT_TRUE(spinUntil([&] { return fakes.groupedAsked.size() == before + 2; }));
    clock.advance(std::chrono::seconds(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes.groupedAsked.size(), before + 2);

    // "Очистить" drops the pending wait too.
    state->onSearchTextChanged(QStringLiteral("xyz"));
    state->clearSearch();
    EXPECT_FALSE(state->isSearchDebouncePending());
    EXPECT_EQ(state->searchText(), QString());
    state.reset();
}

TEST_F(HomeSearchTest, PastedTextIsOneLineAndCapped) {
    startState();
    QGuiApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\nthree"));
    state->pasteIntoSearch(QStringLiteral("ab"), 1, 1);
    EXPECT_EQ(state->searchText(), QStringLiteral("aone two threeb"));
    QGuiApplication::clipboard()->setText(QString(500, u'x'));
    int caret = -1;
    QObject::connect(state.get(), &CatalogScreenState::searchFieldReplaced, [&](const QString&, int at) { caret = at; });
    state->pasteIntoSearch(QStringLiteral("ab"), 2, 2);
    EXPECT_EQ(state->searchText().size(), CatalogScreenState::kSearchTextLimit);
    EXPECT_EQ(caret, CatalogScreenState::kSearchTextLimit);
    QGuiApplication::clipboard()->clear();
}

}  // namespace
}  // namespace quorvinel::home
