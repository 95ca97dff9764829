// The voice options of a voice room: the rules over option lists, the
// shared request and the kept list, and the retry schedule on a fake clock.

#include "rooms/watch_room_voice_options.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using Option = WatchRoomTranslationOption;
using Options = QList<Option>;

Option optionOf(const char* json) { return Option::fromJson(Json::parse(json)); }
WatchRoom voiceRoomOf(const char* json) { return WatchRoom::fromJson(Json::parse(json)); }

const Options kFull{optionOf(R"({"id":"610","title":"Студия","url":"https://k.test/610"})"),
                    optionOf(R"({"id":"611","title":"Субтитры","type":"sub","url":"https://k.test/611"})")};
const Options kPlaceholder{optionOf(R"({"id":"610","title":"Студия","url":"https://k.test/610","provisional":1})")};

struct Rig {
    struct Call {
        qint64 episode;
        bool force;
        QString roomId;
        qint64 userId;
    };
    QList<Call> calls;
    QList<Options> answers;  // the last one repeats
    bool hold = false;
    QList<Completer<Options>> held;
    std::optional<WatchRoom> current;
    qint64 user = 1;
    std::unique_ptr<WatchRoomVoiceOptions> options;

    Rig() {
        WatchRoomVoiceOptions::Host host;
        host.currentRoom = [this] { return current; };
        host.userId = [this] { return user; };
        host.kodikLink = [](const WatchRoom& r) { return QStringLiteral("https://kodik.test/room/") + r.id; };
        host.request = [this](qint64 episode, bool force, QString roomId, qint64 userId) -> Task<Options> {
            calls.append({episode, force, roomId, userId});
            if (hold) {
                Completer<Options> reply;
                held.append(reply);
                co_return co_await reply.task();
            }
            if (answers.isEmpty()) throw MessageException(QStringLiteral("Не удалось получить озвучки Kodik"));
            const Options answer = answers.size() > 1 ? answers.takeFirst() : answers.first();
            co_return answer;
        };
        options = std::make_unique<WatchRoomVoiceOptions>(std::move(host));
    }
};

TEST(WatchRoomVoiceOptionsTest, ProvisionalListsAndMatching) {
    Rig rig;
    const WatchRoom room = voiceRoomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice","episode_index":2,
                                      "voice_translation_id":"611","voice_translation_title":"Субтитры"})");
    struct Case {
        const char* name;
        Options list;
        bool provisional;
        bool incomplete;
    };
    const Case cases[] = {
        {"two options", kFull, false, false},
        {"flagged placeholder", kPlaceholder, true, true},
        {"current without id", {optionOf(R"({"title":"Студия","is_current":1})")}, true, true},
        {"current named Kodik", {optionOf(R"({"id":"5","title":"kodik","is_current":1})")}, true, true},
        {"current, named as the room's voice", {optionOf(R"({"id":"9","title":" субтитры ","is_current":1})")}, true, true},
        {"current, the room's id under another name", {optionOf(R"({"id":"611","title":"X","is_current":1})")}, false,
         false},
        {"one named option as long as the episode", {optionOf(R"({"id":"7","title":"Y","episode_count":3})")}, false,
         true},
        {"one named option short of the episode",
         {optionOf(R"({"id":"7","title":"Y","episode":3,"episode_count":2})")}, false, false},
        {"one option without a title", {optionOf(R"({"id":"7","episode_count":12})")}, false, false},
        {"one option named Kodik", {optionOf(R"({"id":"7","title":"Kodik","episode_count":12})")}, false, false},
        {"nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.options->areVoiceOptionsProvisional(room, c.list), c.provisional) << c.name;
        EXPECT_EQ(rig.options->voiceOptionsIncomplete(room, c.list), c.incomplete) << c.name;
    }
    const Options single{optionOf(R"({"id":"7","title":"Y","episode_count":3})")};
    EXPECT_FALSE(rig.options->voiceOptionsIncomplete(
        voiceRoomOf(R"({"room_id":"702","player_type":"internal","episode_index":2})"), single))
        << "only a voice room's single option may be the first of more";

    // The current option: by the room's voice, else the one flagged, else the first.
    EXPECT_EQ(WatchRoomVoiceOptions::currentVoiceOption(room, kFull)->translationId, "611");
    const WatchRoom bare = voiceRoomOf(R"({"room_id":"702"})");
    EXPECT_EQ(WatchRoomVoiceOptions::currentVoiceOption(bare, kFull)->translationId, "610");
    EXPECT_FALSE(WatchRoomVoiceOptions::currentVoiceOption(bare, {}));
    const Options flagged{kFull[0], optionOf(R"({"id":"612","title":"Z","url":"https://k.test/612","is_current":1})")};
    EXPECT_EQ(WatchRoomVoiceOptions::currentVoiceOption(bare, flagged)->translationId, "612");
    EXPECT_TRUE(WatchRoomVoiceOptions::isCurrentVoiceOption(room, kFull[1], kFull));
    EXPECT_FALSE(WatchRoomVoiceOptions::isCurrentVoiceOption(room, kFull[0], kFull));
    EXPECT_FALSE(WatchRoomVoiceOptions::isCurrentVoiceOption(bare, kFull[0], kFull)) << "no key: nothing is marked";

    EXPECT_EQ(rig.options->matchRoomVoiceOption(room, kFull)->translationId, "611");
    EXPECT_EQ(
        rig.options->matchRoomVoiceOption(voiceRoomOf(R"({"voice_translation_title":" студия "})"), kFull)->translationId,
        "610");
    EXPECT_FALSE(rig.options->matchRoomVoiceOption(voiceRoomOf(R"({"voice_translation_id":"9"})"), kFull));

    const Option own =
        rig.options->roomVoiceOption(voiceRoomOf(R"({"room_id":"702","episode_index":2,"quality_label":"auto"})"));
    EXPECT_EQ(own.title, "Kodik");
    EXPECT_EQ(own.episode, 3);
    EXPECT_EQ(own.sourceUrl, "https://kodik.test/room/702");
    EXPECT_EQ(own.qualityLabel, "Авто");
    EXPECT_TRUE(own.isCurrent);
}

TEST(WatchRoomVoiceOptionsTest, OneRequestInFlightIsSharedAndAFinalListIsKept) {
    Rig rig;
    const WatchRoom room = voiceRoomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice"})");
    rig.hold = true;
    Task<Options> first = rig.options->fetchVoiceOptions(room, 1, false);
    Task<Options> second = rig.options->fetchVoiceOptions(room, 1, false);
    ASSERT_EQ(rig.calls.size(), 1);
    Task<Options> forced = rig.options->fetchVoiceOptions(room, 1, true);
    ASSERT_EQ(rig.calls.size(), 2) << "a forced load always asks";
    rig.held[0].complete(kFull);
    rig.held[1].complete(kFull);
    EXPECT_EQ(runTask(first), kFull);
    EXPECT_EQ(runTask(second), kFull);
    EXPECT_EQ(runTask(forced), kFull);
    rig.hold = false;
    EXPECT_EQ(runTask(rig.options->fetchVoiceOptions(room, 1, false)), kFull);
    EXPECT_EQ(rig.calls.size(), 2) << "a complete list is answered from memory";
    EXPECT_TRUE(rig.options->hasCompleteVoiceOptions(room));
    rig.answers = {kPlaceholder};
    EXPECT_EQ(runTask(rig.options->fetchVoiceOptions(room, 1, true)), kFull)
        << "a placeholder does not replace the complete list";
    EXPECT_EQ(rig.options->cachedOptions(WatchRoomVoiceOptions::voiceOptionsKey(room)), kFull);

    // Another post of the same room id has a key of its own; an empty answer
    // becomes the room's own option.
    rig.answers = {Options{}};
    const Options own = runTask(rig.options->fetchVoiceOptions(voiceRoomOf(R"({"room_id":"702","post_id":1})"), 1, false));
    ASSERT_EQ(own.size(), 1);
    EXPECT_TRUE(own[0].isCurrent);
    EXPECT_EQ(rig.calls.size(), 4);

    // A failure is passed on and leaves nothing in flight.
    rig.answers.clear();
    EXPECT_THROW(runTask(rig.options->fetchVoiceOptions(voiceRoomOf(R"({"room_id":"9"})"), 1, false)), MessageException);
    rig.answers = {kFull};
    EXPECT_EQ(runTask(rig.options->fetchVoiceOptions(voiceRoomOf(R"({"room_id":"9"})"), 1, false)), kFull);
}

TEST(WatchRoomVoiceOptionsTest, APlaceholderIsAskedForAgainOnTheSchedule) {
    test::FakeClock clock;
    Rig rig;
    rig.current = voiceRoomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice","episode_index":1,
                             "voice_translation_id":"611"})");
    rig.answers = {kPlaceholder};
    EXPECT_FALSE(runTask(rig.options->voiceOptionFor(*rig.current, 4)));
    ASSERT_EQ(rig.calls.size(), 2) << "asked once more with force refresh";
    EXPECT_EQ(rig.calls[0].episode, 4);
    EXPECT_FALSE(rig.calls[0].force);
    EXPECT_TRUE(rig.calls[1].force);
    EXPECT_TRUE(rig.options->retryScheduled());

    const std::chrono::milliseconds delays[] = {900ms, 3s, 7s, 14s, 28s};
    for (const auto delay : delays) {
        const qsizetype before = rig.calls.size();
        clock.advance(delay - 1ms);
        EXPECT_EQ(rig.calls.size(), before) << delay.count();
        clock.advance(1ms);
        ASSERT_EQ(rig.calls.size(), before + 1) << delay.count();
        EXPECT_TRUE(rig.calls.last().force);
        EXPECT_EQ(rig.calls.last().episode, 1) << "the room's current episode";
    }
    EXPECT_TRUE(rig.options->retryScheduled()) << "the fifth step's incomplete answer starts the steps over";
    clock.advance(899ms);
    EXPECT_EQ(rig.calls.size(), 7);
    clock.advance(1ms);
    EXPECT_EQ(rig.calls.size(), 8) << "0.9 s after the fifth step";
    clock.advance(3s);
    EXPECT_EQ(rig.calls.size(), 9) << "then 3 s again";
}

TEST(WatchRoomVoiceOptionsTest, RetriesStopOnAFinalListOrAnotherRoom) {
    test::FakeClock clock;
    Rig rig;
    rig.current = voiceRoomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice","voice_translation_id":"610"})");
    rig.answers = {kPlaceholder, kPlaceholder, kPlaceholder, kFull};
    rig.options->scheduleVoiceOptionsRetry(1, 0, WatchRoomVoiceOptions::voiceOptionsKey(*rig.current));
    clock.advance(900ms);
    clock.advance(3s);
    EXPECT_EQ(rig.calls.size(), 2);
    EXPECT_TRUE(rig.options->retryScheduled());
    // A new schedule replaces the old one.
    rig.options->scheduleVoiceOptionsRetry(1, 0, WatchRoomVoiceOptions::voiceOptionsKey(*rig.current));
    clock.advance(900ms);
    EXPECT_EQ(rig.calls.size(), 3) << "from attempt 0 again";
    clock.advance(3s);
    EXPECT_EQ(rig.calls.size(), 4);
    EXPECT_FALSE(rig.options->retryScheduled()) << "the final list ends the retries";
    EXPECT_EQ(rig.options->cachedOptions(WatchRoomVoiceOptions::voiceOptionsKey(*rig.current)), kFull);

    rig.answers = {kPlaceholder};
    const WatchRoom other = voiceRoomOf(R"({"room_id":"702","post_id":1,"player_type":"voice"})");
    rig.options->scheduleVoiceOptionsRetry(1, 0, WatchRoomVoiceOptions::voiceOptionsKey(other));
    clock.advance(60s);
    EXPECT_EQ(rig.calls.size(), 4) << "the room shown has another key";

    Rig signedOut;
    signedOut.user = 0;
    EXPECT_FALSE(runTask(signedOut.options->voiceOptionFor(voiceRoomOf(R"({"room_id":"702"})"), 0)));
    EXPECT_TRUE(signedOut.calls.isEmpty());
}

TEST(WatchRoomVoiceOptionsTest, PrefetchLoadsOnlyWhatTheRoomStillLacks) {
    test::FakeClock clock;
    Rig rig;
    const WatchRoom room = voiceRoomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice"})");
    rig.current = room;
    rig.answers = {kFull};
    rig.options->prefetchVoiceOptions(room);
    clock.advance(10ms);
    ASSERT_EQ(rig.calls.size(), 1);
    rig.options->prefetchVoiceOptions(room);
    EXPECT_EQ(rig.calls.size(), 1) << "a complete list is kept";
    rig.options->prefetchVoiceOptions(voiceRoomOf(R"({"room_id":"701","player_type":"internal"})"));
    rig.options->setChoiceLoading(true);
    rig.options->prefetchVoiceOptions(voiceRoomOf(R"({"room_id":"703","player_type":"voice"})"));
    rig.options->setChoiceLoading(false);
    rig.user = 0;
    rig.options->prefetchVoiceOptions(voiceRoomOf(R"({"room_id":"703","player_type":"voice"})"));
    clock.advance(10ms);
    EXPECT_EQ(rig.calls.size(), 1) << "no internal room, no load beside the voice choice, nobody signed out";
}

TEST(WatchRoomVoiceOptionsTest, AnIncompleteListIsRetriedInCyclesWhileItsRoomIsShown) {
    test::FakeClock clock;
    Rig rig;
    rig.current = voiceRoomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice","voice_translation_id":"610"})");
    rig.answers = {kPlaceholder};
    rig.options->prefetchVoiceOptions(*rig.current);
    ASSERT_EQ(rig.calls.size(), 1);
    EXPECT_TRUE(rig.options->retryScheduled());
    // Two whole cycles of the five steps, each answered with the placeholder.
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (const auto delay : {900ms, 3000ms, 7000ms, 14000ms, 28000ms}) clock.advance(delay);
        EXPECT_EQ(rig.calls.size(), 1 + 5 * (cycle + 1)) << "cycle " << cycle;
        EXPECT_TRUE(rig.options->retryScheduled()) << "cycle " << cycle;
    }

    // The placeholder kept is asked for again by a prefetch only 12 s after
    // the last load, and that incomplete answer arms the steps again.
    rig.options->cancelVoiceOptionsRetry();
    clock.advance(11s);
    rig.options->prefetchVoiceOptions(*rig.current);
    clock.advance(10ms);
    EXPECT_EQ(rig.calls.size(), 11);
    clock.advance(990ms);
    rig.options->prefetchVoiceOptions(*rig.current);
    clock.advance(10ms);
    EXPECT_EQ(rig.calls.size(), 12);
    EXPECT_TRUE(rig.options->retryScheduled());

    // Another room shown: the armed retry of the old one asks nothing.
    const WatchRoom first = *rig.current;
    rig.current = voiceRoomOf(R"({"room_id":"705","post_id":1,"player_type":"voice"})");
    clock.advance(60s);
    EXPECT_EQ(rig.calls.size(), 12) << "the room shown has another key";

    // Its own round ends with a failing retry.
    rig.options->prefetchVoiceOptions(*rig.current);
    EXPECT_EQ(rig.calls.size(), 13);
    EXPECT_TRUE(rig.options->retryScheduled());
    rig.answers.clear();
    clock.advance(900ms);
    EXPECT_EQ(rig.calls.size(), 14);
    EXPECT_FALSE(rig.options->retryScheduled()) << "a failed retry arms no further one";
    clock.advance(60s);
    EXPECT_EQ(rig.calls.size(), 14);
    EXPECT_NE(WatchRoomVoiceOptions::voiceOptionsKey(first), WatchRoomVoiceOptions::voiceOptionsKey(*rig.current));
}

}  // namespace
}  // namespace quorvinel
