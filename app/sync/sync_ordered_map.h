#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace quorvinel {

// A map from sync key to value that keeps the order in which keys were first
// added: stored maps are read "first n entries in stored order", written back
// as JSON text compared with the stored text, and sent entry by entry, so the
// order has to survive a round trip. Assigning an existing key keeps its place.
template <class V>
class SyncOrderedMap {
public:
    using Entry = std::pair<QString, V>;

    SyncOrderedMap() = default;
    SyncOrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) insert(entry.first, entry.second);
    }

    qsizetype size() const { return qsizetype(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    bool contains(const QString& key) const { return index_.contains(key); }

    const V* find(const QString& key) const {
        const auto it = index_.constFind(key);
        return it == index_.constEnd() ? nullptr : &entries_[size_t(*it)].second;
    }
    std::optional<V> value(const QString& key) const {
        const V* found = find(key);
        return found ? std::optional<V>(*found) : std::nullopt;
    }

    void insert(const QString& key, V value) {
        const auto it = index_.constFind(key);
        if (it != index_.constEnd()) {
            entries_[size_t(*it)].second = std::move(value);
            return;
        }
        index_.insert(key, qsizetype(entries_.size()));
        entries_.emplace_back(key, std::move(value));
    }

    bool remove(const QString& key) {
        const auto it = index_.constFind(key);
        if (it == index_.constEnd()) return false;
        const qsizetype at = *it;
        index_.erase(it);
        entries_.erase(entries_.begin() + at);
        for (size_t i = size_t(at); i < entries_.size(); ++i) index_[entries_[i].first] = qsizetype(i);
        return true;
    }

    // The entries for which keep(key, value) holds, in order.
    template <class Keep>
    SyncOrderedMap filtered(Keep keep) const {
        SyncOrderedMap out;
        for (const Entry& entry : entries_) {
            if (keep(entry.first, entry.second)) out.insert(entry.first, entry.second);
        }
        return out;
    }

    QStringList keys() const {
        QStringList out;
        out.reserve(size());
        for (const Entry& entry : entries_) out.push_back(entry.first);
        return out;
    }

    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

    // Same entries in the same order.
    bool operator==(const SyncOrderedMap& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    QHash<QString, qsizetype> index_;
};

using SyncIntMap = SyncOrderedMap<qint64>;
using SyncTextMap = SyncOrderedMap<QString>;

// A set of sync keys in the order they were first added.
class SyncKeySet {
public:
    SyncKeySet() = default;
    SyncKeySet(std::initializer_list<QString> keys) {
        for (const QString& key : keys) insert(key);
    }

    qsizetype size() const { return keys_.size(); }
    bool isEmpty() const { return keys_.isEmpty(); }
    bool contains(const QString& key) const { return keys_.contains(key); }
    void insert(const QString& key) { keys_.insert(key, true); }
    bool remove(const QString& key) { return keys_.remove(key); }

    template <class Keep>
    SyncKeySet filtered(Keep keep) const {
        SyncKeySet out;
        for (const auto& entry : keys_) {
            if (keep(entry.first)) out.insert(entry.first);
        }
        return out;
    }

    QStringList values() const { return keys_.keys(); }

    bool operator==(const SyncKeySet& other) const { return keys_ == other.keys_; }

private:
    SyncOrderedMap<bool> keys_;
};

}  // namespace quorvinel
