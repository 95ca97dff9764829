#include "shell/title/character_honours.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace character_honours_test {

CharacterTournamentHonour honour(qint64 tournament, qint64 place, QString name, QString entity = {},
                                 qint64 entry = 0, qint64 finished = 0, qint64 votes = 0, QString title = {}) {
    CharacterTournamentHonour h;
    h.tournamentId = tournament;
    h.place = place;
    h.characterName = std::move(name);
    h.entityKey = std::move(entity);
    h.entryId = entry;
    h.finishedAt = finished;
    h.votesFor = votes;
    h.tournamentTitle = std::move(title);
    return h;
}

TEST(CharacterHonours, ReadsEveryKeyAlternative) {
    const auto a = CharacterTournamentHonour::fromJson(Json::parse(R"({
        "tournamentId": "12", "tournamentTitle": " Кубок ", "entryId": 5, "person_key": "p:7",
        "entry_title": "Мира", "poster": "/m.png", "rank": "3", "total_votes": 41,
        "candidatesCount": "16", "finishedAt": 1700000000})"));
    EXPECT_EQ(a, (CharacterTournamentHonour{12, "Кубок", 5, "p:7", "Мира", "/m.png", 3, 41, 16, 1700000000}));
    // The first alternative wins; null counts as absent.
    const auto b = CharacterTournamentHonour::fromJson(Json::parse(R"({
        "tournament_id": null, "tournamentId": 4, "rank_pos": 2, "place": 9, "character_name": "Змей",
        "name": "другое", "votes_for": "x"})"));
    EXPECT_EQ(b.tournamentId, 4);
    EXPECT_EQ(b.place, 2);
    EXPECT_EQ(b.characterName, "Змей");
    EXPECT_EQ(b.votesFor, 0);
    EXPECT_EQ(CharacterTournamentHonour::fromJson(Json::array()), CharacterTournamentHonour{});
}

TEST(CharacterHonours, DedupKeys) {
    EXPECT_EQ(honourDedupKey(honour(7, 1, "Мира", " P:1 ")), "7|entity:p:1");
    EXPECT_EQ(honourDedupKey(honour(7, 1, "Мира", "", 33)), "7|entry:33");
    EXPECT_EQ(honourDedupKey(honour(0, 1, "  Мира   Ли ", "", 0, 0, 0, " Кубок Осени ")), "кубок осени|name:мира ли");
}

TEST(CharacterHonours, OneFilterForEveryView) {
    const QList<CharacterTournamentHonour> in{
        honour(1, 30, "Тридцатый"),
        honour(1, 31, "Тридцать первый"),
        honour(1, 0, "Без места"),
        honour(2, 2, "   "),
        honour(2, 2, "<b></b>"),                       // blank once plain
        honour(3, 1, "<i>Рин</i>", "k", 0, 100),
        honour(3, 2, "Рин", "K", 0, 200),              // same tournament and character: the better one stays
        honour(4, 1, "Ота", "", 9, 100, 5),
        honour(5, 1, "Ота", "", 0, 300),               // newer finish first
        honour(6, 1, "Айко", "", 0, 100, 50),          // more votes first
    };
    QStringList got;
    for (const CharacterTournamentHonour& h : characterHonoursForDisplay(in))
        got << QStringLiteral("%1:%2").arg(h.tournamentId).arg(h.place);
    EXPECT_EQ(got, (QStringList{"5:1", "6:1", "4:1", "3:1", "1:30"}));
}

TEST(CharacterHonours, VotesPhrase) {
    for (const auto& [n, text] : std::initializer_list<std::pair<qint64, const char*>>{
             {1, "1 голос"}, {3, "3 голоса"}, {5, "5 голосов"}, {11, "11 голосов"}, {14, "14 голосов"},
             {21, "21 голос"}, {112, "112 голосов"}, {122, "122 голоса"}, {0, "0 голосов"}, {-4, "0 голосов"}}) {
        EXPECT_EQ(votesPhrase(n), QString::fromUtf8(text)) << n;
    }
}

TEST(CharacterHonours, GridColumns) {
    struct Case {
        double width;
        bool compact;
        double scale;
        bool several;
        int count, want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {700, false, 1.0, true, 9, 2},     // floor(709 / 329)
             {700, false, 1.8, true, 9, 1},     // floor(709 / 362.6)
             {2000, false, 1.0, true, 3, 3},    // never more than the honours
             {5000, true, 1.0, true, 9, 4},
             {700, false, 1.0, false, 9, 1},
             {std::numeric_limits<double>::infinity(), false, 1.0, true, 9, 1},
             {0, false, 1.0, true, 9, 1},
             {700, false, 1.0, true, 0, 1},
         }) {
        EXPECT_EQ(honoursGridColumns(c.width, c.compact, c.scale, c.several, c.count), c.want) << c.width;
    }
}

}  // namespace character_honours_test
}  // namespace quorvinel
