#pragma once

// The value of the native inline player, rebuilt from the replies of the
// native side's state poll. No native controller exists on this platform;
// what stands in its place (and the tests) use these pure steps.

#include "player/engine/player_value.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace quorvinel::player {

class NativeInlinePlayerController {
public:
    static inline const QString kDefaultViewType = QStringLiteral("anime_app/inline_player_surface_view");

    struct State {
        PlayerValue value;
        std::optional<qint64> textureId;
        bool usesPlatformView = false;
        std::optional<QString> viewType;
        bool platformViewBound = false;
        bool hasRenderedFirstFrame = false;
    };

    struct Update {
        State state;
        // Listeners are told about the new value.
        bool notify = false;
    };

    // One reply of "getInlineNativePlayerState" applied to `old`.
    static Update applyNativeState(const State& old, const QVariantMap& reply);
    static bool isSignificantChange(const PlayerValue& old, const PlayerValue& next);
    // An int; a number truncated; a numeric text parsed; else 0. Numbers
    // beyond 64 bits saturate.
    static qint64 readInt(const QVariant& value);
    // A double; a number; a numeric text; else `fallback`.
    static double readDouble(const QVariant& value, double fallback);
    // Milliseconds as a duration: negative is 0, and the count saturates where
    // microseconds would no longer fit.
    static Micros millisToMicros(qint64 millis);
};

}  // namespace quorvinel::player
