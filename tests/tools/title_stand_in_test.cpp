#include "core/catalog/anime_lookup.h"
#include "shell/title/title_page_loads.h"
#include "shell/title/title_page_rules.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

// The title page's calls against the stand-in's title fixtures.
class TitleStandInTest : public test::StandInClientTest {};

TEST_F(TitleStandInTest, LookupFindsTheFixtureRecords) {
    struct Case {
        qint64 id;
        bool found;
        TitleRefreshMode mode;
    };
    const Case cases[] = {{9101, true, TitleRefreshMode::Skip},
                          {9102, true, TitleRefreshMode::Blocking},
                          {9103, true, TitleRefreshMode::Background},
                          {9104, true, TitleRefreshMode::Background},
                          {9999, false, TitleRefreshMode::Skip}};
    for (const Case& c : cases) {
        const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(c.id));
        ASSERT_EQ(title.has_value(), c.found) << c.id;
        if (title) EXPECT_EQ(titleRefreshModeFor(*title), c.mode) << c.id;
    }
    EXPECT_EQ(service.rejectedCount(), 0);
}

// The watch tab's titles: twelve plain episodes; a range, a film, an entity
// in a label and a blank link (dropped); only a voice-over link.
TEST_F(TitleStandInTest, WatchTabTitles) {
    const std::optional<AnimeDetails> plain = runTask(lookupAnimeByIdOnServer(9201));
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->episodes().size(), 12);
    EXPECT_EQ(plain->episodes()[11].title, "12 серия");
    EXPECT_EQ(plain->distinctEpisodeCount(), 12);

    const std::optional<AnimeDetails> mixed = runTask(lookupAnimeByIdOnServer(9202));
    ASSERT_TRUE(mixed);
    QStringList titles;
    for (const AnimeEpisodeLink& episode : mixed->episodes()) titles << episode.title;
    titles.sort();
    QStringList expected{"1 серия", "2 серия", "12-13", "\"Финал\" & титры", "Фильм"};
    expected.sort();
    EXPECT_EQ(titles, expected);

    const std::optional<AnimeDetails> voiceOnly = runTask(lookupAnimeByIdOnServer(9203));
    ASSERT_TRUE(voiceOnly);
    EXPECT_TRUE(voiceOnly->episodes().isEmpty());
    EXPECT_FALSE(voiceOnly->kodikUrl().value_or(QString()).trimmed().isEmpty());
}

TEST_F(TitleStandInTest, UnknownColumnIsAskedAgainWithoutFields) {
    service.setMethodSwitch("getPostList", "unknown-column");
    const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(9101));
    ASSERT_TRUE(title);
    const QList<Json> bodies = service.bodiesOf("getPostList");
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_TRUE(bodies[0].contains("fields"));
    EXPECT_FALSE(bodies[1].contains("fields"));
}

TEST_F(TitleStandInTest, ListStatusAndViewReport) {
    EXPECT_EQ(runTask(fetchListStatusCode(9101, 1)), 6);
    EXPECT_EQ(runTask(fetchListStatusCode(9103, 1)), 4);
    EXPECT_EQ(runTask(fetchListStatusCode(9104, 1)), 0);  // "result" is a list
    service.setMethodSwitch("checkListElement", "list-type-text");
    EXPECT_EQ(runTask(fetchListStatusCode(9101, 1)), 0);
    runTask(sendAnimeMaterialView(9101));
    const QList<Json> views = service.bodiesOf("recordAnimeMaterialView");
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0]["post_id"], "9101");
    EXPECT_FALSE(views[0].contains("user_id"));
}

}  // namespace
}  // namespace quorvinel
