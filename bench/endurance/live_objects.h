#pragma once

// Every live QObject of the process by class, through Qt's object hooks (the
// ones object inspectors use), so a round can tell which objects each run
// leaves behind. Installed before the first object it should see.

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <vector>

extern quintptr Q_CORE_EXPORT qtHookData[];

namespace quorvinel::bench {

class LiveObjects {
public:
    using Counts = QHash<QString, int>;

    static void install() {
        // Qt's hook table: [3] is called after each QObject's construction
        // starts, [4] when its destruction ends.
        constexpr int kAdd = 3, kRemove = 4;
        previousAdd() = reinterpret_cast<Hook>(qtHookData[kAdd]);
        previousRemove() = reinterpret_cast<Hook>(qtHookData[kRemove]);
        qtHookData[kAdd] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemove] = reinterpret_cast<quintptr>(&removed);
    }

    // Live objects by their most derived class (QML types by their QML name).
    static Counts count() {
        QMutexLocker lock(&mutex());
        Counts counts;
        for (QObject* object : objects()) ++counts[QString::fromLatin1(object->metaObject()->className())];
        return counts;
    }

    // The classes whose count changed from `before` to `after`, largest change first.
    static QString difference(const Counts& before, const Counts& after, int limit = 25) {
        std::vector<std::pair<QString, int>> changes;
        for (auto it = after.begin(); it != after.end(); ++it) {
            const int change = it.value() - before.value(it.key());
            if (change != 0) changes.push_back({it.key(), change});
        }
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (!after.contains(it.key())) changes.push_back({it.key(), -it.value()});
        }
        std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) {
            return std::abs(a.second) != std::abs(b.second) ? std::abs(a.second) > std::abs(b.second) : a.first < b.first;
        });
        QString text;
        for (std::size_t i = 0; i < changes.size() && int(i) < limit; ++i) {
            text += QStringLiteral("  %1 %2\n").arg(changes[i].second, 5).arg(changes[i].first);
        }
        return text;
    }
    static int total(const Counts& counts) {
        int sum = 0;
        for (const int n : counts) sum += n;
        return sum;
    }

private:
    using Hook = void (*)(QObject*);
    static Hook& previousAdd() {
        static Hook hook = nullptr;
        return hook;
    }
    static Hook& previousRemove() {
        static Hook hook = nullptr;
        return hook;
    }
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    static std::unordered_set<QObject*>& objects() {
        static auto* set = new std::unordered_set<QObject*>;  // outlives every static QObject
        return *set;
    }
    static void added(QObject* object) {
        {
            QMutexLocker lock(&mutex());
            objects().insert(object);
        }
        if (previousAdd()) previousAdd()(object);
    }
    static void removed(QObject* object) {
        {
            QMutexLocker lock(&mutex());
            objects().erase(object);
        }
        if (previousRemove()) previousRemove()(object);
    }
};

}  // namespace quorvinel::bench
