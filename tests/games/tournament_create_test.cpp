// Creating a tournament: the years parser, the filter signature and stale
// selections, the form's choices and submit checks, both request maps, the
// character picker over a scripted loader, and the card's source anime.

#include "fake_tournament_api.h"

#include "games/tournaments/screen/tournament_character_picker.h"
#include "games/tournaments/screen/tournament_character_views.h"
#include "games/tournaments/screen/tournament_create_form.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/apiclient/api_client.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <limits>

#include <QCoreApplication>
#include <QSignalSpy>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

void createSpin() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

TournamentCandidate candidate(const QString& key, const QString& title = QString()) {
    TournamentCandidate c;
    c.entityKey = key;
    c.title = title.isEmpty() ? QStringLiteral("Имя ") + key : title;
    return c;
}

TournamentCandidatesPage pageOf(int from, int count, qint64 total, qint64 nextOffset = 0) {
    TournamentCandidatesPage p;
    for (int i = from; i < from + count; ++i) p.candidates << candidate(QStringLiteral("person:%1").arg(i));
    p.total = total;
    p.nextOffset = nextOffset;
    p.hasMore = false;
    return p;
}

// --- years, signature ---

TEST(ParseTournamentYears, ReadsDistinctSortedYearsOrFailsWithTheFormatText) {
    const struct {
        const char* text;
        QList<qint64> years;
    } good[] = {{"2025, 2026", {2025, 2026}}, {"2026; 2025 2025", {2025, 2026}}, {"2026;2025 2026", {2025, 2026}},
                {"   \t ", {}}, {"", {}}, {"1900,,2100", {1900, 2100}}};
    for (const auto& c : good) EXPECT_EQ(parseTournamentYears(QString::fromUtf8(c.text)), c.years) << c.text;
    for (const char* bad : {"1899", "2101", "2025, abc", "20.25"}) {
        try {
            parseTournamentYears(QString::fromUtf8(bad));
            ADD_FAILURE() << bad;
        } catch (const FormatException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Укажите годы через запятую, например: 2025, 2026.")) << bad;
        }
    }
}

TEST(TournamentCreateForm, SignatureHasTenPartsAndLabelsOnlyForCustom) {
    EXPECT_EQ(TournamentCreateForm::candidateFilterSignature(QStringLiteral(" 4, 6 "), QStringLiteral("9"),
                                                             QStringLiteral(" Сёнен "), QStringLiteral(" BEST "),
                                                             QStringLiteral("A"), QStringLiteral("A"),
                                                             QStringLiteral("B"), QStringLiteral("C"), 7,
                                                             QStringLiteral("2025,2026")),
              QStringLiteral("best|0|||||2025,2026|4, 6|9|сёнен"));
    EXPECT_EQ(TournamentCreateForm::candidateFilterSignature({}, {}, {}, QStringLiteral("custom"), QStringLiteral(" Ru "),
                                                             QStringLiteral("Ru"), QStringLiteral("Uk"),
                                                             QStringLiteral("EN"), 3, {}),
              QStringLiteral("custom|3|ru|ru|uk|en||||"));
}

TEST(TournamentCharacterPicker, SplitsAListOfNamesFromAPlainSearch) {
    const struct {
        const char* text;
        const char* search;
        const char* names;
    } cases[] = {{" Наруто ", "Наруто", ""}, {"Наруто | Боруто", "", "Наруто | Боруто"}, {"Аска;Рэй", "", "Аска;Рэй"},
                 {"Аска\nРэй", "", "Аска\nРэй"}, {"Аска, Рэй", "Аска, Рэй", ""}, {"   ", "", ""}};
    for (const auto& c : cases) {
        const TournamentPickerQuery q = TournamentCharacterPicker::_splitQuery(QString::fromUtf8(c.text));
        EXPECT_EQ(q.search, QString::fromUtf8(c.search)) << c.text;
        EXPECT_EQ(q.names, QString::fromUtf8(c.names)) << c.text;
    }
}

// --- request maps ---

TEST(TournamentCreateRequest, MapsKeepTheirKeysAndConditions) {
    const TournamentRequestUser user{4, QStringLiteral("h4")};
    TournamentCreateRequest anime;
    anime.entityType = QStringLiteral(" Anime ");
    anime.title = QStringLiteral(" Лучшее ");
    anime.mode = QStringLiteral("best");
    anime.modeLabelRu = QStringLiteral("Не уйдёт");
    anime.year = 2026;
    anime.yearFrom = 2020;
    anime.candidateLimit = -5;
    anime.roundsTotal = 0;
    anime.roundDurationDays = 5.0;
    anime.seedStrategy = QStringLiteral("rating");
    EXPECT_EQ(tournament_requests::createTournament(user, anime).dump(),
              R"({"method":"createAnimeTournament","user_id":"4","user_hash":"h4","title":"Лучшее","entity_type":"anime",)"
              R"("mode":"best","year_from":"2026","year_to":"2026","candidate_limit":"-5","round_duration_days":"5.0",)"
              R"("seed_strategy":"rating"})");

    TournamentCreateRequest person = anime;
    person.entityType = QStringLiteral("person");
    person.description = QStringLiteral(" О героях ");
    person.mode = QStringLiteral("custom");
    person.voteFormatId = 2;
    person.modeLabel = person.modeLabelRu = QStringLiteral(" Самые красивые ");
    person.modeLabelUk = QStringLiteral("Найкрасивіші");
    person.modeLabelEn = QStringLiteral("");
    person.yearsKey = QStringLiteral("2025,2026");
    person.year = 0;
    person.yearFrom = 2025;
    person.yearTo = 2026;
    person.categoryIds = QStringLiteral(" 4, 6 ");
    person.excludeCategoryIds = QStringLiteral("9");
    person.genreFilter = QStringLiteral("isekai");
    person.roundsTotal = 3;
    person.roundDurationDays = 1.0;
    person.selectedEntityKeys = {QStringLiteral(" person:1 "), QStringLiteral(""), QStringLiteral("person:2"),
                                 QStringLiteral("person:1")};
    EXPECT_EQ(tournament_requests::createTournament(user, person).dump(),
              R"({"method":"createAnimeTournament","user_id":"4","user_hash":"h4","title":"Лучшее",)"
              R"("description":"О героях","entity_type":"person","mode":"custom","vote_format_id":"2",)"
              R"("mode_label":"Самые красивые","mode_label_ru":"Самые красивые","mode_label_uk":"Найкрасивіші",)"
              R"("years":"2025,2026","year_from":"2025","year_to":"2026","category_ids":"4, 6",)"
              R"("exclude_category_ids":"9","genre_filter":"isekai","candidate_limit":"2","rounds_total":"3",)"
              R"("round_duration_days":"1.0","seed_strategy":"rating","selected_entity_keys":["person:1","person:2"]})");

    person.entityType = QStringLiteral("Directors");
    EXPECT_THROW(tournament_requests::createTournament(user, person), PreconditionError);
}

TEST(TournamentCreateRequest, CandidatesMapClampsPagingAndSendsNamesApart) {
    const TournamentRequestUser user{4, QStringLiteral("h4")};
    TournamentCandidatesQuery q;
    q.offset = -3;
    q.pageSize = 500;
    q.search = QStringLiteral(" Аска ");
    EXPECT_EQ(tournament_requests::fetchTournamentCandidates(user, q).dump(),
              R"({"method":"getAnimeTournamentCandidates","user_id":"4","user_hash":"h4","entity_type":"person",)"
              R"("mode":"best","offset":"0","page_size":"200","search":"Аска"})");
    q = {};
    q.mode = QStringLiteral("custom");
    q.modeLabelRu = QStringLiteral("Ру");
    q.modeLabelEn = QStringLiteral("En");
    q.yearsKey = QStringLiteral("2025");
    q.yearFrom = q.yearTo = 2025;
    q.offset = 120;
    q.pageSize = 1;
    q.characterNames = QStringLiteral("Аска|Рэй");
    q.characterNamesAllYears = true;
    EXPECT_EQ(tournament_requests::fetchTournamentCandidates(user, q).dump(),
              R"({"method":"getAnimeTournamentCandidates","user_id":"4","user_hash":"h4","entity_type":"person",)"
              R"("mode":"custom","mode_label":"Ру","mode_label_ru":"Ру","mode_label_en":"En","years":"2025",)"
              R"("year_from":"2025","year_to":"2025","offset":"120","page_size":"2","character_names":"Аска|Рэй",)"
              R"("character_names_all_years":"1"})");
}

TEST(TournamentCreateRequest, CreationIsAWriteNeverResent) {
    EXPECT_FALSE(isSafeToRepeatApiMethod(QStringLiteral("createAnimeTournament")));
    EXPECT_FALSE(isOfflineCacheableMethod(QStringLiteral("createAnimeTournament")));
}

// --- the form over the screen ---

class TournamentCreateFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        UserAccount a;
        a.id = 4;
        a.name = QStringLiteral("admin");
        a.userHash = QStringLiteral("hash-4");
        a.groupId = 1;
        ASSERT_TRUE(test::runTask(UserSession::instance().save(a)));
        createSpin();
        screen = std::make_unique<TournamentsScreenState>();
        form = screen->_openCreateForm();
        ASSERT_NE(form, nullptr);
        year = clock::localNow().date().year();
    }
    void TearDown() override {
        screen.reset();
        createSpin();
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    void choosePeople(int n) {
        QList<TournamentCandidate> people;
        for (int i = 1; i <= n; ++i) people << candidate(QStringLiteral("person:%1").arg(i));
        form->applyCharacterSelection(people, form->currentSignature());
    }
    QString submitFails() {
        const QString before = screen->lastMessage();
        (void)form->submit();
        EXPECT_EQ(api->creations.calls, 0);
        return screen->lastMessage() == before ? QString() : screen->lastMessage();
    }

    test::TempAppData appData;
    test::FakeClock clock;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
    std::unique_ptr<TournamentsScreenState> screen;
    TournamentCreateForm* form = nullptr;
    int year = 0;
};

TEST_F(TournamentCreateFormTest, OpensWithTheDefaultsOfTheLocalYear) {
    EXPECT_EQ(form->title(), TournamentCreateForm::defaultAnimeTitle(year));
    EXPECT_EQ(form->years(), QString::number(year));
    EXPECT_EQ(form->candidateLimit(), QStringLiteral("128"));
    EXPECT_EQ(form->participantType(), QStringLiteral("anime"));
    EXPECT_EQ(form->voteMode(), QStringLiteral("best"));
    EXPECT_EQ(form->roundDuration(), 1.0);
    EXPECT_EQ(form->seedStrategy(), QStringLiteral("rating"));
    EXPECT_EQ(form->account().id, 4);
}

TEST(TournamentCreateFormGuest, AGuestGetsTheSignInNotice) {
    test::TempAppData appData;
    test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
    TournamentsScreenState screen;
    QSignalSpy requested(&screen, &TournamentsScreenState::createSheetRequested);
    EXPECT_EQ(screen._openCreateForm(), nullptr);
    EXPECT_EQ(screen.lastMessage(), QStringLiteral("Войдите как администратор."));
    EXPECT_EQ(requested.count(), 0);
    resetServicesForTesting();
}

TEST_F(TournamentCreateFormTest, TheDefaultTitleFollowsTheTypeOnlyWhileUntouched) {
    form->setParticipantType(QStringLiteral("person"));
    EXPECT_EQ(form->title(), TournamentCreateForm::defaultPersonTitle(year));
    form->setParticipantType(QStringLiteral("anime"));
    EXPECT_EQ(form->title(), TournamentCreateForm::defaultAnimeTitle(year));
    form->setTitle(QStringLiteral("Мой турнир"));
    form->setParticipantType(QStringLiteral("person"));
    EXPECT_EQ(form->title(), QStringLiteral("Мой турнир"));
}

TEST_F(TournamentCreateFormTest, LeavingPersonInCustomResetsModeFormatAndLabels) {
    form->setParticipantType(QStringLiteral("person"));
    form->setVoteMode(QStringLiteral("custom"));
    TournamentVoteFormat saved;
    saved.id = 2;
    saved.entityType = QStringLiteral("person");
    saved.labelRu = QStringLiteral("Самые красивые");
    saved.labelEn = QStringLiteral("Most beautiful");
    form->chooseSavedFormat(saved);
    EXPECT_EQ(form->savedFormatId(), 2);
    EXPECT_EQ(form->labelUk(), QStringLiteral("Самые красивые"));  // falls back to the Russian one
    EXPECT_EQ(form->labelEn(), QStringLiteral("Most beautiful"));
    form->setParticipantType(QStringLiteral("anime"));
    EXPECT_EQ(form->voteMode(), QStringLiteral("best"));
    EXPECT_EQ(form->savedFormatId(), 0);
    EXPECT_TRUE(form->labelRu().isEmpty() && form->labelUk().isEmpty() && form->labelEn().isEmpty());
}

TEST_F(TournamentCreateFormTest, OnlySignatureFieldsMakeASelectionStale) {
    form->setParticipantType(QStringLiteral("person"));
    form->setYears(QStringLiteral("2025, 2026"));
    choosePeople(3);
    EXPECT_FALSE(form->stale());
    form->setTitle(QStringLiteral("Другое"));
    form->setCandidateLimit(QStringLiteral("12"));
    form->setRounds(QStringLiteral("2"));
    form->setRoundDuration(5);
    form->setSeedStrategy(QStringLiteral("random"));
    form->setYears(QStringLiteral("2026; 2025"));
    EXPECT_FALSE(form->stale());
    form->setCategories(QStringLiteral("4"));
    EXPECT_TRUE(form->stale());
    EXPECT_EQ(form->note(), QStringLiteral("Фильтры изменились — обновите ручной состав перед созданием турнира."));
    form->setCategories(QString());
    EXPECT_FALSE(form->stale());

    // A saved format's labels, then an edit: the id goes, the selection
    // made with the format is stale.
    form->setVoteMode(QStringLiteral("custom"));
    TournamentVoteFormat saved;
    saved.id = 5;
    saved.entityType = QStringLiteral("person");
    saved.label = QStringLiteral("Лучшая вайфу");
    form->chooseSavedFormat(saved);
    choosePeople(2);
    form->customLabelEdited();
    EXPECT_EQ(form->savedFormatId(), 0);
    EXPECT_TRUE(form->stale());
}

TEST_F(TournamentCreateFormTest, SubmitChecksRunInOrder) {
    form->setTitle(QStringLiteral("  "));
    form->setYears(QStringLiteral("abc"));
    EXPECT_EQ(submitFails(), QStringLiteral("Название турнира обязательно."));
    form->setTitle(QStringLiteral("Турнир"));
    form->setParticipantType(QStringLiteral("person"));
    form->setVoteMode(QStringLiteral("custom"));
    form->setLabelRu(QStringLiteral("Ру"));
    EXPECT_EQ(submitFails(), QStringLiteral("Введите названия своего формата на трёх языках."));
    form->setLabelUk(QStringLiteral("Ук"));
    form->setLabelEn(QStringLiteral("En"));
    EXPECT_EQ(submitFails(), QStringLiteral("Укажите годы через запятую, например: 2025, 2026."));
    form->setYears(QStringLiteral("2025, 2026"));
    form->setParticipantType(QStringLiteral("anime"));
    EXPECT_EQ(submitFails(), QStringLiteral("Для турнира аниме укажите один год."));
    form->setParticipantType(QStringLiteral("person"));
    choosePeople(1);
    EXPECT_EQ(submitFails(), QStringLiteral("Выберите минимум двух персонажей."));
    choosePeople(2);
    form->setGenre(QStringLiteral("isekai"));
    EXPECT_EQ(submitFails(), QStringLiteral("Фильтры изменились. Обновите ручной выбор персонажей."));
}

TEST_F(TournamentCreateFormTest, ASuccessShowsTheTournamentOnceAndClosesTheSheet) {
    form->setParticipantType(QStringLiteral("person"));
    form->setYears(QStringLiteral("2026; 2025 2025"));
    form->setCandidateLimit(QStringLiteral("abc"));
    choosePeople(3);
    QSignalSpy closed(form, &TournamentCreateForm::closeRequested);
    (void)form->submit();
    EXPECT_TRUE(form->submitting());
    (void)form->submit();  // a second press while in flight
    ASSERT_EQ(api->creations.calls, 1);
    const TournamentCreateRequest& sent = api->createRequests[0];
    EXPECT_EQ(sent.yearsKey, QStringLiteral("2025,2026"));
    EXPECT_EQ(sent.yearFrom, 2025);
    EXPECT_EQ(sent.yearTo, 2026);
    EXPECT_EQ(sent.year, 0);
    EXPECT_EQ(sent.candidateLimit, 128);
    EXPECT_EQ(sent.selectedEntityKeys.size(), 3);
    EXPECT_EQ(sent.userId, 4);

    TournamentDetails created;
    created.tournament.id = 9010;
    created.tournament.currentRound = 1;
    created.tournament.status = QStringLiteral("active");
    created.serverTime = 5000;
    const int listsBefore = api->lists.calls;
    api->creations.answer(created);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(screen->selectedTournamentId(), 9010);
    EXPECT_EQ(screen->selectedRound(), 1);
    EXPECT_EQ(screen->pairIndex(), 0);
    EXPECT_EQ(screen->statusFilter(), QStringLiteral("active"));
    EXPECT_EQ(screen->serverTimeAnchor(), 5000);
    EXPECT_EQ(api->lists.calls, listsBefore + 1);
    EXPECT_EQ(screen->lastMessage(), QStringLiteral("Турнир создан. Первый раунд уже открыт."));
}

TEST_F(TournamentCreateFormTest, AFailureKeepsTheFormAndADismissedSheetDropsTheReply) {
    (void)form->submit();
    api->creations.fail(QStringLiteral("Нет прав"));
    EXPECT_EQ(screen->lastMessage(), QStringLiteral("Нет прав"));
    EXPECT_FALSE(form->submitting());
    EXPECT_EQ(form->title(), TournamentCreateForm::defaultAnimeTitle(year));

    (void)form->submit();
    form->sheetClosed();
    TournamentDetails created;
    created.tournament.id = 9010;
    api->creations.answer(created);
    EXPECT_FALSE(screen->selectedTournamentId().has_value());
    EXPECT_EQ(screen->lastMessage(), QStringLiteral("Нет прав"));
}

TEST_F(TournamentCreateFormTest, PickingPreselectsOnlyUnderTheSameFiltersAndStoresTheResult) {
    form->setParticipantType(QStringLiteral("person"));
    choosePeople(2);
    QList<TournamentCharacterPicker*> opened;
    QObject::connect(form, &TournamentCreateForm::pickerOpened, [&](TournamentCharacterPicker* p) { opened << p; });
    (void)form->pickCharacters();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->selectedCount(), 2);
    ASSERT_EQ(api->candidatePages.calls, 1);
    EXPECT_EQ(api->candidateQueries[0].yearsKey, QString::number(year));
    EXPECT_EQ(api->candidateQueries[0].pageSize, 120);
    opened[0]->dismiss();
    createSpin();
    EXPECT_EQ(form->selectedCount(), 2);

    form->setExcludedCategories(QStringLiteral("9"));
    (void)form->pickCharacters();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1]->selectedCount(), 0);
    api->candidatePages.take();  // the first picker's page, dropped
    api->candidatePages.answer(pageOf(1, 3, 3));
    opened[1]->_toggle(QStringLiteral("person:1"));
    opened[1]->_toggle(QStringLiteral("PERSON:3"));
    opened[1]->_apply();
    createSpin();
    EXPECT_EQ(form->selectedCount(), 2);
    EXPECT_FALSE(form->stale());
    EXPECT_EQ(form->selectedCharacters()[1].entityKey, QStringLiteral("person:3"));
}

// --- the picker ---

class TournamentCharacterPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        picker = std::make_unique<TournamentCharacterPicker>(
            [this](qint64 offset, qint64 size, QString search, QString names, bool all) {
                return pages.next({offset, size, search, names, all});
            },
            QList<TournamentCandidate>{});
        picker->start();
    }
    test::FakeClock clock;
    test::PendingCalls<TournamentCandidatesPage> pages;
    std::unique_ptr<TournamentCharacterPicker> picker;
};

TEST_F(TournamentCharacterPickerTest, TypingLoadsOnce350msAfterTheLastChangeAndDropsStalePages) {
    ASSERT_EQ(pages.calls, 1);
    picker->setSearchText(QStringLiteral("А"));
    clock.advance(200ms);
    picker->setSearchText(QStringLiteral("Ас"));
    clock.advance(349ms);
    EXPECT_EQ(pages.calls, 1);
    EXPECT_TRUE(picker->queryPending());
    clock.advance(1ms);
    ASSERT_EQ(pages.calls, 2);
    EXPECT_EQ(pages.args[1], (QVariantList{0, 120, QStringLiteral("Ас"), QString(), false}));
    pages.answer(pageOf(1, 50, 50));  // the first page of the empty search: stale
    EXPECT_FALSE(picker->loaded());
    pages.answer(pageOf(1, 2, 2));
    EXPECT_TRUE(picker->_resultsCurrent());
    EXPECT_EQ(picker->visibleCandidates().size(), 2);

    // Changed again: selected ones stay, but apply waits for the new page.
    picker->_toggle(QStringLiteral("person:1"));
    picker->_toggle(QStringLiteral("person:2"));
    EXPECT_TRUE(picker->canApply());
    picker->setSearchText(QStringLiteral("Аска"));
    EXPECT_FALSE(picker->canApply());
    EXPECT_EQ(picker->statusText(), QStringLiteral("Дождитесь актуальных результатов поиска"));
    clock.advance(350ms);
    pages.answer(pageOf(7, 1, 1));
    EXPECT_TRUE(picker->canApply());
    EXPECT_EQ(picker->statusText(), QStringLiteral("Состав можно изменить до создания турнира"));
}

TEST_F(TournamentCharacterPickerTest, ScrollingLoadsOneNextPageAheadAndAFailureOffersARetry) {
    pages.answer(pageOf(0, 120, 140, 120));
    ASSERT_TRUE(picker->hasMore());
    picker->_onScroll(900);
    EXPECT_EQ(pages.calls, 1);
    picker->_onScroll(519);
    picker->_onScroll(100);
    ASSERT_EQ(pages.calls, 2);
    EXPECT_EQ(pages.args[1][0], 120);
    pages.fail(QStringLiteral("сеть"));
    EXPECT_EQ(picker->body(), QStringLiteral("grid"));
    EXPECT_EQ(picker->visibleCandidates().size(), 120);
    EXPECT_EQ(picker->loadMoreText(), QStringLiteral("Повторить загрузку"));
    picker->loadMore();
    ASSERT_EQ(pages.calls, 3);
    EXPECT_EQ(pages.args[2][0], 120);
    // No next_offset in the reply: on from offset plus what came.
    TournamentCandidatesPage rest = pageOf(120, 20, 140, 0);
    rest.nextOffset = 0;
    pages.answer(rest);
    EXPECT_EQ(picker->nextOffset(), 140);
    EXPECT_FALSE(picker->hasMore());
    EXPECT_EQ(picker->loadedText(), QStringLiteral("Загружено 140 из 140"));

    picker->setOnlySelected(true);
    EXPECT_FALSE(picker->showsLoadMore());
}

TEST_F(TournamentCharacterPickerTest, TheLimitStopsTogglesWithANoticeAndSelectFoundSilently) {
    TournamentCandidatesPage page = pageOf(1, 4, 4);
    page.maxSelected = 1;  // at least two can always be chosen
    pages.answer(page);
    EXPECT_EQ(picker->selectionLimit(), 2);
    QSignalSpy notices(picker.get(), &TournamentCharacterPicker::limitNoticeShown);
    picker->_toggle(QStringLiteral("person:1"));
    picker->_toggle(QStringLiteral("person:2"));
    picker->_toggle(QStringLiteral("person:3"));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][0].toString(),
              QStringLiteral("Можно выбрать не больше 2 персонажей. Каталог доступен полностью."));
    EXPECT_EQ(picker->selectedCount(), 2);
    picker->clearSelection();
    picker->_selectFound();
    EXPECT_EQ(picker->selectedKeys(), (QList<QString>{QStringLiteral("person:1"), QStringLiteral("person:2")}));
    EXPECT_EQ(notices.count(), 1);
}

TEST_F(TournamentCharacterPickerTest, ANamesListTicksUnambiguousMatchesAndReportsTheRest) {
    pages.answer(pageOf(1, 2, 2));
    picker->setSearchText(QStringLiteral("Аска | Рэй | Никто"));
    clock.advance(350ms);
    ASSERT_EQ(pages.calls, 2);
    EXPECT_EQ(pages.args[1][2].toString(), QString());
    EXPECT_EQ(pages.args[1][3].toString(), QStringLiteral("Аска | Рэй | Никто"));
    TournamentCandidatesPage page = pageOf(501, 3, 3);
    page.requestedNames = {QStringLiteral("Аска"), QStringLiteral("Рэй"), QStringLiteral("Никто")};
    page.matchedNames = {QStringLiteral("Аска"), QStringLiteral("Рэй")};
    page.unmatchedNames = {QStringLiteral("Никто")};
    page.matchedEntityKeys = {QStringLiteral("PERSON:501"), QStringLiteral("person:999")};
    page.ambiguousNames = {TournamentEntityKeyMatch{QStringLiteral(" Рэй ")}};
    pages.answer(page);
    EXPECT_EQ(picker->selectedKeys(), QList<QString>{QStringLiteral("person:501")});
    EXPECT_EQ(picker->nameReport(),
              QStringLiteral("По списку найдено имён: 2 из 3. Не найдено: Никто. "
                             "Одноимённые варианты: Рэй — выберите нужных вручную."));
    EXPECT_TRUE(picker->nameReportHighlighted());
}

TEST_F(TournamentCharacterPickerTest, AFailedFirstPageShowsTheErrorAndApplyWaits) {
    pages.fail(QStringLiteral("сервер недоступен"));
    EXPECT_EQ(picker->body(), QStringLiteral("error"));
    EXPECT_EQ(picker->errorText(), QStringLiteral("сервер недоступен"));
    EXPECT_FALSE(picker->canApply());
    picker->retry();
    ASSERT_EQ(pages.calls, 2);
    EXPECT_TRUE(picker->loading());
    picker->dismiss();
    pages.answer(pageOf(1, 2, 2));
    EXPECT_FALSE(picker->loaded());
    EXPECT_FALSE(picker->result().has_value());
}

// --- the card ---

TEST(TournamentCharacterCard, SourceAnimeComeFromPostsElseFromIdsAndTitles) {
    TournamentCandidate c = candidate(QStringLiteral("person:1"));
    EXPECT_TRUE(TournamentCharacterCard::sourceAnime(c).isEmpty());
    EXPECT_EQ(TournamentCharacterCard::avatarAreaHeight(c), 72);
    c.sourcePostIds = {11, 12, 13};
    c.sourceTitles = {QStringLiteral("Первое")};
    c.years = {2024};
    const QList<TournamentSourcePost> built = TournamentCharacterCard::sourceAnime(c);
    ASSERT_EQ(built.size(), 3);
    EXPECT_EQ(built[0], (TournamentSourcePost{11, QStringLiteral("Первое"), 2024}));
    EXPECT_EQ(built[2], (TournamentSourcePost{13, QString(), 2024}));
    EXPECT_EQ(TournamentCharacterCard::avatarAreaHeight(c), 88);
    const QVariantList entries = tournamentCharacterCardModel(c, false)["animeEntries"].toList();
    EXPECT_EQ(entries[2].toMap()["title"].toString(), QStringLiteral("Аниме #13"));
    EXPECT_EQ(entries[2].toMap()["detail"].toString(), QStringLiteral("2024 • post #13"));
    c.sourcePosts = {TournamentSourcePost{7, QStringLiteral("Своё"), 0}};
    EXPECT_EQ(TournamentCharacterCard::sourceAnime(c), c.sourcePosts);
}

TEST(TournamentCharacterCard, LabelsForNamelessNamesakesAndDurations) {
    TournamentCandidate c = candidate(QStringLiteral("person:2"), QStringLiteral("  "));
    c.title = QStringLiteral("  ");
    c.homonymCount = 1;
    QVariantMap model = tournamentCharacterCardModel(c, true);
    EXPECT_EQ(model["title"].toString(), QStringLiteral("Без имени"));
    EXPECT_EQ(model["initial"].toString(), QString());
    EXPECT_EQ(model["homonymText"].toString(), QString());
    c.homonymCount = 2;
    EXPECT_EQ(tournamentCharacterCardModel(c, true)["homonymText"].toString(), QStringLiteral("Одноимённых: 2"));
    EXPECT_EQ(tournamentCharacterInitial(QStringLiteral(" аска")), QStringLiteral("А"));
    const struct {
        double days;
        const char* label;
    } durations[] = {{1, "1 день"}, {2, "2 дня"}, {5, "5 дня"}, {1.5, "1 дня"}};
    for (const auto& d : durations) EXPECT_EQ(tournamentRoundDurationLabel(d.days), QString::fromUtf8(d.label));
    EXPECT_EQ(tournamentDurationText(5), QStringLiteral("5.0"));
    EXPECT_EQ(tournamentDurationText(1.5), QStringLiteral("1.5"));
    const QSizeF box = tournamentCharacterAnimeDialogSize(400, 300, 9);
    EXPECT_EQ(box, QSizeF(272, 160));
}

// A larger text scale makes the cards taller (one step at most) and stacks
// the bottom bar; so does a narrow sheet.
TEST(TournamentCharacterCard, PickerGeometryFollowsTheTextScale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double width;
        double scale;
        double cardHeight;
        bool stacked;
    } cases[] = {
        {1000, 1.0, 190, false}, {1000, 0.8, 190, false}, {1000, 1.3, 190 + 54 * 0.3, false},
        {1000, 1.31, 190 + 54 * 0.31, true}, {1000, 1.5, 217, true}, {1000, 2.0, 244, true},
        {1000, 3.0, 244, true}, {419, 1.0, 190, true}, {420, 1.0, 190, false}, {1000, nan, 190, false},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(tournamentPickerCardHeight(c.scale), c.cardHeight) << "scale " << c.scale;
        EXPECT_EQ(tournamentPickerBarStacked(c.width, c.scale), c.stacked) << c.width << " wide, scale " << c.scale;
    }
}

}  // namespace
}  // namespace quorvinel
