// The Kodik view's serial command line, over a recording page that answers
// when the test lets it.

#include "core/errors.h"
#include "rooms/watch_room_kodik_command_chain.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

struct Sent {
    std::string method;
    std::optional<qint64> sequence;
    int repeats;
};

TEST(WatchRoomKodikCommandChainTest, CommandsRunOneAfterAnotherAndAFailureNeverBlocks) {
    QList<Sent> sent;
    QList<Completer<void>> answers;
    WatchRoomKodikCommandChain chain([&](Json message, std::optional<qint64> sequence, int repeats) {
        sent << Sent{message.value("method", ""), sequence, repeats};
        answers << Completer<void>();
        return answers.last().task();
    });
    const auto command = [&](const char* method, std::optional<qint64> sequence) {
        return chain.chainCommand(Json{{"method", method}}, WatchRoomKodikCommandChain::repeatCountFor(method),
                                  sequence);
    };
    Task<void> seek = command("seek", 1);
    Task<void> play = command("play", 1);
    Task<void> speed = command("speed", std::nullopt);
    EXPECT_TRUE(sent.isEmpty()) << "an idle line starts on a later turn, never inside the call";
    test::spinUntil([&] { return !sent.isEmpty(); });
    ASSERT_EQ(sent.size(), 1) << "the next waits for the tail";
    EXPECT_EQ(sent[0].repeats, 3);
    EXPECT_EQ(sent[0].sequence, 1);

    answers[0].completeError(MessageException("page gone"));
    test::spinUntil([&] { return sent.size() == 2; });
    EXPECT_THROW(test::runTask(seek), MessageException) << "the caller sees its own failure";
    ASSERT_EQ(sent.size(), 2) << "a failed command does not block the next";
    EXPECT_EQ(sent[1].method, "play");
    EXPECT_EQ(sent[1].repeats, 2);
    EXPECT_FALSE(speed.isReady());

    answers[1].complete();
    test::runTask(play);
    test::spinUntil([&] { return sent.size() == 3; });
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[2].method, "speed");
    EXPECT_EQ(sent[2].repeats, 2);
    EXPECT_FALSE(sent[2].sequence);
    answers[2].complete();
    test::runTask(speed);
}

}  // namespace
}  // namespace quorvinel
