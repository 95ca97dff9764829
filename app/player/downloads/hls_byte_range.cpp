#include "player/downloads/hls_byte_range.h"

#include <algorithm>
#include <limits>

namespace quorvinel {

namespace {

// Decimal digits as a number; none when the value passes qint64.
std::optional<qint64> readDigits(QByteArrayView digits) {
    qint64 value = 0;
    for (char c : digits) {
        const int digit = c - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool allDigits(QByteArrayView text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

HlsByteRange whole(qint64 size) { return {HlsByteRange::Kind::whole, 0, size}; }

}  // namespace

HlsByteRange hlsByteRange(const std::optional<QByteArray>& header, qint64 size) {
    if (size <= 0) return whole(0);
    if (!header) return whole(size);
    const QByteArrayView value = QByteArrayView(*header).trimmed();
    if (!value.startsWith("bytes=")) return whole(size);
    const QByteArrayView rangeSet = value.sliced(6);
    const qsizetype dash = rangeSet.indexOf('-');
    if (dash < 0) return whole(size);
    const QByteArrayView first = rangeSet.first(dash);
    const QByteArrayView second = rangeSet.sliced(dash + 1);
    if (!allDigits(first) || !allDigits(second)) return whole(size);
    if (first.isEmpty() && second.isEmpty()) return whole(size);

    const qint64 last = size - 1;
    if (first.isEmpty()) {
        // A number too large to read counts as 0.
        const qint64 suffix = readDigits(second).value_or(0);
        if (suffix < 1) return whole(size);
        const qint64 start = suffix >= size ? 0 : size - suffix;
        return {HlsByteRange::Kind::partial, start, size - start};
    }
    // Kept inside the file: a first byte past it serves the last one, a last
    // byte before the first serves the first one alone.
    const qint64 start = std::clamp<qint64>(readDigits(first).value_or(0), 0, last);
    qint64 end = last;
    if (!second.isEmpty()) {
        // An end too large to read lies past the file, so it is cut like any other.
        end = readDigits(second).value_or(last);
    }
    end = std::clamp<qint64>(end, start, last);
    return {HlsByteRange::Kind::partial, start, end - start + 1};
}

}  // namespace quorvinel
