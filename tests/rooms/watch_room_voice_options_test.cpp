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
WatchRoom roomOf(const char* json) { return WatchRoom::fromJson(Json::parse(json)); }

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
    const WatchRoom room = roomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice","episode_index":2,
                                      "voice_translation_id":"611","voice_translation_title":"Субтитры"})");
    struct Case {
        const char* name;
        Options list;
        bool provisional;
    };
    const Case cases[] = {
        {"two options", kFull, false},
        {"flagged placeholder", kPlaceholder, true},
        {"current without id", {optionOf(R"({"title":"Студия","is_current":1})")}, true},
        {"current named Kodik", {optionOf(R"({"id":"5","title":"kodik","is_current":1})")}, true},
        {"current, the room's own", {optionOf(R"({"id":"611","title":"X","is_current":1})")}, true},
        {"one named option covering the episode", {optionOf(R"({"id":"7","title":"Y","episode":3})")}, true},
        {"one named option of another episode",
         {optionOf(R"({"id":"7","title":"Y","episode":1,"episode_count":2})")},
         false},
        {"one option without a title", {optionOf(R"({"id":"7","episode_count":12})")}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig.options->areVoiceOptionsProvisional(room, c.list), c.provisional) << c.name;

    EXPECT_EQ(rig.options->matchRoomVoiceOption(room, kFull)->translationId, "611");
    EXPECT_EQ(
        rig.options->matchRoomVoiceOption(roomOf(R"({"voice_translation_title":" студия "})"), kFull)->translationId,
        "610");
    EXPECT_FALSE(rig.options->matchRoomVoiceOption(roomOf(R"({"voice_translation_id":"9"})"), kFull));

    const Option own =
        rig.options->roomVoiceOption(roomOf(R"({"room_id":"702","episode_index":2,"quality_label":"auto"})"));
    EXPECT_EQ(own.title, "Kodik");
    EXPECT_EQ(own.episode, 3);
    EXPECT_EQ(own.sourceUrl, "https://kodik.test/room/702");
    EXPECT_EQ(own.qualityLabel, "Авто");
    EXPECT_TRUE(own.isCurrent);
}

TEST(WatchRoomVoiceOptionsTest, OneRequestInFlightIsSharedAndAFinalListIsKept) {
    Rig rig;
    const WatchRoom room = roomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice"})");
    rig.hold = true;
    Task<Options> first = rig.options->fetchVoiceOptions(room, 1, false);
    Task<Options> second = rig.options->fetchVoiceOptions(room, 1, true);
    ASSERT_EQ(rig.calls.size(), 1);
    rig.held[0].complete(kFull);
    EXPECT_EQ(runTask(first), kFull);
    EXPECT_EQ(runTask(second), kFull);
    rig.hold = false;
    EXPECT_EQ(runTask(rig.options->fetchVoiceOptions(room, 1, false)), kFull);
    EXPECT_EQ(rig.calls.size(), 1) << "a final list is answered from memory";

    // Another post of the same room id has a key of its own; an empty answer
    // becomes the room's own option.
    rig.answers = {Options{}};
    const Options own = runTask(rig.options->fetchVoiceOptions(roomOf(R"({"room_id":"702","post_id":1})"), 1, false));
    ASSERT_EQ(own.size(), 1);
    EXPECT_TRUE(own[0].isCurrent);
    EXPECT_EQ(rig.calls.size(), 2);

    // A failure is passed on and leaves nothing in flight.
    rig.answers.clear();
    EXPECT_THROW(runTask(rig.options->fetchVoiceOptions(roomOf(R"({"room_id":"9"})"), 1, false)), MessageException);
    rig.answers = {kFull};
    EXPECT_EQ(runTask(rig.options->fetchVoiceOptions(roomOf(R"({"room_id":"9"})"), 1, false)), kFull);
}

TEST(WatchRoomVoiceOptionsTest, APlaceholderIsAskedForAgainOnTheSchedule) {
    test::FakeClock clock;
    Rig rig;
    rig.current = roomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice","episode_index":1,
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
    EXPECT_FALSE(rig.options->retryScheduled()) << "five attempts at most";
    clock.advance(120s);
    EXPECT_EQ(rig.calls.size(), 7);
}

TEST(WatchRoomVoiceOptionsTest, RetriesStopOnAFinalListOrAnotherRoom) {
    test::FakeClock clock;
    Rig rig;
    rig.current = roomOf(R"({"room_id":"702","post_id":9203,"player_type":"voice","voice_translation_id":"610"})");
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
    const WatchRoom other = roomOf(R"({"room_id":"702","post_id":1,"player_type":"voice"})");
    rig.options->scheduleVoiceOptionsRetry(1, 0, WatchRoomVoiceOptions::voiceOptionsKey(other));
    clock.advance(60s);
    EXPECT_EQ(rig.calls.size(), 4) << "the room shown has another key";

    Rig signedOut;
    signedOut.user = 0;
    EXPECT_FALSE(runTask(signedOut.options->voiceOptionFor(roomOf(R"({"room_id":"702"})"), 0)));
    EXPECT_TRUE(signedOut.calls.isEmpty());
}

}  // namespace
}  // namespace quorvinel
