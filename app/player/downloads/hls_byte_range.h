#pragma once

#include <QByteArray>

#include <optional>

namespace quorvinel {

// The part of a file one answer carries.
struct HlsByteRange {
    enum class Kind { whole, partial };
    Kind kind = Kind::whole;
    qint64 start = 0;
    qint64 length = 0;  // bytes to send
    qint64 end() const { return start + length - 1; }
};

// Reads a Range value for a file of `size` bytes. Only one plain range in the
// form "bytes=<first>-<last>" (case-sensitive, no spaces) is honoured; any other
// form, a suffix of 0 bytes and an empty file get the whole file. The range is
// kept inside the file, so every answer carries bytes (there is no 416).
HlsByteRange hlsByteRange(const std::optional<QByteArray>& header, qint64 size);

}  // namespace quorvinel
