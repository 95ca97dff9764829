#include "player/supervision/native_inline_state.h"

#include <cmath>
#include <limits>

namespace quorvinel::player {

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isIntegral(const QVariant& v) { return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float; }

qint64 truncateToInt(double d) {
    if (std::isnan(d)) return 0;
    // 2^63 is exact as a double; anything at or past it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (d >= kLimit) return std::numeric_limits<qint64>::max();
    if (d <= -kLimit) return std::numeric_limits<qint64>::min();
    return qint64(d);
}

bool isTrue(const QVariant& v) { return v.typeId() == QMetaType::Bool && v.toBool(); }

// A texture id must really read as an integer: a stray text is no texture.
std::optional<qint64> readStrictInt(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (isIntegral(v)) return v.toLongLong();
    if (isNumber(v)) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return truncateToInt(d);
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

}  // namespace

qint64 NativeInlinePlayerController::readInt(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    if (value.typeId() == QMetaType::ULongLong) {
        const qulonglong n = value.toULongLong();
        return n > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(n);
    }
    if (isIntegral(value)) return value.toLongLong();
    if (isNumber(value)) return truncateToInt(value.toDouble());
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok) return n;
        const double d = text.toDouble(&ok);
        if (ok) return truncateToInt(d);
    }
    return 0;
}

double NativeInlinePlayerController::readDouble(const QVariant& value, double fallback) {
    if (!value.isValid() || value.isNull()) return fallback;
    if (isNumber(value)) return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok) return d;
    }
    return fallback;
}

Micros NativeInlinePlayerController::millisToMicros(qint64 millis) {
    // Clamping to 2^62 ms would still overflow the microsecond count.
    constexpr qint64 kMaxMillis = std::numeric_limits<Micros::rep>::max() / 1000;
    if (millis <= 0) return Micros{0};
    return std::chrono::milliseconds(std::min(millis, kMaxMillis));
}

bool NativeInlinePlayerController::isSignificantChange(const PlayerValue& old, const PlayerValue& next) {
    const bool coarse = old.isPlaying || next.isPlaying || old.isBuffering || next.isBuffering;
    const bool positionCounts = coarse ? old.position.count() / 800'000 != next.position.count() / 800'000
                                       : old.position != next.position;
    const bool bufferCounts = coarse ? old.bufferedEnd().count() / 2'500'000 != next.bufferedEnd().count() / 2'500'000
                                     : old.buffered != next.buffered;
    return old.isInitialized != next.isInitialized || old.isPlaying != next.isPlaying ||
           old.isBuffering != next.isBuffering || positionCounts || bufferCounts || old.duration != next.duration ||
           old.volume != next.volume || old.playbackSpeed != next.playbackSpeed ||
           old.errorDescription != next.errorDescription || old.size != next.size;
}

NativeInlinePlayerController::Update NativeInlinePlayerController::applyNativeState(const State& old,
                                                                                   const QVariantMap& reply) {
    State state = old;
    const Micros duration = millisToMicros(readInt(reply.value(QStringLiteral("durationMs"))));
    const Micros position = millisToMicros(readInt(reply.value(QStringLiteral("positionMs"))));
    const Micros buffered = millisToMicros(readInt(reply.value(QStringLiteral("bufferedPositionMs"))));
    const qint64 width = readInt(reply.value(QStringLiteral("width")));
    const qint64 height = readInt(reply.value(QStringLiteral("height")));

    std::optional<QString> error;
    const QVariant errorValue = reply.value(QStringLiteral("errorDescription"));
    if (errorValue.typeId() == QMetaType::QString) {
        const QString text = errorValue.toString().trimmed();
        if (!text.isEmpty()) error = text;
    }

    state.hasRenderedFirstFrame = isTrue(reply.value(QStringLiteral("hasRenderedFirstFrame")));
    state.platformViewBound = isTrue(reply.value(QStringLiteral("platformViewBound")));

    if (isTrue(reply.value(QStringLiteral("usePlatformView")))) {
        state.usesPlatformView = true;
        const QVariant viewType = reply.value(QStringLiteral("viewType"));
        if (viewType.typeId() == QMetaType::QString && !viewType.toString().isEmpty()) {
            state.viewType = viewType.toString();
        } else if (!state.viewType) {
            state.viewType = kDefaultViewType;
        }
        state.textureId.reset();
    } else if (const std::optional<qint64> texture = readStrictInt(reply.value(QStringLiteral("textureId")));
               texture && *texture >= 0) {
        state.usesPlatformView = false;
        state.textureId = *texture;
        state.viewType.reset();
    }

    PlayerValue& v = state.value;
    v.duration = duration;
    v.position = position;
    v.buffered = {BufferedRange{Micros{0}, buffered}};
    v.isInitialized = isTrue(reply.value(QStringLiteral("isInitialized")));
    v.isPlaying = isTrue(reply.value(QStringLiteral("isPlaying")));
    v.isBuffering = isTrue(reply.value(QStringLiteral("isBuffering")));
    v.volume = readDouble(reply.value(QStringLiteral("volume")), old.value.volume);
    v.playbackSpeed = readDouble(reply.value(QStringLiteral("playbackSpeed")), old.value.playbackSpeed);
    v.errorDescription = error;
    if (width > 0 && height > 0) v.size = QSizeF(double(width), double(height));

    const bool firstFrameChanged = state.hasRenderedFirstFrame != old.hasRenderedFirstFrame;
    const bool notify = firstFrameChanged || isSignificantChange(old.value, state.value);
    return Update{std::move(state), notify};
}

}  // namespace quorvinel::player
