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

inline Json json(const QString& text) { return parseJson(text); }
inline Json json(const char* text) { return parseJson(QString::fromUtf8(text)); }

}  // namespace test
}  // namespace quorvinel
