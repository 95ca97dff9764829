#pragma once

#include "core/json.h"
#include "sync/sync_ordered_map.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quorvinel {

template <class V>
void PrintTo(const SyncOrderedMap<V>& map, std::ostream* out) {
    for (const auto& [key, value] : map) *out << key.toStdString() << "=" << ::testing::PrintToString(value) << " ";
}
inline void PrintTo(const SyncKeySet& keys, std::ostream* out) { *out << keys.values().join(u' ').toStdString(); }

namespace test {

// A fixed record time: 2024-03-05 12:00 UTC.
inline constexpr qint64 kAt = 1'709'640'000'000;

inline Json json(const QString& text) { return parseJson(text); }
inline Json json(const char* text) { return parseJson(QString::fromUtf8(text)); }

}  // namespace test
}  // namespace quorvinel
