#include "shell/title/anime_tournament_card_texts.h"
#include "shell/title/tournament_rank_frames.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TitleTournamentCard cardOf(const char* json) { return TitleTournamentCard::fromJson(Json::parse(json)); }

// --- Texts -------------------------------------------------------------------

TEST(TournamentCardTexts, RoundCountdownByTimeLeftAndReference) {
    struct Row {
        qint64 endsAt, now, serverTime;
        const char* expected;
    };
    const Row rows[] = {
        {1000 + 93784, 1000, 0, "1д 2ч"},
        {1000 + 3725, 1000, 0, "1ч 02м"},
        {1000 + 65, 1000, 0, "01:05"},
        {1000, 5000, 0, "00:00"},  // ended: held at zero until new data
        {0, 1000, 0, "—"},
        {500 + 65, 0, 500, "01:05"},  // no clock: the reply's server time
    };
    for (const Row& row : rows) {
        TitleTournamentCard card;
        card.roundEndsAt = row.endsAt;
        card.serverTime = row.serverTime;
        EXPECT_EQ(formatRoundCountdown(card, row.now), QString::fromUtf8(row.expected)) << row.endsAt << " " << row.now;
    }
    // Neither clock: the local one, so a round far ahead shows days.
    TitleTournamentCard far;
    far.roundEndsAt = 4102444800;  // 2100
    EXPECT_TRUE(formatRoundCountdown(far, 0).contains(QStringLiteral("д")));
}

TEST(TournamentCardTexts, VoteCountPluralByTheFullCount) {
    struct Row {
        qint64 voters, votes;
        const char* expected;
    };
    const Row rows[] = {
        {1, 0, "1 голос"},          {3, 0, "3 голоса"},         {5, 0, "5 голосов"},
        {11, 0, "11 голосов"},      {12, 0, "12 голосов"},      {111, 0, "111 голосов"},
        {21, 0, "21 голос"},        {22, 0, "22 голоса"},       {1500, 0, "1.5к голосов"},
        {1521, 0, "1.5к голос"},    {12000, 0, "12к голосов"},  {2500000, 0, "2.5м голосов"},
        {3, 7, "7 голосов"},        {-4, -9, "0 голосов"},
    };
    for (const Row& row : rows) {
        TitleTournamentCard card;
        card.votersCount = row.voters;
        card.votesFor = row.votes;
        EXPECT_EQ(formatVoteCount(card), QString::fromUtf8(row.expected)) << row.voters;
    }
    EXPECT_EQ(abbreviateCount(999), "999");
    EXPECT_EQ(abbreviateCount(12000000), QStringLiteral("12м"));
}

TEST(TournamentCardTexts, WinsRoundsModesAndOpponents) {
    for (auto [count, expected] : {std::pair{1, "1 победа"}, {4, "4 победы"}, {11, "11 побед"}, {21, "21 победа"}})
        EXPECT_EQ(formatWinCount(count), QString::fromUtf8(expected));

    EXPECT_EQ(formatRoundLabel(cardOf(R"({"current_round": 2, "rounds_total": 5})")), "Раунд 2 из 5");
    EXPECT_EQ(formatRoundLabel(cardOf(R"({"current_round": 0, "rounds_total": 5})")), "Раунд из 5");
    EXPECT_EQ(formatRoundLabel(cardOf(R"({"current_round": 2})")), "Раунд 2");

    const TitleTournamentCard custom = cardOf(R"({"mode": "custom", "mode_label_uk": " Мій ", "mode_label": "Свой"})");
    EXPECT_EQ(formatModeLabel(custom, "uk"), "Мій");
    EXPECT_EQ(formatModeLabel(custom, "ru"), "Мій") << "the first label given when the language has none";
    EXPECT_EQ(formatModeLabel(cardOf(R"({"mode": "custom", "mode_label": "Свой"})"), "en"), "Свой");
    EXPECT_EQ(formatModeLabel(cardOf(R"({"mode": "custom"})"), "en"), "Custom");
    EXPECT_EQ(formatModeLabel(cardOf(R"({"mode": "worst"})"), "UK"), "Найгірше");
    EXPECT_EQ(formatModeLabel(cardOf(R"({"mode": "odd"})"), "de"), "Лучшее");

    const auto label = [](const char* json) { return opponentLabel(TitleTournamentOpponent::fromJson(Json::parse(json))); };
    EXPECT_EQ(label(R"({"opponent_title": " Город ", "opponent_entry_id": 4})"), "Город");
    EXPECT_EQ(label(R"({"opponent_entry_id": 4})"), "Участник #4") << "the default BYE of a real opponent";
    EXPECT_EQ(label(R"({"opponent_title": "BYE", "is_bye": 1})"), "BYE");
    EXPECT_EQ(label(R"({"opponent_title": ""})"), "Удалённый участник");
}

TEST(TournamentCardTexts, PreviewsStartWithTheTitleAndDropRepeats) {
    const TitleTournamentCard card = cardOf(R"({"entry_id": 30, "entry_title": " Ветер ", "entries_count": 3,
        "preview_entries": [{"id": 30, "title": "Ветер again"}, {"id": 31, "title": "Город"},
                            {"post_id": 7, "title": "A"}, {"post_id": 7, "title": "B"},
                            {"title": " Лес "}, {"title": "лес"}, {"id": 31, "title": "Город 2"}]})");
    const QList<AnimeTournamentPosterItem> items = participantPreviews(card);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], (AnimeTournamentPosterItem{30, "Ветер", "", true, 0}));
    EXPECT_EQ(items[1].title, "Город");
    EXPECT_EQ(items[2].title, "A");
    EXPECT_EQ(items[3].title, "Лес");
    EXPECT_EQ(posterStripCount(card), 4) << "more items than the server counts";
}

TEST(TournamentCardTexts, UniqueWinsKeepRealWinsOnceInRoundOrder) {
    const TitleTournamentCard card = cardOf(R"({"status": "finished", "defeated_count": 2, "defeated_opponents": [
        {"round_no": 3, "match_id": 9, "opponent_entry_id": 5, "result": "win"},
        {"round_no": 1, "match_id": 12, "opponent_entry_id": 6, "result": "win"},
        {"round_no": 1, "match_id": 4, "opponent_entry_id": 7, "result": "win"},
        {"round_no": 3, "match_id": 9, "opponent_entry_id": 5, "result": "win"},
        {"round_no": 2, "opponent_entry_id": 8, "result": "win"},
        {"round_no": 4, "opponent_entry_id": 8, "result": "win"},
        {"round_no": 2, "match_id": 20, "opponent_entry_id": 9, "result": "loss"},
        {"round_no": 2, "match_id": 21, "opponent_entry_id": 10, "result": "win", "is_bye": "true"},
        {"round_no": 2, "match_id": 22, "opponent_entry_id": 0, "result": "win"}]})");
    QList<qint64> ids;
    for (const AnimeTournamentPosterItem& item : uniqueWins(card)) ids << item.id;
    EXPECT_EQ(ids, (QList<qint64>{7, 6, 8, 5, 8}));
    EXPECT_EQ(posterStripCount(card), 5);

    const TitleTournamentCard onlyByes = cardOf(R"({"status": "finished", "defeated_opponents": [
        {"round_no": 1, "opponent_entry_id": 3, "result": "win", "is_bye": true}, {"result": "loss", "opponent_entry_id": 4}]})");
    const QVariantMap strip = tournamentCardViewOf(onlyByes, 0).value("strip").toMap();
    EXPECT_TRUE(strip.value("placeholder").toBool());
    EXPECT_FALSE(strip.value("moreOpensSheet").toBool());
}

TEST(TournamentCardTexts, DefeatedRowsKeysAndVoteLines) {
    const auto opponent = [](const char* json) { return TitleTournamentOpponent::fromJson(Json::parse(json)); };
    EXPECT_EQ(defeatedRowKey(opponent(R"({"match_id": 7})")), "match-7");
    EXPECT_EQ(defeatedRowKey(opponent(R"({"round_no": 2, "opponent_entry_id": 31})")), "round-2-entry-31");
    EXPECT_EQ(defeatedVoteLine(opponent(R"({"votes_for": 7, "votes_against": 3})")), "7 : 3 • 70.0%");
    EXPECT_EQ(defeatedVoteLine(opponent(R"({"votes_for": 0, "votes_against": 0})")), "Без голосов");
}

TEST(TournamentCardTexts, ViewByStatus) {
    struct Row {
        const char* json;
        const char* pill;
        const char* value;
        const char* open;
        const char* vote;
        bool voteEnabled;
        int chips;
    };
    const Row rows[] = {
        {R"({"status": "active", "round_ends_at": 165, "current_round": 2, "rounds_total": 5})", "LIVE", "01:05",
         "Открыть турнир", "Голос!", true, 3},
        {R"({"status": "paused", "round_ends_at": 165})", "ПАУЗА", "—", "Открыть турнир", "Голосование на паузе", false, 3},
        {R"({"status": "finished", "votes_for": 205, "rank_pos": 1})", "ИТОГ", "205", "Смотреть итоги", "1 место", false, 2},
        {R"({"status": "finished", "votes_for": -3, "rank_pos": 0})", "ИТОГ", "0", "Смотреть итоги", "Турнир завершён", false, 2},
    };
    for (const Row& row : rows) {
        const QVariantMap view = tournamentCardViewOf(cardOf(row.json), 100);
        const QVariantMap dial = view.value("dial").toMap();
        const QVariantMap actions = view.value("actions").toMap();
        EXPECT_EQ(dial.value("pill").toString(), QString::fromUtf8(row.pill)) << row.json;
        EXPECT_EQ(dial.value("value").toString(), QString::fromUtf8(row.value)) << row.json;
        EXPECT_EQ(actions.value("openLabel").toString(), QString::fromUtf8(row.open)) << row.json;
        EXPECT_EQ(actions.value("voteLabel").toString(), QString::fromUtf8(row.vote)) << row.json;
        EXPECT_EQ(actions.value("voteEnabled").toBool(), row.voteEnabled) << row.json;
        EXPECT_EQ(view.value("summary").toMap().value("chips").toList().size(), row.chips) << row.json;
    }
    const QVariantList chips =
        tournamentCardViewOf(cardOf(R"({"current_round": 2, "rounds_total": 5, "entry_title": "Ветер"})"), 1)
            .value("summary").toMap().value("chips").toList();
    EXPECT_EQ(chips.last().toString(), "Раунд 2/5");
}

// --- The poster row ------------------------------------------------------------

TEST(AnimeTournamentPosterRow, TilesThatFitAndTheMoreTile) {
    struct Row {
        int items;
        qint64 count;
        double width;
        bool finished;
        PosterRowLayout expected;
    };
    const Row rows[] = {
        // Five unique wins of a finished card: three tiles and +2 when wide.
        {5, 5, 1000, true, {3, 2, true, 4 * 64 + 3 * 5}},
        {5, 5, 150, true, {1, 4, true, 2 * 64 + 5}},
        {5, 5, 60, true, {1, 4, false, 60, 60}},
        {3, 3, 1000, true, {3, 0, false, 3 * 64 + 2 * 5}},
        // A running card counts more participants than it names.
        {4, 20, 1000, false, {4, 16, true, 5 * 64 + 4 * 5}},
        {13, 13, 2000, false, {12, 1, true, 13 * 64 + 12 * 5}},
        {0, 0, 500, false, {0, 0, false, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(posterRowLayout(row.items, row.count, row.width, row.finished), row.expected)
            << row.items << " in " << row.width;
    }
}

// --- Rank frames ---------------------------------------------------------------

TEST(TournamentRankFrame, AssetByPlaceAndKeys) {
    EXPECT_TRUE(tournamentRankFrameAsset(1).endsWith("rank_1_gold.png"));
    EXPECT_TRUE(tournamentRankFrameAsset(2).endsWith("rank_2_silver.png"));
    EXPECT_TRUE(tournamentRankFrameAsset(3).endsWith("rank_3_bronze.png"));
    EXPECT_TRUE(tournamentRankFrameAsset(30).endsWith("rank_top30_sapphire.png"));
    for (int place : {31, 0, -1}) EXPECT_TRUE(tournamentRankFrameAsset(place).isEmpty()) << place;

    EXPECT_EQ(tournamentNameKeys("Ёсида Кэн"), (QSet<QString>{"есида кэн"})) << "already in order: one key";
    EXPECT_EQ(tournamentNameKeys("кэн, ЁСИДА"), (QSet<QString>{"есида кэн", "кэн есида"}));
    EXPECT_EQ(tournamentNameKeys("Kiro-Tan"), (QSet<QString>{"kiro tan"}));
    EXPECT_EQ(tournamentNameKeys("<b>Алёна</b>"), tournamentNameKeys("Алена"));
    EXPECT_TRUE(tournamentNameKeys(" — ").isEmpty());

    const QString key = tournamentImageKey("https://Cdn.Site/img//chars/mira.png?v=2");
    for (const char* url : {"http://cdn.site/img/chars/mira.png", "HTTPS://CDN.SITE/img/chars//mira.png#x",
                            "https://cdn.site:8443/img/chars/mira.png?size=1"})
        EXPECT_EQ(tournamentImageKey(url), key) << url;
    EXPECT_EQ(tournamentImageTail("https://other.host/a/mira.png"), "mira.png");
    EXPECT_EQ(tournamentImageTail("https://h/a/b.png"), "") << "a tail under 6 characters tells nothing";
}

TEST(TournamentRankFrame, BetterHonoursFirst) {
    const auto honour = [](qint64 place, qint64 finishedAt, qint64 votes, qint64 id) {
        CharacterTournamentHonour h;
        h.place = place;
        h.finishedAt = finishedAt;
        h.votesFor = votes;
        h.tournamentId = id;
        return h;
    };
    EXPECT_LT(compareCharacterHonours(honour(1, 0, 0, 9), honour(2, 99, 99, 1)), 0);
    EXPECT_LT(compareCharacterHonours(honour(2, 200, 0, 9), honour(2, 100, 99, 1)), 0) << "newer first";
    EXPECT_LT(compareCharacterHonours(honour(2, 100, 50, 9), honour(2, 100, 10, 1)), 0) << "more votes";
    EXPECT_LT(compareCharacterHonours(honour(2, 100, 10, 1), honour(2, 100, 10, 9)), 0);
    EXPECT_EQ(compareCharacterHonours(honour(2, 100, 10, 1), honour(2, 100, 10, 1)), 0);
}

CharacterTournamentHonour honourOf(const char* name, qint64 place, const char* image = "", const char* key = "",
                                   qint64 finishedAt = 0, qint64 votes = 0) {
    CharacterTournamentHonour h;
    h.characterName = QString::fromUtf8(name);
    h.place = place;
    h.characterImage = QString::fromUtf8(image);
    h.entityKey = QString::fromUtf8(key);
    h.finishedAt = finishedAt;
    h.votesFor = votes;
    h.tournamentId = place * 100 + finishedAt;
    return h;
}

std::optional<qint64> placeOf(const RankFrameCharacter& who, const QList<CharacterTournamentHonour>& honours,
                              const QList<RankFrameCharacter>& all) {
    return tournamentRankPlaceOf(who, honours, all);
}

TEST(MatchTournamentEntryByName, NamesInAnyFormAndTheBestPlace) {
    EXPECT_EQ(placeOf({"Ёсида Кэн", ""}, {honourOf("ЁСИДА КЭН", 4)}, {}), 4);
    EXPECT_EQ(placeOf({"Yoshida-Ken", ""}, {honourOf("ken yoshida", 2)}, {}), 2);
    EXPECT_EQ(placeOf({"Алёна", ""}, {honourOf("Алена", 1)}, {}), 1);
    EXPECT_EQ(placeOf({"Кэн", ""}, {honourOf("Ёсида Кэн", 1)}, {}), std::nullopt) << "one word is not the name";
    EXPECT_EQ(placeOf({"Мира", ""}, {honourOf("Мира", 31)}, {}), std::nullopt);
    EXPECT_EQ(placeOf({"", ""}, {honourOf("", 1)}, {}), std::nullopt);
    // The same place twice: the newer tournament, then more votes.
    const auto best = matchTournamentEntryByName(
        {"Мира", ""}, {honourOf("Мира", 2, "", "", 100, 5), honourOf("Мира", 2, "", "", 300, 1), honourOf("Мира", 2, "", "", 300, 9)}, {});
    ASSERT_TRUE(best);
    EXPECT_EQ(best->finishedAt, 300);
    EXPECT_EQ(best->votesFor, 9);
}

TEST(MatchTournamentEntryByName, NamesakesAndEntityKeysNeedThePicture) {
    const RankFrameCharacter first{"Рэй", "https://site/uploads/rei-first.png"};
    const RankFrameCharacter second{"Рэй", "https://site/uploads/rei-second.png"};
    const QList<RankFrameCharacter> both{first, second};
    const QList<CharacterTournamentHonour> honours{honourOf("Рэй", 3, "//cdn.other/x/rei-first.png?v=1")};
    EXPECT_EQ(placeOf(first, honours, both), 3) << "its picture matches by the tail";
    EXPECT_EQ(placeOf(second, honours, both), std::nullopt);
    EXPECT_EQ(placeOf({"Рэй", ""}, honours, {{"Рэй", ""}, second}), std::nullopt) << "no picture among namesakes";
    const RankFrameCharacter twin{"Рэй", "http://site/uploads/rei-first.png"};
    EXPECT_EQ(placeOf(first, honours, {first, twin}), std::nullopt) << "two namesakes with one picture";

    // Two entity keys under one name: the picture decides, or nothing frames.
    const QList<CharacterTournamentHonour> keyed{honourOf("Сора", 1, "https://s/a/sora-one.png", "sora-1"),
                                                 honourOf("Сора", 5, "https://s/a/sora-two.png", "sora-2"),
                                                 honourOf("Сора", 4, "https://s/b/other.png", " SORA-2 ")};
    EXPECT_EQ(placeOf({"Сора", "https://s/a/sora-two.png"}, keyed, {}), 4) << "the best of that entity";
    EXPECT_EQ(placeOf({"Сора", ""}, keyed, {}), std::nullopt);
    EXPECT_EQ(placeOf({"Сора", "https://s/a/unknown.png"}, keyed, {}), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
