#pragma once

#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <deque>
#include <unistd.h>

namespace quorvinel::test {

// An in-memory keyring that records its calls and can hold them, as a
// locked keyring waiting for its password prompt does.
class TestSecureStore : public InMemorySecureStore {
public:
    QStringList calls;
    bool hold = false;

    Task<std::optional<QString>> read(const QString& key) override {
        calls << "read " + key;
        if (hold) return held<std::optional<QString>>([this, key] { return InMemorySecureStore::read(key); });
        return InMemorySecureStore::read(key);
    }
    Task<void> write(const QString& key, const QString& value) override {
        calls << "write " + key;
        if (hold) return held<void>([this, key, value] { return InMemorySecureStore::write(key, value); });
        return InMemorySecureStore::write(key, value);
    }
    Task<void> remove(const QString& key) override {
        calls << "remove " + key;
        if (hold) return held<void>([this, key] { return InMemorySecureStore::remove(key); });
        return InMemorySecureStore::remove(key);
    }

    size_t heldCount() const { return releases_.size(); }
    // Runs the oldest held call now and passes its outcome on.
    void releaseOne() {
        auto release = std::move(releases_.front());
        releases_.pop_front();
        release();
    }
    void releaseAll() {
        hold = false;
        while (!releases_.empty()) releaseOne();
    }

private:
    template <class T, class F>
    Task<T> held(F run) {
        Completer<T> done;
        releases_.push_back([done, run]() mutable {
            Task<T> outcome = run();
            try {
                if constexpr (std::is_void_v<T>) {
                    outcome.result();
                    done.complete();
                } else {
                    done.complete(outcome.result());
                }
            } catch (...) {
                done.completeError(std::current_exception());
            }
        });
        return done.task();
    }

    std::deque<std::function<void()>> releases_;
};

// Whatever the process writes to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~StderrCapture() { restore(); }
    QString text() {
        std::fflush(stderr);
        QFile read(file_.fileName());
        read.open(QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    }
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

// A fresh guest session over a fake preferences platform and an in-memory keyring.
class SessionTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        PreferencesStore::resetInstanceForTesting([p = platform] { return p; });
        UserSession::resetForTesting(secure);
    }
    void TearDown() override {
        secure->releaseAll();
        PreferencesStore::resetInstanceForTesting();
        UserSession::resetForTesting(std::make_shared<InMemorySecureStore>());
    }

    UserSession& session() { return UserSession::instance(); }
    // As after a restart: the preferences are read again from the platform.
    void reopen() {
        PreferencesStore::resetInstanceForTesting([p = platform] { return p; });
        UserSession::resetForTesting(secure);
    }

    void stored(const QString& key, const PreferenceValue& value) {
        platform->stored.insert_or_assign(PreferencesStore::kKeyPrefix + key, value);
    }
    std::optional<PreferenceValue> platformValue(const QString& key) const {
        auto it = platform->stored.find(PreferencesStore::kKeyPrefix + key);
        if (it == platform->stored.end()) return std::nullopt;
        return it->second;
    }
    // Stored keys without the prefix.
    QStringList platformKeys() const {
        QStringList keys;
        for (const auto& [key, value] : platform->stored) keys << QString(key).remove(0, PreferencesStore::kKeyPrefix.size());
        return keys;
    }
    // The writes that reached the platform, without the prefix.
    QStringList writes() const { return platform->callLog().replaceInStrings(PreferencesStore::kKeyPrefix, ""); }
    // Whether `secret` appears anywhere in the preferences.
    bool preferencesHold(const QString& secret) const {
        for (const auto& [key, value] : platform->stored) {
            if (value.debugText().contains(secret)) return true;
        }
        return false;
    }

    std::shared_ptr<FakePreferencesPlatform> platform = std::make_shared<FakePreferencesPlatform>();
    std::shared_ptr<TestSecureStore> secure = std::make_shared<TestSecureStore>();
};

}  // namespace quorvinel::test
