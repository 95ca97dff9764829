#include "player/supervision/playback_supervisor.h"

#include <gtest/gtest.h>

namespace quorvinel::player {
namespace {

TEST(PlaybackSupervisorTest, Builds) { SUCCEED(); }

}  // namespace
}  // namespace quorvinel::player
