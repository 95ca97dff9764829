#pragma once

#include <QByteArray>

#include <optional>

namespace quorvinel {

// The part of a file one answer carries.
struct HlsByteRange {
    enum class Kind { whole, partial, unsatisfiable };
    Kind kind = Kind::whole;
    qint64 start = 0;
    qint64 length = 0;  // bytes to send; 0 for an unsatisfiable range
    qint64 end() const { return start + length - 1; }
};

// Reads a Range value for a file of `size` bytes. Only one plain range in the
// form "bytes=<first>-<last>" (case-sensitive, no spaces) is honoured; any other
// form, a reversed range and an empty file get the whole file. A first byte at
// or past the end, a first byte or suffix length too large to read, and a
// suffix of 0 bytes cannot be satisfied (416). An end past the file is cut.
HlsByteRange hlsByteRange(const std::optional<QByteArray>& header, qint64 size);

}  // namespace quorvinel
