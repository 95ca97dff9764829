#include "core/async/async.h"
#include "core/prefs/preferences_store.h"
#include "fake_preferences_platform.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace std::chrono_literals;
using quorvinel::Completer;
using quorvinel::MessageException;
using quorvinel::PreconditionError;
using quorvinel::PreferenceMap;
using quorvinel::PreferencesStore;
using quorvinel::PreferenceType;
using quorvinel::PreferenceTypeError;
using quorvinel::PreferenceValue;
using quorvinel::StateException;
using quorvinel::Task;
using quorvinel::test::FakePreferencesPlatform;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;
namespace async = quorvinel::async;
using Reply = FakePreferencesPlatform::Reply;

namespace {

QString storedKey(const QString& key) { return PreferencesStore::kKeyPrefix + key; }

class PrefsTest : public ::testing::Test {
protected:
    void open(const PreferenceMap& initial = {}) {
        for (const auto& [key, value] : initial) platform->stored.insert_or_assign(storedKey(key), value);
        store = runTask(PreferencesStore::create(platform));
    }

    // "true"/"false" for a finished Task<bool>, "" for other successes, else
    // the failure's text form.
    template <class T>
    static QString failureOf(const Task<T>& task) {
        try {
            if constexpr (std::is_same_v<T, bool>) return task.result() ? QString("true") : QString("false");
            task.result();
            return {};
        } catch (...) {
            return quorvinel::errorTextForm(std::current_exception());
        }
    }

    std::shared_ptr<FakePreferencesPlatform> platform = std::make_shared<FakePreferencesPlatform>();
    std::shared_ptr<PreferencesStore> store;
};

// ---- write chain -----------------------------------------------------------

using PreferencesWriteChain = PrefsTest;

TEST_F(PreferencesWriteChain, WritesAreVisibleAtOnceAndReachThePlatformOneAfterAnother) {
    open();
    platform->replies = {Reply::hold, Reply::hold};
    auto first = store->setInt("a", 1);
    auto second = store->setInt("a", 2);
    auto third = store->setString("b", "x");

    EXPECT_EQ(store->getInt("a"), 2) << "readers see the latest write before it persists";
    EXPECT_EQ(store->getString("b"), "x");
    EXPECT_EQ(platform->callLog(), QStringList({"set quorvin.a=Int 1"})) << "the next step waits for the first";
    EXPECT_FALSE(first.isReady());

    platform->release();
    EXPECT_TRUE(runTask(first));
    EXPECT_EQ(platform->callLog(), QStringList({"set quorvin.a=Int 1", "set quorvin.a=Int 2"}));
    EXPECT_FALSE(third.isReady());

    platform->release();
    EXPECT_TRUE(runTask(second));
    EXPECT_TRUE(runTask(third));
    EXPECT_EQ(platform->callLog(),
              QStringList({"set quorvin.a=Int 1", "set quorvin.a=Int 2", "set quorvin.b=String \"x\""}));
    EXPECT_EQ(platform->stored.at(storedKey("a")), PreferenceValue(2));
    EXPECT_EQ(store->getInt("a"), 2);
}

TEST_F(PreferencesWriteChain, RefusedWriteVanishesWhileLaterPendingWritesStay) {
    open({{"a", "old"}});
    platform->replies = {Reply::hold, Reply::hold};
    auto refused = store->setString("a", "new");
    auto later = store->setString("b", "later");
    auto third = store->setString("c", "c1");

    platform->release(Reply::refuse);
    EXPECT_FALSE(runTask(refused));
    EXPECT_EQ(store->getString("a"), "old") << "the refused key shows its persisted value again";
    EXPECT_EQ(store->getString("b"), "later") << "a later pending write stays visible";
    EXPECT_EQ(store->getString("c"), "c1");
    EXPECT_FALSE(later.isReady());

    platform->release(Reply::accept);
    EXPECT_TRUE(runTask(later));
    EXPECT_TRUE(runTask(third));
    EXPECT_EQ(store->getString("b"), "later");
    EXPECT_EQ(platform->stored.at(storedKey("a")), PreferenceValue("old"));
}

TEST_F(PreferencesWriteChain, PlatformAnswerDecidesResultAndWhatReadersSee) {
    struct Row {
        const char* name;
        bool remove;
        Reply reply;
        QString result;  // "true", "false" or the failure text
        std::optional<QString> visible;
    };
    const Row rows[] = {
        {"set accepted", false, Reply::accept, "true", "new"},
        {"set refused", false, Reply::refuse, "false", "old"},
        {"set failed", false, Reply::fail, "Exception: platform write failed", "old"},
        {"remove accepted", true, Reply::accept, "true", std::nullopt},
        {"remove refused", true, Reply::refuse, "false", "old"},
        {"remove failed", true, Reply::fail, "Exception: platform write failed", "old"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform = std::make_shared<FakePreferencesPlatform>();
        open({{"a", "old"}});
        platform->replies = {row.reply};
        int uncaught = 0;
        auto zone = quorvinel::Zone::Spec().onError([&](std::exception_ptr) { ++uncaught; });
        auto write = quorvinel::Zone::run(zone, [&] { return row.remove ? store->remove("a") : store->setString("a", "new"); });
        ASSERT_TRUE(spinUntil([&] { return write.isReady(); }));
        const QString failure = failureOf(write);
        write = {};
        EXPECT_EQ(uncaught, 0) << "a failure the caller awaits is not also reported as uncaught";
        EXPECT_EQ(failure, row.result);
        EXPECT_EQ(store->getString("a"), row.visible);
        // The chain goes on after a refused or failed step.
        EXPECT_TRUE(runTask(store->setBool("after", true)));
        EXPECT_EQ(platform->stored.at(storedKey("after")), PreferenceValue(true));
    }
}

TEST_F(PreferencesWriteChain, RemovingAnAbsentKeyIsNoError) {
    open();
    EXPECT_TRUE(runTask(store->remove("nothing")));
    EXPECT_FALSE(store->containsKey("nothing"));
}

// ---- readers ---------------------------------------------------------------

using PreferencesReaders = PrefsTest;

TEST_F(PreferencesReaders, TypedReadersFailOnlyForAValueOfAnotherType) {
    const std::vector<std::pair<QString, PreferenceValue>> stored = {
        {"bool", true}, {"int", 3}, {"double", 3.0}, {"string", "text"}, {"list", QStringList{"x", "y"}}};
    PreferenceMap initial;
    for (const auto& [key, value] : stored) initial.emplace(key, value);
    open(initial);

    using Reader = std::function<std::optional<PreferenceValue>(const PreferencesStore&, const QString&)>;
    auto reader = [](auto method) -> Reader {
        return [method](const PreferencesStore& s, const QString& key) -> std::optional<PreferenceValue> {
            auto value = (s.*method)(key);
            if (!value) return std::nullopt;
            return PreferenceValue(*value);
        };
    };
    const std::vector<std::pair<PreferenceType, Reader>> readers = {
        {PreferenceType::Bool, reader(&PreferencesStore::getBool)},
        {PreferenceType::Int, reader(&PreferencesStore::getInt)},
        {PreferenceType::Double, reader(&PreferencesStore::getDouble)},
        {PreferenceType::String, reader(&PreferencesStore::getString)},
        {PreferenceType::StringList, reader(&PreferencesStore::getStringList)},
    };
    for (const auto& [key, value] : stored) {
        for (const auto& [type, read] : readers) {
            SCOPED_TRACE((key + " read as " + quorvinel::preferenceTypeName(type)).toStdString());
            if (value.type() == type) {
                EXPECT_EQ(read(*store, key), value);
            } else {
                EXPECT_THROW(read(*store, key), PreferenceTypeError);
            }
            EXPECT_EQ(read(*store, "absent") , std::nullopt) << "absent keys give none for every reader";
            EXPECT_EQ(store->get(key), value) << "a failed read leaves the value as it is";
        }
    }
    EXPECT_EQ(store->get("double")->type(), PreferenceType::Double) << "3.0 stays a Double";
}

TEST_F(PreferencesReaders, StringListsAreCopiedInAndOut) {
    open();
    QStringList mine{"a", "b"};
    auto write = store->setStringList("list", mine);
    mine << "c";
    mine[0] = "changed";
    EXPECT_EQ(store->getStringList("list"), QStringList({"a", "b"}));

    QStringList read = *store->getStringList("list");
    read << "d";
    EXPECT_EQ(store->getStringList("list"), QStringList({"a", "b"}));
    EXPECT_TRUE(runTask(write));
    EXPECT_EQ(platform->stored.at(storedKey("list")), PreferenceValue(QStringList({"a", "b"})));
}

TEST_F(PreferencesReaders, KeysAndContainsFollowTheVisibleValues) {
    open({{"a", 1}, {"b", 2}});
    auto removal = store->remove("a");
    auto addition = store->setBool("c", false);
    EXPECT_FALSE(store->containsKey("a"));
    EXPECT_TRUE(store->containsKey("c"));
    EXPECT_EQ(store->getKeys(), QSet<QString>({"b", "c"}));
    runTask(removal);
    runTask(addition);
    EXPECT_EQ(store->getKeys(), QSet<QString>({"b", "c"}));
}

TEST_F(PreferencesReaders, SetValueRefusesAValueOfAnotherType) {
    open();
    auto write = store->setValue(PreferenceType::Int, "k", PreferenceValue("text"));
    EXPECT_THROW(runTask(write), PreconditionError);
    EXPECT_FALSE(store->containsKey("k"));
    EXPECT_TRUE(platform->calls.empty());
}

// ---- creation --------------------------------------------------------------

class PreferencesCreation : public PrefsTest {
protected:
    void TearDown() override { PreferencesStore::resetInstanceForTesting(); }
};

TEST_F(PreferencesCreation, OnlyPrefixedPlatformKeysAreLoadedWithThePrefixCut) {
    platform->stored = {{storedKey("a"), 1}, {"other.b", 2}, {"quorvinb", 3}, {storedKey(""), 4}};
    store = runTask(PreferencesStore::create(platform));
    EXPECT_EQ(store->getKeys(), QSet<QString>({"a", ""}));
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_EQ(PreferencesStore::kKeyPrefix.size(), 8);
}

TEST_F(PreferencesCreation, FailedCreationIsRetriedAndOneSuccessIsShared) {
    int created = 0;
    platform->failingGetAlls = 1;
    PreferencesStore::resetInstanceForTesting([&] {
        ++created;
        return platform;
    });

    EXPECT_THROW(runTask(PreferencesStore::instance()), MessageException);
    EXPECT_EQ(PreferencesStore::existingInstance(), nullptr);

    platform->holdGetAll = true;
    auto a = PreferencesStore::instance();
    auto b = PreferencesStore::instance();
    EXPECT_EQ(created, 2) << "calls during a creation share it";
    EXPECT_FALSE(a.isReady());
    platform->releaseReads();
    auto storeA = runTask(a);
    auto storeB = runTask(b);
    ASSERT_NE(storeA, nullptr);
    EXPECT_EQ(storeA, storeB);
    EXPECT_EQ(runTask(PreferencesStore::instance()), storeA);
    EXPECT_EQ(PreferencesStore::existingInstance(), storeA);
    EXPECT_EQ(created, 2);
}

// ---- batches ---------------------------------------------------------------

using PreferencesBatches = PrefsTest;

TEST_F(PreferencesBatches, WritesPersistTogetherAfterTheActionAndOnlyTheBatchSeesThem) {
    open({{"a", 1}});
    Completer<void> gate;
    QList<std::optional<qint64>> insideReads;
    auto batch = store->runInBatch([&]() -> Task<void> {
        co_await store->setInt("a", 2);
        co_await store->setString("b", "x");
        co_await async::delay(2ms);
        insideReads << store->getInt("a");
        co_await gate.task();
        insideReads << store->getInt("a");
    });
    ASSERT_TRUE(spinUntil([&] { return insideReads.size() == 1; }));
    EXPECT_EQ(store->getInt("a"), 1) << "readers outside do not see the running batch";
    EXPECT_FALSE(store->containsKey("b"));
    EXPECT_TRUE(platform->calls.empty());

    gate.complete();
    runTask(batch);
    EXPECT_EQ(insideReads, (QList<std::optional<qint64>>{2, 2}));
    EXPECT_EQ(platform->callLog(), QStringList({"batch +quorvin.a=Int 2 +quorvin.b=String \"x\""}));
    EXPECT_EQ(store->getInt("a"), 2);
    EXPECT_EQ(store->getString("b"), "x");
}

TEST_F(PreferencesBatches, LastWriteOfAKeyInsideTheBatchWins) {
    struct Row {
        const char* name;
        std::function<Task<void>(PreferencesStore&)> action;
        QStringList calls;
        std::optional<QString> after;
    };
    const Row rows[] = {
        {"set then remove",
         [](PreferencesStore& s) -> Task<void> {
             co_await s.setString("k", "new");
             co_await s.remove("k");
         },
         {"batch -quorvin.k"}, std::nullopt},
        {"remove then set",
         [](PreferencesStore& s) -> Task<void> {
             co_await s.remove("k");
             co_await s.setString("k", "new");
         },
         {"batch +quorvin.k=String \"new\""}, "new"},
        {"two sets",
         [](PreferencesStore& s) -> Task<void> {
             co_await s.setString("k", "first");
             co_await s.setString("k", "second");
         },
         {"batch +quorvin.k=String \"second\""}, "second"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform = std::make_shared<FakePreferencesPlatform>();
        open({{"k", "old"}});
        runTask(store->runInBatch([&] { return row.action(*store); }));
        EXPECT_EQ(platform->callLog(), row.calls);
        EXPECT_EQ(store->getString("k"), row.after);
        EXPECT_EQ(platform->stored.count(storedKey("k")) > 0, row.after.has_value());
    }
}

TEST_F(PreferencesBatches, EmptyBatchMakesNoPlatformCall) {
    open({{"a", 1}});
    const int readsBefore = platform->getAllCalls;
    auto value = runTask(store->runInBatch([&]() -> Task<qint64> {
        co_await async::delay(1ms);
        co_return *store->getInt("a");
    }));
    EXPECT_EQ(value, 1) << "the action's result reaches the caller";
    EXPECT_TRUE(platform->calls.empty());
    EXPECT_EQ(platform->getAllCalls, readsBefore);
}

TEST_F(PreferencesBatches, NestedBatchJoinsTheOuterOne) {
    open();
    Task<void> inner;
    auto outer = store->runInBatch([&]() -> Task<void> {
        co_await store->setInt("a", 1);
        inner = store->runInBatch([&]() -> Task<void> {
            co_await async::delay(1ms);
            co_await store->setInt("b", 2);
        });
        co_await inner;
        EXPECT_TRUE(platform->calls.empty()) << "a nested batch never commits on its own";
        EXPECT_EQ(store->getInt("b"), 2);
        co_await store->setInt("c", 3);
    });
    runTask(outer);
    EXPECT_EQ(platform->callLog(),
              QStringList({"batch +quorvin.a=Int 1 +quorvin.b=Int 2 +quorvin.c=Int 3"}));
}

TEST_F(PreferencesBatches, JoinedFailureCaughtByTheOuterActionAbortsTheWholeBatch) {
    open({{"a", 0}});
    bool caught = false;
    auto outer = store->runInBatch([&]() -> Task<void> {
        co_await store->setInt("a", 1);
        try {
            co_await store->runInBatch([&]() -> Task<void> {
                co_await store->setInt("b", 2);
                co_await async::delay(1ms);
                throw MessageException("inner failed");
            });
        } catch (const MessageException&) {
            caught = true;
        }
        co_await store->setInt("c", 3);
    });
    ASSERT_TRUE(spinUntil([&] { return outer.isReady(); }));
    EXPECT_TRUE(caught);
    EXPECT_EQ(failureOf(outer), "Bad state: Preferences batch was aborted");
    EXPECT_TRUE(platform->calls.empty());
    EXPECT_EQ(store->getInt("a"), 0);
    EXPECT_FALSE(store->containsKey("b"));
    EXPECT_FALSE(store->containsKey("c"));
}

TEST_F(PreferencesBatches, FailedActionDropsTheBatchAndPassesItsFailure) {
    open();
    auto batch = store->runInBatch([&]() -> Task<void> {
        co_await store->setInt("a", 1);
        co_await async::delay(1ms);
        throw MessageException("action failed");
    });
    ASSERT_TRUE(spinUntil([&] { return batch.isReady(); }));
    EXPECT_EQ(failureOf(batch), "Exception: action failed");
    EXPECT_TRUE(platform->calls.empty());
    EXPECT_FALSE(store->containsKey("a"));
    // The chain goes on.
    EXPECT_TRUE(runTask(store->setInt("a", 5)));
}

// Every kind of continuation the action starts carries the batch: child
// tasks, awaits on timers, single-shot timers and posted callbacks.
TEST_F(PreferencesBatches, BatchTravelsThroughTimersPostsAndChildTasks) {
    open();
    QObject context;
    Completer<void> timerDone;
    Completer<void> postDone;
    auto grandchild = [&]() -> Task<void> {
        co_await async::delay(2ms);
        co_await store->setString("grandchild", "g");
    };
    auto child = [&]() -> Task<void> {
        co_await async::delay(3ms);
        co_await store->setString("child", "c");
        co_await grandchild();
    };
    auto batch = store->runInBatch([&]() -> Task<void> {
        async::singleShot(4ms, &context, [&] {
            (void)store->setString("timer", "t");
            timerDone.complete();
        });
        async::post([&] {
            (void)store->setString("posted", "p");
            postDone.complete();
        });
        Task<void> running = child();
        co_await async::delay(1ms);
        co_await running;
        co_await timerDone.task();
        co_await postDone.task();
        EXPECT_EQ(store->getString("timer"), "t");
    });
    runTask(batch);
    EXPECT_EQ(platform->callLog(),
              QStringList({"batch +quorvin.child=String \"c\" +quorvin.grandchild=String \"g\" "
                           "+quorvin.posted=String \"p\" +quorvin.timer=String \"t\""}));
}

TEST_F(PreferencesBatches, WorkThatOutlivesTheActionWritesTheNormalWay) {
    open();
    Completer<void> later;
    Task<void> straggler;
    auto stragglerBody = [&]() -> Task<void> {
        co_await later.task();
        EXPECT_FALSE(store->inBatch()) << "a closed batch is never active again";
        co_await store->setInt("after", 2);
    };
    auto batch = store->runInBatch([&]() -> Task<void> {
        co_await store->setInt("inside", 1);
        straggler = stragglerBody();
    });
    runTask(batch);
    EXPECT_FALSE(store->containsKey("after"));
    later.complete();
    runTask(straggler);
    EXPECT_EQ(platform->callLog(), QStringList({"batch +quorvin.inside=Int 1", "set quorvin.after=Int 2"}));
}

TEST_F(PreferencesBatches, BatchStartsAfterEarlierWritesAndLaterWritesWaitForIt) {
    open();
    platform->replies = {Reply::hold};
    auto earlier = store->setInt("earlier", 1);
    bool started = false;
    Completer<void> gate;
    auto batch = store->runInBatch([&]() -> Task<void> {
        started = true;
        co_await store->setInt("inside", 2);
        co_await gate.task();
        EXPECT_FALSE(store->containsKey("outside")) << "the batch's readers do not see outside writes";
    });
    EXPECT_FALSE(started);
    platform->release();
    ASSERT_TRUE(runTask(earlier));
    EXPECT_TRUE(started);

    auto outside = store->setInt("outside", 3);
    EXPECT_EQ(store->getInt("outside"), 3) << "outside writes are visible at once";
    EXPECT_FALSE(store->containsKey("inside"));
    gate.complete();
    runTask(batch);
    EXPECT_EQ(store->getInt("outside"), 3) << "a pending outside write stays visible over the commit";
    EXPECT_TRUE(runTask(outside));
    EXPECT_EQ(platform->callLog(),
              QStringList({"set quorvin.earlier=Int 1", "batch +quorvin.inside=Int 2", "set quorvin.outside=Int 3"}));
    EXPECT_EQ(store->getInt("inside"), 2);
}

// The batch's zone must not outlive the action's suspensions: an await that
// needs no suspension (a finished write, a child that returns at once) once
// left it current in the event loop, and an unrelated write joined the batch.
TEST_F(PreferencesBatches, ReadyAwaitsInsideTheActionKeepOutsideWritesOutside) {
    open();
    bool parked = false;
    Completer<void> gate;
    auto batch = store->runInBatch([&]() -> Task<void> {
        co_await async::delay(1ms);
        co_await store->setInt("inside", 1);  // answered at once inside a batch
        parked = true;
        co_await gate.task();
    });
    ASSERT_TRUE(spinUntil([&] { return parked; }));
    EXPECT_FALSE(store->inBatch());
    Task<bool> outside;
    QTimer::singleShot(1ms, [&] { outside = store->setInt("outside", 2); });
    ASSERT_TRUE(spinUntil([&] { return outside.isValid(); }));
    EXPECT_FALSE(outside.isReady()) << "the outside write joined the running batch";
    gate.complete();
    runTask(batch);
    EXPECT_TRUE(runTask(outside));
    EXPECT_EQ(platform->callLog(), QStringList({"batch +quorvin.inside=Int 1", "set quorvin.outside=Int 2"}));
    EXPECT_EQ(platform->stored.count(storedKey("outside")), 1u);
}

TEST_F(PreferencesBatches, CommitOutcomeTable) {
    struct Row {
        const char* name;
        bool batchSupported;
        std::deque<Reply> replies;
        QString failure;  // "" for success
        QStringList calls;
        QSet<QString> keysAfter;  // what readers see afterwards = what the platform holds
        bool reread;
    };
    const QStringList oneBatch{"batch -quorvin.gone +quorvin.x=Int 1 +quorvin.y=Int 2"};
    const QStringList perKey{"remove quorvin.gone", "set quorvin.x=Int 1", "set quorvin.y=Int 2"};
    const Row rows[] = {
        {"batch write accepted", true, {}, "", oneBatch, {"x", "y", "kept"}, false},
        {"batch write refused", true, {Reply::refuse}, "Bad state: Preferences batch failed to persist", oneBatch,
         {"gone", "kept"}, true},
        {"batch write failed", true, {Reply::fail}, "Exception: platform write failed", oneBatch, {"gone", "kept"}, true},
        {"no batch write: one call per key", false, {}, "", perKey, {"x", "y", "kept"}, false},
        {"no batch write: second set refused", false, {Reply::accept, Reply::accept, Reply::refuse},
         "Bad state: Preferences batch failed to persist", perKey, {"x", "kept"}, true},
        {"no batch write: removal refused", false, {Reply::refuse}, "Bad state: Preferences batch failed to persist",
         {"remove quorvin.gone"}, {"gone", "kept"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform = std::make_shared<FakePreferencesPlatform>();
        platform->batchSupported = row.batchSupported;
        open({{"gone", 0}, {"kept", 0}});
        const int readsBefore = platform->getAllCalls;
        platform->replies = row.replies;
        auto batch = store->runInBatch([&]() -> Task<void> {
            co_await store->setInt("x", 1);
            co_await store->setInt("y", 2);
            co_await store->remove("gone");
        });
        ASSERT_TRUE(spinUntil([&] { return batch.isReady(); }));
        EXPECT_EQ(failureOf(batch), row.failure);
        EXPECT_EQ(platform->callLog(), row.calls);
        EXPECT_EQ(store->getKeys(), row.keysAfter);
        QSet<QString> platformKeys;
        for (const auto& [key, value] : platform->stored) platformKeys.insert(key.mid(8));
        EXPECT_EQ(platformKeys, row.keysAfter) << "memory matches what is really stored";
        EXPECT_EQ(platform->getAllCalls - readsBefore, row.reread ? 1 : 0);
    }
}

TEST_F(PreferencesBatches, FailedReReadAfterAFailedCommitKeepsTheLastKnownValues) {
    open({{"a", 1}});
    platform->replies = {Reply::fail};
    platform->failingGetAlls = 1;
    auto batch = store->runInBatch([&]() -> Task<void> { co_await store->setInt("b", 2); });
    ASSERT_TRUE(spinUntil([&] { return batch.isReady(); }));
    EXPECT_EQ(failureOf(batch), "Exception: platform write failed");
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_FALSE(store->containsKey("b"));
}

TEST_F(PreferencesBatches, BatchesOfTwoStoresStayApart) {
    open({{"a", 1}});
    auto otherPlatform = std::make_shared<FakePreferencesPlatform>();
    auto other = runTask(PreferencesStore::create(otherPlatform));
    auto batch = store->runInBatch([&]() -> Task<void> {
        co_await store->setInt("a", 2);
        co_await other->runInBatch([&]() -> Task<void> {
            co_await other->setInt("o", 1);
            co_await async::delay(1ms);
            EXPECT_EQ(store->getInt("a"), 2) << "the outer store's batch stays active inside the other's";
            EXPECT_TRUE(store->inBatch());
        });
        EXPECT_EQ(otherPlatform->callLog(), QStringList({"batch +quorvin.o=Int 1"}));
        EXPECT_TRUE(platform->calls.empty());
    });
    runTask(batch);
    EXPECT_EQ(platform->callLog(), QStringList({"batch +quorvin.a=Int 2"}));
}

}  // namespace
