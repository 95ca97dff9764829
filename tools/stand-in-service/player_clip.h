#pragma once

#include <QString>

namespace standin {

// The stand-in player's video: 90 s of ffmpeg's test bars with their seconds
// counter and a tone, VP8 and Opus in WebM, 320 × 180 at 10 frames a second
// (small, so that making it stays cheap). The build makes it once, into the
// build tree (target quorvinel_stand_in_clip).
class PlayerClip {
public:
    static constexpr int kSeconds = 90;

    // The clip's file. Throws std::runtime_error when the build has not made it.
    static QString path();
};

}  // namespace standin
