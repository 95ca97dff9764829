// The creation sheet: the friends read page by page (200 each, 20 pages at
// most), the player chosen by what the title offers, the request it sends,
// a failure that leaves the sheet as it was, and the picker's 20-friend cap.

#include "core/errors.h"
#include "rooms/lobby/watch_room_create_sheet_state.h"
#include "support/pending_calls.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

FriendEntry friendWith(qint64 id, const char* name = "") {
    return FriendEntry::fromJson(Json{{"user", {{"user_id", id}, {"name", name}}}});
}

// `total` friends in pages as asked; `alwaysMore` claims more after every page.
PagedResult<FriendEntry> friendsPage(int limit, int start, int total, bool alwaysMore = false) {
    PagedResult<FriendEntry> page;
    for (int i = start; i < total && i < start + limit; ++i) page.items << friendWith(1000 + i, "Друг");
    page.hasMore = alwaysMore || start + limit < total;
    return page;
}

AnimeDetails title(Json episodes, const char* kodik, const char* label = "3 серия") {
    return AnimeDetails::fromJson(Json{{"id", 9001},
                                       {"title", "Демо для комнат"},
                                       {"poster", "/uploads/fotos/poster-2.png"},
                                       {"current_episode_label", label},
                                       {"kodik_url", kodik},
                                       {"episodes", std::move(episodes)}});
}

const Json kTwoEpisodes = Json::array({Json{{"title", "1 серия"}, {"link", "https://cdn.test/e1.mp4"}},
                                       Json{{"title", "2 серия"}, {"link", " https://cdn.test/e2.mp4 "}}});

class WatchRoomCreateSheetTest : public ::testing::Test {
protected:
    void make(AnimeDetails anime, int friends = 0, bool alwaysMore = false) {
        sheet = std::make_unique<WatchRoomCreateSheetState>();
        sheet->setTitle(anime);
        sheet->setUserId(2);
        WatchRoomCreateSheetState::Services services;
        services.readFriends = [this, friends, alwaysMore](int limit, qint64, int start) {
            reads << QPair<int, int>(limit, start);
            if (failFriends) throw MessageException(QStringLiteral("Не удалось получить друзей"));
            return Task<PagedResult<FriendEntry>>::fromValue(friendsPage(limit, start, friends, alwaysMore));
        };
        services.create = [this](WatchRoomCreateArguments room, qint64 userId) {
            return creates.next({QVariant::fromValue(room), userId});
        };
        services.toast = [this](QPointer<QQuickItem>, QString text) { toasts << text; };
        sheet->setServices(std::move(services));
        sheet->start();
    }
    WatchRoomCreateArguments sentRoom(int call = 0) const {
        return creates.args.value(call).value(0).value<WatchRoomCreateArguments>();
    }

    std::unique_ptr<WatchRoomCreateSheetState> sheet;
    QList<QPair<int, int>> reads;
    bool failFriends = false;
    test::PendingCalls<WatchRoomCreateResult> creates;
    QStringList toasts;
};

TEST_F(WatchRoomCreateSheetTest, FriendsAreReadInPagesOf200UpTo20Pages) {
    struct Case {
        int total;
        bool alwaysMore;
        QList<int> starts;
        int kept;
    };
    QList<int> twenty;
    for (int i = 0; i < 20; ++i) twenty << i * 200;
    const Case cases[] = {
        {450, false, {0, 200, 400}, 450},
        {0, false, {0}, 0},
        {200, false, {0}, 200},
        {200, true, {0, 200}, 200},  // an empty page ends it
        {100000, true, twenty, 4000},
    };
    for (const Case& c : cases) {
        reads.clear();
        make(title(kTwoEpisodes, ""), c.total, c.alwaysMore);
        QList<int> starts;
        for (const auto& [limit, start] : reads) {
            EXPECT_EQ(limit, 200);
            starts << start;
        }
        EXPECT_EQ(starts, c.starts) << c.total;
        EXPECT_EQ(sheet->friendCount(), c.kept) << c.total;
        EXPECT_FALSE(sheet->friendsLoading());
    }
}

TEST_F(WatchRoomCreateSheetTest, AFailedFriendsReadShowsItsErrorAndTheRoomCanStillBeMade) {
    failFriends = true;
    make(title(kTwoEpisodes, ""));
    EXPECT_EQ(sheet->friendsErrorText(), "Не удалось получить друзей");
    EXPECT_FALSE(sheet->friendsLoading());
    failFriends = false;
    sheet->retryFriends();
    EXPECT_FALSE(sheet->hasFriendsError());

    sheet->requestCreate();
    ASSERT_EQ(creates.calls, 1);
    EXPECT_TRUE(sentRoom().inviteUserIds.isEmpty());
}

TEST_F(WatchRoomCreateSheetTest, ThePlayerFollowsWhatTheTitleOffersAndTheRequestCarriesTheChoice) {
    // Kodik only: the voice player from the start.
    make(title(Json::array({Json{{"title", "1 серия"}, {"link", ""}}}), "https://kodik.test/serial/9001"), 3);
    EXPECT_EQ(sheet->playerType(), WatchRoomPlayerType::Voice);
    EXPECT_FALSE(sheet->internalAvailable());
    EXPECT_TRUE(sheet->kodikAvailable());
    sheet->setVisibilityIndex(int(WatchRoomVisibility::Private));
    sheet->setAutoNext(false);
    sheet->takePickedFriends({1002, 1000});
    sheet->requestCreate();
    ASSERT_EQ(creates.calls, 1);
    const WatchRoomCreateArguments voice = sentRoom();
    EXPECT_EQ(voice.playerType, WatchRoomPlayerType::Voice);
    EXPECT_EQ(voice.episodeIndex, 0);
    EXPECT_EQ(voice.episodeTitle, "3 серия") << "the title's current episode label";
    EXPECT_EQ(voice.sourceUrl, "https://kodik.test/serial/9001");
    EXPECT_EQ(voice.qualityUrl, voice.sourceUrl);
    EXPECT_EQ(voice.kodikUrl, "https://kodik.test/serial/9001");
    EXPECT_EQ(voice.visibility, WatchRoomVisibility::Private);
    EXPECT_FALSE(voice.autoNextEnabled);
    EXPECT_EQ(voice.inviteUserIds, QList<qint64>({1002, 1000}));
    EXPECT_EQ(voice.postId, 9001);
    EXPECT_EQ(voice.roomTitle, "Демо для комнат");
    EXPECT_EQ(voice.animeTitle, "Демо для комнат");
    EXPECT_TRUE(sheet->creating());

    // Internal: the chosen episode, clamped to the list.
    make(title(kTwoEpisodes, ""));
    EXPECT_EQ(sheet->playerType(), WatchRoomPlayerType::Internal);
    sheet->setEpisodeIndex(7);
    EXPECT_EQ(sheet->shownEpisodeIndex(), 1);
    sheet->requestCreate();
    const WatchRoomCreateArguments internal = sentRoom(1);
    EXPECT_EQ(internal.episodeIndex, 1);
    EXPECT_EQ(internal.episodeTitle, "2 серия");
    EXPECT_EQ(internal.episodeUrl, "https://cdn.test/e2.mp4");
    EXPECT_EQ(internal.sourceUrl, "https://cdn.test/e2.mp4");
    EXPECT_EQ(internal.poster, "/uploads/fotos/poster-2.png");
}

TEST_F(WatchRoomCreateSheetTest, WithoutAPlayableSourceNothingIsSent) {
    // Episodes without links never reach the record: the internal player
    // then has no episode to offer.
    make(title(Json::array({Json{{"title", "1 серия"}, {"link", "  "}}}), ""));
    EXPECT_FALSE(sheet->internalAvailable());
    EXPECT_FALSE(sheet->kodikAvailable());
    EXPECT_EQ(sheet->playerType(), WatchRoomPlayerType::Internal);
    sheet->requestCreate();
    EXPECT_EQ(creates.calls, 0);
    EXPECT_EQ(toasts, QStringList({"Выберите доступный источник плеера"}));
    EXPECT_FALSE(sheet->creating());
}

TEST_F(WatchRoomCreateSheetTest, AFailedCreationKeepsTheSheetAndItsChoices) {
    make(title(kTwoEpisodes, ""), 30);
    QVariantList finished;
    QObject::connect(sheet.get(), &WatchRoomCreateSheetState::finished, [&](const QVariant& result) { finished << result; });
    sheet->setVisibilityIndex(int(WatchRoomVisibility::Private));
    sheet->takePickedFriends({1001, 1003});
    sheet->requestCreate();
    sheet->setVisibilityIndex(int(WatchRoomVisibility::Public));
    sheet->clearFriends();
    sheet->requestCreate();
    EXPECT_EQ(creates.calls, 1) << "one creation at a time; the choices are locked meanwhile";
    creates.fail(QStringLiteral("Не удалось создать комнату"));
    EXPECT_EQ(toasts, QStringList({"Не удалось создать комнату"}));
    EXPECT_FALSE(sheet->creating());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(sheet->visibility(), WatchRoomVisibility::Private);
    EXPECT_EQ(sheet->selectedFriendIds(), QList<qint64>({1001, 1003}));

    sheet->requestCreate();
    WatchRoomCreateResult made;
    made.room = WatchRoom::fromJson(Json{{"room_id", "1001"}});
    creates.answer(made);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).value<WatchRoomCreateResult>().room.id, "1001");
}

TEST_F(WatchRoomCreateSheetTest, ThePickersChoiceIsCappedAt20) {
    make(title(kTwoEpisodes, ""), 450);
    QList<qint64> many;
    for (qint64 id = 1000; id < 1025; ++id) many << id;
    sheet->takePickedFriends(many);
    EXPECT_EQ(sheet->selectedFriendIds(), many.mid(0, 20));
    EXPECT_EQ(sheet->selectedFriendRows().size(), 20);
    sheet->removeFriend(1003);
    sheet->removeFriend(-1);
    EXPECT_EQ(sheet->selectedFriendIds().size(), 19);

    WatchRoomFriendPickerState picker;
    QStringList pickerToasts;
    picker.setToastForTesting([&](QString text) { pickerToasts << text; });
    QVariantList twenty;
    for (qint64 id = 1; id <= 20; ++id) twenty << id;
    picker.setChosenIdList(twenty);
    picker.toggleFriend(21, true);
    EXPECT_EQ(pickerToasts, QStringList({"Можно выбрать до 20 друзей"}));
    EXPECT_EQ(picker.count(), 20);
    picker.toggleFriend(5, false);
    picker.toggleFriend(21, true);
    EXPECT_TRUE(picker.isChosen(21));
    EXPECT_FALSE(picker.isChosen(5));
    EXPECT_EQ(picker.count(), 20);
    EXPECT_EQ(pickerToasts.size(), 1);
    picker.clear();
    EXPECT_EQ(picker.count(), 0);
}

TEST(WatchRoomFriendRowTest, ANamelessFriendShowsAQuestionMark) {
    FriendEntry nameless = friendWith(7);
    nameless.user.name = QStringLiteral("  ");
    const QVariantMap row = watchRoomFriendRow(nameless);
    EXPECT_EQ(row["name"].toString(), "?");
    EXPECT_EQ(row["initial"].toString(), "?");
    EXPECT_EQ(row["avatar"].toString(), "");
    EXPECT_EQ(watchRoomFriendRow(friendWith(8, " аня "))["initial"].toString(), "А");
}

}  // namespace
}  // namespace quorvinel
