// The tournament card's rules (status colours, arrangements, texts, the
// leader picture), and the filter actions of the rail.

#include "fake_tournament_api.h"

#include "games/tournaments/screen/director_views.h"
#include "games/tournaments/screen/tournament_card.h"
#include "games/tournaments/screen/tournaments_screen_state.h"

#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "support/fresh_services.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QFile>

namespace quorvinel {
namespace {

TEST(TournamentCard, StatusColourByExactStatus) {
    const QColor primary("#123456");
    struct Case {
        const char* status;
        const char* light;
        const char* dark;
    };
    for (const Case& c : {Case{"active", "#0369A1", "#67E8F9"}, Case{"finished", "#5145CD", "#A78BFA"},
                          Case{"paused", "#9A3D78", "#F08BC5"}, Case{"draft", "#6D28D9", "#C4B5FD"},
                          Case{"archived", "#123456", "#123456"}, Case{"Active", "#123456", "#123456"},
                          Case{"", "#123456", "#123456"}}) {
        EXPECT_EQ(tournamentCardStatusColor(c.status, false, primary), QColor(c.light)) << c.status;
        EXPECT_EQ(tournamentCardStatusColor(c.status, true, primary), QColor(c.dark)) << c.status;
    }
    EXPECT_EQ(tournamentCardLeaderAccent("paused", primary), QColor("#F0ABFC"));
    EXPECT_EQ(tournamentCardLeaderAccent("archived", primary), primary) << "keeps the card's colour";
}

TEST(TournamentCard, ArrangementByWidthAndTextScale) {
    using Kind = TournamentCardLayout::Kind;
    struct Case {
        double w, t;
        Kind kind;
        double poster, fade, row, leader;
    };
    const Case cases[] = {
        {720, 1.3, Kind::Wide, 196, 70.56, 0, 0},  {720, 1.31, Kind::Compact, 0, 0, 0, 0},
        {1000, 1.0, Kind::Wide, 270, 96, 0, 0},    {2000, 1.0, Kind::Wide, 300, 96, 0, 0},
        {719, 1.0, Kind::Medium, 0, 0, 142, 116},  {429, 1.0, Kind::Compact, 0, 0, 0, 0},
        {430, 1.0, Kind::Medium, 0, 0, 184, 104},  {519, 1.0, Kind::Medium, 0, 0, 184, 104},
        {520, 1.0, Kind::Medium, 0, 0, 158, 116},  {619, 1.0, Kind::Medium, 0, 0, 158, 116},
        {620, 1.0, Kind::Medium, 0, 0, 142, 116},  {1000, 1.31, Kind::Compact, 0, 0, 0, 0},
        {std::nan(""), 1.0, Kind::Compact, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TournamentCardLayout l = tournamentCardLayout(c.w, c.t);
        EXPECT_EQ(l.kind, c.kind) << c.w << ' ' << c.t;
        EXPECT_NEAR(l.posterWidth, c.poster, 1e-9) << c.w;
        EXPECT_NEAR(l.fadeWidth, c.fade, 1e-9) << c.w;
        EXPECT_EQ(l.rowHeight, c.row) << c.w;
        EXPECT_EQ(l.leaderWidth, c.leader) << c.w;
        if (c.kind == Kind::Wide) EXPECT_EQ(l.height, 194);
    }
    EXPECT_DOUBLE_EQ(tournamentPosterFadeStop(96, 366), 96.0 / 366);
    EXPECT_DOUBLE_EQ(tournamentPosterFadeStop(10, 366), 0.18);
    EXPECT_DOUBLE_EQ(tournamentPosterFadeStop(300, 366), 0.42);
    EXPECT_DOUBLE_EQ(tournamentPosterFadeStop(96, 0), 0.18);
}

TEST(TournamentCard, CandidateWordsRoundTextAndTitle) {
    for (qint64 n : {1, 21, 101, -1, -21}) EXPECT_EQ(candidateCountWord(n), "кандидат") << n;
    for (qint64 n : {2, 3, 4, 22, 104, -3}) EXPECT_EQ(candidateCountWord(n), "кандидата") << n;
    for (qint64 n : {0, 5, 11, 12, 14, 111, 112, 1000}) EXPECT_EQ(candidateCountWord(n), "кандидатов") << n;

    Tournament t;
    t.currentRound = 0;
    t.roundsTotal = 5;
    EXPECT_EQ(tournamentCardRoundText(t), "");
    t.currentRound = 2;
    t.roundsTotal = 0;
    EXPECT_EQ(tournamentCardRoundText(t), "Раунд 2");
    t.roundsTotal = 5;
    EXPECT_EQ(tournamentCardRoundText(t), "Раунд 2/5");
    t.title = QStringLiteral("   ");
    EXPECT_EQ(tournamentCardTitle(t), "Турнир");
    t.entriesCount = -3;
    t.status = QStringLiteral("archived");
    const QVariantMap card = tournamentCardModel(t, QStringLiteral("ru"));
    EXPECT_EQ(card["candidatesText"].toString(), "-3 кандидата");
    EXPECT_EQ(card["statusLabel"].toString(), "archived");
    EXPECT_EQ(card["leaderLabel"].toString(), "ТОП-1");
    EXPECT_EQ(card["actionValue"].toString(), "Подробнее");
    EXPECT_EQ(card["actionIcon"].toString(), "arrow_forward");
    t.status = QStringLiteral("finished");
    const QVariantMap finished = tournamentCardModel(t, QStringLiteral("ru"));
    EXPECT_EQ(finished["leaderLabel"].toString(), "ПОБЕДИТЕЛЬ");
    EXPECT_EQ(finished["leaderAccessibleName"].toString(), "ПОБЕДИТЕЛЬ: Лидер ещё не определён");
    EXPECT_EQ(finished["pictureKind"].toString(), "none");
    EXPECT_EQ(finished["actionLabel"].toString(), "Смотреть результаты турнира");
    t.participantsCount = 1;
    t.votesCount = 5;
    const QVariantMap counts = tournamentCardModel(t, QStringLiteral("ru"));
    EXPECT_EQ(counts["participantsLabel"].toString(), "Открыть турнир, 1 участников") << "one word form whatever the count";
    EXPECT_EQ(counts["votesLabel"].toString(), "Открыть турнир, 5 голоса");
}

TEST(TournamentCard, CompactAndGroupedCounts) {
    const std::pair<qint64, const char*> compact[] = {{0, "0"},          {999, "999"},       {1000, "1.0K"},
                                                      {9999, "10.0K"},   {10000, "10K"},     {12345, "12K"},
                                                      {999999, "1000K"}, {2500000, "2.5M"},  {12000000, "12M"},
                                                      {-5, "-5"}};
    for (const auto& [n, text] : compact) EXPECT_EQ(tournaments::formatCompactCount(n), QString::fromUtf8(text)) << n;
    const std::pair<qint64, const char*> grouped[] = {{0, "0"}, {999, "999"}, {1000, "1 000"}, {-1234567, "-1 234 567"}};
    for (const auto& [n, text] : grouped) EXPECT_EQ(formatGroupedCount(n), QString::fromUtf8(text)) << n;
}

// Mend: a server text that names a local path is looked up only among the
// packaged assets; ".." , a backslash or a scheme shows the placeholder.
TEST(TournamentCard, LeaderPictureNeverLeavesThePackagedAssets) {
    using Kind = TournamentLeaderPicture::Kind;
    const TournamentLeaderPicture logo = tournamentLeaderPicture(QStringLiteral(" assets/logo/logo.png "));
    EXPECT_EQ(logo.kind, Kind::Asset);
    // Never through the URL normalisation: the packaged file, when this
    // binary carries it, else the placeholder.
    EXPECT_EQ(logo.source, QFile::exists(QStringLiteral(":/assets/logo/logo.png")) ? QStringLiteral("qrc:/assets/logo/logo.png")
                                                                                  : QString());
    for (const char* image : {"assets/../x", "assets/..", "assets/a\\b.png", "assets/file:/etc/passwd",
                              "assets//etc/passwd", "assets/missing/poster.png", "assets/"}) {
        const TournamentLeaderPicture p = tournamentLeaderPicture(QString::fromUtf8(image));
        EXPECT_EQ(p.kind, Kind::Asset) << image;
        EXPECT_TRUE(p.source.isEmpty()) << image;
    }
    const TournamentLeaderPicture network = tournamentLeaderPicture(QStringLiteral("/uploads/fotos/a.png"));
    EXPECT_EQ(network.kind, Kind::Network);
    EXPECT_EQ(network.source, "/uploads/fotos/a.png");
    EXPECT_EQ(tournamentLeaderPicture(QStringLiteral("  ")).kind, Kind::None);
}

TEST(DirectorViews, PlaceColoursAndPalette) {
    const DirectorPalette light = DirectorPalette::of(false), dark = DirectorPalette::of(true);
    EXPECT_EQ(light.accent, QColor(0xFF1A73E8));
    EXPECT_EQ(dark.accent, QColor(0xFF43C8FF));
    EXPECT_EQ(light.worst, QColor(0xFFD9556F));
    EXPECT_EQ(dark.best, QColor(0xFF31D7C9));
    const std::pair<qint64, QColor> places[] = {{1, QColor(0xFFFFC857)}, {2, QColor(0xFFB8C4D6)}, {3, QColor(0xFFE29B67)},
                                               {4, light.accent},        {0, light.accent},        {-1, light.accent}};
    for (const auto& [place, colour] : places) EXPECT_EQ(directorPlaceColor(place, light.accent), colour) << place;
    DirectorTournamentResult r;
    r.votesFor = 7;
    r.votesAgainst = 5;
    EXPECT_EQ(directorResultVariant(r)["votes"].toInt(), 12);
    EXPECT_EQ(directorResultVariant(r)["yearsLabel"].toString(), "Все годы");
}

class TournamentFiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        TournamentApi::setForTesting(api);
        state = std::make_unique<TournamentsScreenState>();
        state->start();
        answerList();
    }
    void TearDown() override {
        state.reset();
        TournamentApi::setForTesting(nullptr);
        resetServicesForTesting();
    }
    void answerList() {
        ASSERT_TRUE(test::spinUntil([&] { return api->lists.waiting(); }));
        while (api->lists.waiting()) api->lists.answer(TournamentListPage{});
        QCoreApplication::processEvents();
    }
    int rebuilds = 0;
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<test::FakeTournamentApi> api = std::make_shared<test::FakeTournamentApi>();
    std::unique_ptr<TournamentsScreenState> state;
};

TEST_F(TournamentFiltersTest, DirectorRoundTripAndEqualValues) {
    QObject::connect(state.get(), &TournamentsScreenState::changed, [this] { ++rebuilds; });
    const int loads = api->lists.calls;
    // The chosen value again: no rebuild, no reload.
    state->_selectStatusFilter(state->statusFilter());
    state->_selectParticipantType(state->entityTypeFilter());
    state->_selectYearFilter(state->yearFilter());
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(api->lists.calls, loads);

    state->_selectStatusFilter(QStringLiteral("all"));
    EXPECT_EQ(api->lists.calls, loads + 1);
    EXPECT_EQ(api->lists.args.last()[1], "all");
    answerList();
    // Into "director": finished, the status saved, no reload.
    state->_selectParticipantType(QStringLiteral("  Director "));
    EXPECT_EQ(state->entityTypeFilter(), "director");
    EXPECT_EQ(state->statusFilter(), "finished");
    EXPECT_EQ(api->lists.calls, loads + 1);
    // The year under "director": no reload either.
    state->selectYearFilter(2026);
    EXPECT_EQ(state->yearFilter(), 2026);
    EXPECT_EQ(api->lists.calls, loads + 1);
    // Out again: the saved status comes back and the list reloads.
    state->_selectParticipantType(QStringLiteral("anime"));
    EXPECT_EQ(state->statusFilter(), "all");
    EXPECT_EQ(api->lists.calls, loads + 2);
    EXPECT_EQ(api->lists.args.last(), (QVariantList{QStringLiteral("anime"), QStringLiteral("all"), 2026}));
    answerList();
    // Each entry stores the status of that moment; none saved gives "active".
    state->_selectStatusFilter(QStringLiteral("finished"));
    answerList();
    state->_selectParticipantType(QStringLiteral("director"));
    state->_selectParticipantType(QString());
    EXPECT_EQ(state->statusFilter(), "finished");
    answerList();
    state->selectYearFilter(0);
    EXPECT_FALSE(state->yearFilter().has_value());
}

}  // namespace
}  // namespace quorvinel
