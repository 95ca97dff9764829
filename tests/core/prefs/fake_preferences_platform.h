#pragma once

#include "core/errors.h"
#include "core/prefs/preferences_platform.h"

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>
#include "support/qt_printers.h"

namespace quorvinel {
inline void PrintTo(const PreferenceValue& value, std::ostream* out) { *out << value.debugText().toStdString(); }
}  // namespace quorvinel

namespace quorvinel::test {

// An in-memory platform that records every call and answers as scripted:
// each write call takes the next reply from `replies` (accept when empty).
// Held calls wait until the test releases them.
class FakePreferencesPlatform : public PreferencesPlatform {
public:
    enum class Reply { accept, refuse, fail, hold };

    struct Call {
        QString op;  // "set", "remove", "batch"
        QString key;
        PreferenceValue value;
        PreferenceMap sets;
        PreferenceKeySet removed;
    };

    PreferenceMap stored;  // prefixed keys
    std::vector<Call> calls;
    std::deque<Reply> replies;
    bool batchSupported = true;
    int getAllCalls = 0;
    int failingGetAlls = 0;  // the next n reads fail
    bool holdGetAll = false;

    Task<PreferenceMap> getAll() override {
        ++getAllCalls;
        if (failingGetAlls > 0) {
            --failingGetAlls;
            return Task<PreferenceMap>::fromError(std::make_exception_ptr(MessageException("platform read failed")));
        }
        if (holdGetAll) {
            Completer<PreferenceMap> completer;
            heldReads.push_back(completer);
            return completer.task();
        }
        return Task<PreferenceMap>::fromValue(stored);
    }

    Task<bool> setValue(const QString& key, const PreferenceValue& value) override {
        return answer(Call{"set", key, value, {}, {}}, [this, key, value] { stored.insert_or_assign(key, value); });
    }

    Task<bool> remove(const QString& key) override {
        return answer(Call{"remove", key, {}, {}, {}}, [this, key] { stored.erase(key); });
    }

    Task<bool> setBatch(const PreferenceMap& sets, const PreferenceKeySet& removed) override {
        if (!batchSupported) return PreferencesPlatform::setBatch(sets, removed);
        return answer(Call{"batch", {}, {}, sets, removed}, [this, sets, removed] {
            for (const auto& key : removed) stored.erase(key);
            for (const auto& [key, value] : sets) stored.insert_or_assign(key, value);
        });
    }

    // Finishes the oldest held write: accepted (and applied), refused, or failed.
    void release(Reply reply = Reply::accept) {
        Held held = std::move(heldWrites.front());
        heldWrites.pop_front();
        if (reply == Reply::accept) held.apply();
        if (reply == Reply::fail) held.completer.completeError(MessageException("platform write failed"));
        else held.completer.complete(reply == Reply::accept);
    }
    size_t heldCount() const { return heldWrites.size(); }

    void releaseReads() {
        auto reads = std::move(heldReads);
        heldReads.clear();
        holdGetAll = false;
        for (auto& completer : reads) completer.complete(stored);
    }

    // Compact call log: "set quorvin.a=Int 1", "remove quorvin.b", "batch -quorvin.b +quorvin.a=Int 1".
    QStringList callLog() const {
        QStringList log;
        for (const auto& call : calls) {
            if (call.op == "set") log << QStringLiteral("set %1=%2").arg(call.key, call.value.debugText());
            else if (call.op == "remove") log << QStringLiteral("remove %1").arg(call.key);
            else {
                QStringList parts{QStringLiteral("batch")};
                for (const auto& key : call.removed) parts << QLatin1Char('-') + key;
                for (const auto& [key, value] : call.sets) parts << QStringLiteral("+%1=%2").arg(key, value.debugText());
                log << parts.join(QLatin1Char(' '));
            }
        }
        return log;
    }

private:
    struct Held {
        Completer<bool> completer;
        std::function<void()> apply;
    };

    Task<bool> answer(Call call, std::function<void()> apply) {
        calls.push_back(std::move(call));
        Reply reply = Reply::accept;
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        }
        switch (reply) {
        case Reply::accept:
            apply();
            return Task<bool>::fromValue(true);
        case Reply::refuse:
            return Task<bool>::fromValue(false);
        case Reply::fail:
            return Task<bool>::fromError(std::make_exception_ptr(MessageException("platform write failed")));
        case Reply::hold:
            break;
        }
        Completer<bool> completer;
        heldWrites.push_back(Held{completer, std::move(apply)});
        return completer.task();
    }

    std::deque<Held> heldWrites;
    std::vector<Completer<PreferenceMap>> heldReads;
};

}  // namespace quorvinel::test
