#include "core/async/async.h"
#include "core/async/task.h"
#include "core/async/zone.h"
#include "core/errors.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

using namespace std::chrono_literals;
using quorvinel::Completer;
using quorvinel::Task;
using quorvinel::Zone;
using quorvinel::ZoneKey;
using quorvinel::test::runTask;
using quorvinel::test::spinFor;
using quorvinel::test::spinUntil;
namespace async = quorvinel::async;

namespace {

const ZoneKey<QString> kName{"name"};
const ZoneKey<int> kDepth{"depth"};

QString currentName() {
    const QString* name = Zone::lookup(kName);
    return name ? *name : QStringLiteral("<none>");
}

Zone::Spec named(const QString& name) { return Zone::Spec().with(kName, name); }

Task<QString> childReadsName() {
    co_await async::delay(5ms);
    co_return currentName();
}

Task<QStringList> readsAcrossAwaits() {
    QStringList seen;
    seen << currentName();
    co_await async::delay(10ms);
    seen << currentName();
    co_await async::yieldToLoop();
    seen << currentName();
    seen << co_await childReadsName();
    co_await async::delay(1ms);
    seen << currentName();
    co_return seen;
}

Task<int> failsAfterAwait(std::chrono::milliseconds wait) {
    co_await async::delay(wait);
    throw quorvinel::MessageException(QStringLiteral("boom"));
}

}  // namespace

TEST(ZoneTest, ValueSurvivesAwaitsAndReachesChildTasks) {
    auto task = Zone::run(named("outer"), [] { return readsAcrossAwaits(); });
    EXPECT_EQ(currentName(), "<none>") << "the zone must not leak out of Zone::run";
    EXPECT_EQ(runTask(task), QStringList({"outer", "outer", "outer", "outer", "outer"}));
    EXPECT_EQ(currentName(), "<none>") << "the event loop must not run in the task's zone";
}

TEST(ZoneTest, InnerZoneShadowsOuterAndOuterReturns) {
    auto body = []() -> Task<QStringList> {
        QStringList seen;
        seen << currentName();
        QString inner = co_await Zone::run(named("inner").with(kDepth, 2), [] { return childReadsName(); });
        seen << inner;
        co_await async::delay(5ms);
        seen << currentName();
        const int* depth = Zone::lookup(kDepth);
        seen << (depth ? QString::number(*depth) : QStringLiteral("no depth"));
        co_return seen;
    };
    auto task = Zone::run(named("outer").with(kDepth, 1), body);
    EXPECT_EQ(runTask(task), QStringList({"outer", "inner", "outer", "1"}));
}

TEST(ZoneTest, InterleavedTasksKeepTheirOwnValues) {
    auto worker = [](int steps) -> Task<QStringList> {
        QStringList seen;
        for (int i = 0; i < steps; ++i) {
            co_await async::delay(std::chrono::milliseconds(1 + (i % 3)));
            seen << currentName();
        }
        co_return seen;
    };
    auto a = Zone::run(named("a"), [&] { return worker(20); });
    auto b = Zone::run(named("b"), [&] { return worker(20); });
    EXPECT_EQ(runTask(a), QStringList(20, "a"));
    EXPECT_EQ(runTask(b), QStringList(20, "b"));
}

TEST(ZoneTest, BoundCallbacksRunInTheirZone) {
    QStringList seen;
    QObject context;
    Zone::run(named("timer"), [&] {
        async::singleShot(5ms, &context, [&] { seen << currentName(); });
        async::post([&] { seen << currentName(); });
    });
    ASSERT_TRUE(spinUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, QStringList({"timer", "timer"}));
    EXPECT_EQ(currentName(), "<none>");
}

TEST(TaskTest, ExceptionAfterAwaitReachesEveryAwaiter) {
    auto shared = failsAfterAwait(10ms);
    auto awaiter = [](Task<int> task) -> Task<QString> {
        try {
            co_await task;
            co_return QStringLiteral("no failure");
        } catch (const quorvinel::MessageException& e) {
            co_return e.message();
        }
    };
    auto first = awaiter(shared);
    auto second = awaiter(shared);
    auto third = awaiter(shared);
    EXPECT_EQ(runTask(first), "boom");
    EXPECT_EQ(runTask(second), "boom");
    EXPECT_EQ(runTask(third), "boom");
    // A late awaiter of the finished task gets the same failure.
    EXPECT_EQ(runTask(awaiter(shared)), "boom");
}

TEST(TaskTest, EagerStartRunsUpToFirstSuspension) {
    int progress = 0;
    auto body = [&]() -> Task<int> {
        progress = 1;
        co_await async::delay(1ms);
        progress = 2;
        co_return 7;
    };
    auto task = body();
    EXPECT_EQ(progress, 1);
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(runTask(task), 7);
    EXPECT_EQ(progress, 2);
}

TEST(TaskTest, CompleterSharesOneOperationRegisteredBeforeItStarts) {
    std::map<QString, Task<int>> inFlight;
    int started = 0;
    auto request = [&](const QString& key) -> Task<int> {
        if (auto it = inFlight.find(key); it != inFlight.end()) return it->second;
        Completer<int> completer;
        inFlight[key] = completer.task();
        ++started;
        quorvinel::launch([&, key, completer]() -> Task<void> {
            co_await async::delay(5ms);
            inFlight.erase(key);
            completer.complete(42);
        });
        return completer.task();
    };
    auto a = request("k");
    auto b = request("k");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(runTask(a), 42);
    EXPECT_EQ(runTask(b), 42);
    EXPECT_TRUE(inFlight.empty());
}

TEST(TaskTest, UnawaitedFailureReachesZoneHandlerOnceAndLoopGoesOn) {
    int reported = 0;
    QString message;
    auto childSpec = Zone::Spec().onError([&](std::exception_ptr error) {
        ++reported;
        message = quorvinel::errorTextForm(error);
    });
    Zone::run(childSpec, [] { quorvinel::launch([] { return failsAfterAwait(5ms); }); });
    // An awaited failure in the same zone is not reported.
    auto awaited = Zone::run(childSpec, [] { return failsAfterAwait(5ms); });
    EXPECT_THROW(runTask(awaited), quorvinel::MessageException);
    awaited = {};
    ASSERT_TRUE(spinUntil([&] { return reported > 0; }));
    spinFor(30ms);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(message, "Exception: boom");
    // The loop still runs timers afterwards.
    bool fired = false;
    QTimer::singleShot(1ms, [&] { fired = true; });
    EXPECT_TRUE(spinUntil([&] { return fired; }));
}

TEST(TaskTest, FailureOfTaskDroppedAfterCompletionIsReportedWhenLastHandleGoes) {
    int reported = 0;
    auto childSpec = Zone::Spec().onError([&](std::exception_ptr) { ++reported; });
    auto task = Zone::run(childSpec, [] { return failsAfterAwait(1ms); });
    ASSERT_TRUE(spinUntil([&] { return task.isReady(); }));
    EXPECT_EQ(reported, 0) << "a handle is still held";
    auto copy = task;
    task = {};
    EXPECT_EQ(reported, 0);
    copy = {};
    EXPECT_EQ(reported, 1);
}

TEST(TaskTest, LaunchKeepsSynchronousFailuresOutOfQt) {
    int reported = 0;
    Zone::run(Zone::Spec().onError([&](std::exception_ptr) { ++reported; }), [] {
        // A plain function that throws before it makes a task.
        quorvinel::launch([]() -> Task<void> {
            throw std::runtime_error("not a coroutine");
            return Task<void>::ready();
        });
        // A coroutine that fails before its first suspension.
        quorvinel::launch([]() -> Task<void> {
            throw std::runtime_error("failed at once");
            co_return;
        });
    });
    EXPECT_EQ(reported, 2);
}

TEST(TaskTest, HandlerFailureGoesToParentZone) {
    QStringList calls;
    auto outer = Zone::Spec().onError([&](std::exception_ptr error) { calls << "outer:" + quorvinel::errorTextForm(error); });
    Zone::run(outer, [&] {
        auto inner = Zone::Spec().onError([&](std::exception_ptr) {
            calls << "inner";
            throw quorvinel::StateException(QStringLiteral("handler broke"));
        });
        Zone::run(inner, [] { quorvinel::launch([] { return failsAfterAwait(1ms); }); });
    });
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, QStringList({"inner", "outer:Bad state: handler broke"}));
}

namespace {

class Owner : public QObject {
public:
    int touched = 0;
    Task<void> slowUpdate() {
        QPointer<Owner> self(this);
        co_await async::delay(20ms);
        if (!self) co_return;
        ++touched;
    }
};

}  // namespace

TEST(TaskTest, GuardedTaskDoesNotTouchDestroyedOwner) {
    auto* owner = new Owner;
    auto task = owner->slowUpdate();
    delete owner;
    EXPECT_NO_THROW(runTask(task));

    Owner alive;
    runTask(alive.slowUpdate());
    EXPECT_EQ(alive.touched, 1);
}

TEST(TaskTest, AwaitsLoopbackNetworkReplyInZone) {
    quorvinel::test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/ping", quorvinel::test::TestHttpReply::json(R"({"status":"ok"})"));
    auto late = quorvinel::test::TestHttpReply::json("late");
    late.delayMs = 30;
    server.route("/slow", late);

    auto fetch = [&](QString path) -> Task<QStringList> {
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(server.baseUrl() + path)));
        co_await reply;
        QStringList out{currentName(), QString::fromUtf8(reply->readAll())};
        reply->deleteLater();
        co_return out;
    };
    auto fast = Zone::run(named("net-a"), [&] { return fetch("/slow"); });
    auto slow = Zone::run(named("net-b"), [&] { return fetch("/ping"); });
    EXPECT_EQ(runTask(fast), QStringList({"net-a", "late"}));
    EXPECT_EQ(runTask(slow), QStringList({"net-b", R"({"status":"ok"})"}));
}

TEST(TaskTest, AwaitsWorkerFutureAndResumesOnUiThread) {
    QThread* uiThread = QThread::currentThread();
    auto body = [&]() -> Task<QStringList> {
        QThread* workerThread = nullptr;
        QFuture<int> future = QtConcurrent::run([&] {
            workerThread = QThread::currentThread();
            QThread::msleep(10);
            return 5;
        });
        const int value = co_await future;
        co_return QStringList{currentName(), QString::number(value), workerThread != uiThread ? "worker" : "ui",
                              QThread::currentThread() == uiThread ? "ui" : "other"};
    };
    auto task = Zone::run(named("future"), body);
    EXPECT_EQ(runTask(task), QStringList({"future", "5", "worker", "ui"}));
}

TEST(TaskTest, WithTimeoutFailsSlowTaskAndPassesFastOne) {
    auto slow = []() -> Task<int> {
        co_await async::delay(200ms);
        co_return 1;
    };
    auto fast = []() -> Task<int> {
        co_await async::delay(1ms);
        co_return 2;
    };
    try {
        runTask(async::withTimeout(slow(), 10ms, QStringLiteral("slow op timed out")));
        FAIL() << "expected a timeout";
    } catch (const quorvinel::TimeoutException& e) {
        EXPECT_EQ(e.textForm(), "TimeoutException: slow op timed out");
    }
    EXPECT_EQ(runTask(async::withTimeout(fast(), 500ms, QStringLiteral("x"))), 2);
}

TEST(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsFirstFailure) {
    int finished = 0;
    auto ok = [&](std::chrono::milliseconds wait) -> Task<void> {
        co_await async::delay(wait);
        ++finished;
    };
    auto bad = []() -> Task<void> {
        co_await async::delay(1ms);
        throw quorvinel::MessageException(QStringLiteral("first"));
    };
    int reported = 0;
    auto all = Zone::run(Zone::Spec().onError([&](std::exception_ptr) { ++reported; }), [&] {
        return async::whenAll({bad(), ok(20ms), ok(5ms)});
    });
    EXPECT_THROW(runTask(all), quorvinel::MessageException);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(reported, 0);
}

TEST(TaskTest, CompleterMayBeDestroyedByTheWaiterItResumes) {
    // The waiter drops the only holder of the completer while complete() runs.
    auto holder = std::make_unique<std::function<void()>>();
    Completer<int> completer;
    *holder = [completer] { completer.complete(3); };
    auto waiter = [&](Task<int> task) -> Task<int> {
        const int value = co_await task;
        holder.reset();
        co_return value;
    };
    auto task = waiter(completer.task());
    completer = Completer<int>();
    (*holder)();
    EXPECT_EQ(runTask(task), 3);
}

TEST(TestHttpServerTest, ScriptsStatusesSequencesAndDroppedConnections) {
    quorvinel::test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    auto dropped = quorvinel::test::TestHttpReply::json("");
    dropped.drop = true;
    server.routeSequence("/seq", {quorvinel::test::TestHttpReply::json("first", 503), quorvinel::test::TestHttpReply::json("then")});
    server.route("/drop", dropped);

    QNetworkAccessManager manager;
    auto get = [&](const QString& path) -> Task<QString> {
        QNetworkReply* reply = manager.post(QNetworkRequest(QUrl(server.baseUrl() + path)), QByteArray("{\"a\":1}"));
        co_await reply;
        reply->deleteLater();
        co_return QStringLiteral("%1 %2 %3")
            .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
            .arg(QString::fromUtf8(reply->readAll()))
            .arg(reply->error() == QNetworkReply::NoError ? "ok" : "error");
    };
    EXPECT_EQ(runTask(get("/seq")), "503 first error");
    EXPECT_EQ(runTask(get("/seq")), "200 then ok");
    EXPECT_EQ(runTask(get("/seq")), "200 then ok") << "the last reply repeats";
    EXPECT_EQ(runTask(get("/missing")), "404 not found error");
    EXPECT_EQ(runTask(get("/drop")), "0  error");
    EXPECT_EQ(server.requestCount("/seq"), 3);
    EXPECT_EQ(server.requests().first().body, "{\"a\":1}");
    EXPECT_EQ(server.requests().first().method, "POST");
}

// ---- zones across awaits that do not suspend --------------------------------

namespace {

// Awaits one kind of ready value after having been resumed from the loop.
struct ReadyAwait {
    const char* name;
    std::function<Task<void>()> awaitReady;
};

Task<int> returnsAtOnce() { co_return 1; }

}  // namespace

// After a ready await the coroutine's next real suspension must hand the
// loop back its own zone, not the coroutine's.
TEST(ZoneTest, ReadyAwaitsDoNotLeakTheZoneIntoTheLoop) {
    const std::vector<ReadyAwait> rows = {
        {"finished task", []() -> Task<void> { co_await Task<int>::fromValue(3); }},
        {"child returning at once", []() -> Task<void> { co_await returnsAtOnce(); }},
        {"finished void task", []() -> Task<void> { co_await Task<void>::ready(); }},
        {"finished future",
         []() -> Task<void> {
             QFuture<int> future = QtConcurrent::run([] { return 2; });
             future.waitForFinished();
             co_await future;
         }},
        {"whenAll of finished tasks",
         []() -> Task<void> {
             std::vector<Task<void>> tasks{Task<void>::ready(), Task<void>::ready()};
             co_await async::whenAll(std::move(tasks));
         }},
        {"completed completer",
         []() -> Task<void> {
             Completer<int> done;
             done.complete(4);
             co_await done.task();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool parked = false;
        Completer<void> release;
        auto task = Zone::run(named("leaky"), [&]() -> Task<void> {
            co_await async::delay(1ms);
            co_await row.awaitReady();
            parked = true;
            co_await release.task();
        });
        ASSERT_TRUE(spinUntil([&] { return parked; }));
        EXPECT_EQ(currentName(), "<none>");
        QString seenByTimer;
        QTimer::singleShot(1ms, [&] { seenByTimer = currentName(); });
        ASSERT_TRUE(spinUntil([&] { return !seenByTimer.isEmpty(); }));
        EXPECT_EQ(seenByTimer, "<none>") << "a plain Qt callback ran in the task's zone";
        release.complete();
        runTask(task);
        EXPECT_EQ(currentName(), "<none>");
    }
}

// ---- closures ---------------------------------------------------------------

namespace {

// A capture whose lifetime the test can watch without reading freed memory.
struct Watched {
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::weak_ptr<int> watch() const { return token; }
};

}  // namespace

TEST(TaskTest, NestedCoroutineClosuresLiveUntilTheTaskEnds) {
    struct Row {
        const char* name;
        std::function<void(Watched, Watched, Completer<void>, bool&)> start;
    };
    auto innerBody = [](Watched inner, Completer<void> gate, bool& finished) {
        return [inner, gate, &finished]() -> Task<void> {
            co_await gate.task();
            finished = inner.token != nullptr;
        };
    };
    const std::vector<Row> rows = {
        {"launch of a closure returning Zone::run's task",
         [&](Watched outer, Watched inner, Completer<void> gate, bool& finished) {
             quorvinel::launch([outer, inner = std::move(inner), gate, &finished, innerBody]() mutable {
                 return Zone::run(named("z"), innerBody(std::move(inner), gate, finished));
             });
         }},
        {"Zone::run of a closure returning Zone::run's task",
         [&](Watched outer, Watched inner, Completer<void> gate, bool& finished) {
             (void)Zone::run(named("a"), [outer, inner = std::move(inner), gate, &finished, innerBody]() mutable {
                 return Zone::run(named("b"), innerBody(std::move(inner), gate, finished));
             });
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Watched outer, inner;
        auto outerWatch = outer.watch();
        auto innerWatch = inner.watch();
        Completer<void> gate;
        bool finished = false;
        row.start(std::move(outer), std::move(inner), gate, finished);
        spinFor(2ms);
        EXPECT_FALSE(outerWatch.expired());
        EXPECT_FALSE(innerWatch.expired()) << "the inner closure was freed while its coroutine waits";
        gate.complete();
        ASSERT_TRUE(spinUntil([&] { return finished; }));
        EXPECT_TRUE(spinUntil([&] { return outerWatch.expired() && innerWatch.expired(); }));
    }
}

TEST(TaskTest, CoroutineCallbacksHandedToQtKeepTheirClosure) {
    struct Row {
        const char* name;
        std::function<void(QObject&, std::function<Task<void>()>)> schedule;
    };
    const std::vector<Row> rows = {
        {"post", [](QObject&, std::function<Task<void>()> body) { async::post(std::move(body)); }},
        {"singleShot", [](QObject& context, std::function<Task<void>()> body) { async::singleShot(1ms, &context, std::move(body)); }},
        {"bind", [](QObject&, std::function<Task<void>()> body) {
             auto bound = Zone::bind(std::move(body));
             QTimer::singleShot(1ms, std::move(bound));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QObject context;
        Watched captured;
        auto watch = captured.watch();
        Completer<void> gate;
        bool started = false, finished = false;
        QString zoneSeen;
        Zone::run(named("cb"), [&] {
            row.schedule(context, [captured = std::move(captured), gate, &started, &finished, &zoneSeen]() -> Task<void> {
                started = true;
                co_await gate.task();
                zoneSeen = currentName();
                finished = captured.token != nullptr;
            });
        });
        ASSERT_TRUE(spinUntil([&] { return started; }));
        spinFor(2ms);
        EXPECT_FALSE(watch.expired()) << "Qt dropped the functor and the closure with it";
        gate.complete();
        ASSERT_TRUE(spinUntil([&] { return finished; }));
        EXPECT_EQ(zoneSeen, "cb");
        EXPECT_TRUE(spinUntil([&] { return watch.expired(); }));
    }

    // A signal connection: every emission starts its own task, and the
    // closure outlives a disconnect while a task still runs.
    QObject sender;
    Watched captured;
    auto watch = captured.watch();
    Completer<void> gate;
    int started = 0, finished = 0, failures = 0;
    auto connection = Zone::run(Zone::Spec().onError([&](std::exception_ptr) { ++failures; }), [&] {
        return async::connect(&sender, &QObject::objectNameChanged, &sender,
                              [captured = std::move(captured), gate, &started, &finished](const QString&) -> Task<void> {
                                  ++started;
                                  co_await gate.task();
                                  ++finished;
                                  if (finished == 2) throw quorvinel::MessageException(QStringLiteral("second"));
                              });
    });
    sender.setObjectName("one");
    sender.setObjectName("two");
    QObject::disconnect(connection);
    EXPECT_EQ(started, 2);
    EXPECT_FALSE(watch.expired());
    gate.complete();
    ASSERT_TRUE(spinUntil([&] { return finished == 2; }));
    EXPECT_TRUE(spinUntil([&] { return failures == 1; })) << "a failed callback task goes to its zone";
    EXPECT_TRUE(watch.expired());
}

// ---- completers --------------------------------------------------------------

TEST(TaskTest, DroppedCompleterFailsItsAwaitersAndFreesTheirFrames) {
    auto completer = std::make_unique<Completer<int>>();
    Watched local;
    auto localWatch = local.watch();
    auto waiter = [](Task<int> task, Watched held) -> Task<QString> {
        try {
            co_await task;
            co_return QStringLiteral("completed");
        } catch (const quorvinel::StateException& e) {
            (void)held;
            co_return e.textForm();
        }
    };
    auto first = waiter(completer->task(), std::move(local));
    EXPECT_FALSE(first.isReady());
    completer.reset();
    ASSERT_TRUE(first.isReady());
    EXPECT_EQ(first.result(), "Bad state: completer dropped before completing");
    EXPECT_TRUE(localWatch.expired()) << "the waiting frame's locals were not destroyed";

    // Nobody awaits: the failure reaches the zone once.
    int reported = 0;
    QString text;
    Zone::run(Zone::Spec().onError([&](std::exception_ptr error) {
        ++reported;
        text = quorvinel::errorTextForm(error);
    }), [] {
        Completer<void> orphan;
        (void)orphan.task();
    });
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(text, "Bad state: completer dropped before completing");

    // A completer whose task was never taken has nobody to tell.
    reported = 0;
    Zone::run(Zone::Spec().onError([&](std::exception_ptr) { ++reported; }), [] { Completer<int> unused; });
    EXPECT_EQ(reported, 0);
}

TEST(TaskTest, CompletionOnAWorkerResumesAwaitersOnTheirThread) {
    QThread* uiThread = QThread::currentThread();
    Completer<int> completer;
    QThread* resumedOn = nullptr;
    QString zoneSeen;
    auto task = Zone::run(named("ui"), [&]() -> Task<int> {
        const int value = co_await completer.task();
        resumedOn = QThread::currentThread();
        zoneSeen = currentName();
        co_return value + 1;
    });
    QFuture<void> worker = QtConcurrent::run([completer] { completer.complete(41); });
    EXPECT_EQ(runTask(task), 42);
    worker.waitForFinished();
    EXPECT_EQ(resumedOn, uiThread);
    EXPECT_EQ(zoneSeen, "ui");

    // Many completions racing with awaits: each awaiter resumes exactly once.
    for (int round = 0; round < 200; ++round) {
        Completer<int> racing;
        auto awaiter = [](Task<int> t) -> Task<int> { co_return co_await t; };
        QFuture<void> racer = QtConcurrent::run([racing, round] { racing.complete(round); });
        auto awaited = awaiter(racing.task());
        EXPECT_EQ(runTask(awaited), round);
        racer.waitForFinished();
    }
}

// ---- long chains ------------------------------------------------------------

namespace {

Task<int> nextLink(Task<int> previous) { co_return co_await previous + 1; }

}  // namespace

TEST(TaskTest, LongChainOfPendingTasksResumesWithoutDeepRecursion) {
    // Far deeper than a thread's stack holds when each link resumes the next.
    constexpr int kLinks = 200000;
    Completer<int> root;
    Task<int> chain = root.task();
    for (int i = 0; i < kLinks; ++i) chain = nextLink(chain);
    Task<int> middle = chain;
    EXPECT_FALSE(chain.isReady());
    root.complete(0);
    ASSERT_TRUE(chain.isReady());
    EXPECT_EQ(chain.result(), kLinks);
    // A finished task still answers awaiters that come later.
    EXPECT_EQ(runTask(nextLink(middle)), kLinks + 1);
}

TEST(TaskTest, AwaitersOfOneTaskResumeInTheOrderTheyCame) {
    Completer<void> gate;
    QStringList order;
    auto waiter = [&](QString name) -> Task<void> {
        co_await gate.task();
        order << name;
    };
    std::vector<Task<void>> waiters;
    for (const char* name : {"a", "b", "c", "d"}) waiters.push_back(waiter(name));
    gate.complete();
    EXPECT_EQ(order, QStringList({"a", "b", "c", "d"}));
}

// ---- results passed up ------------------------------------------------------

namespace {

// A result that counts its copies and shows when it was moved away.
struct Counted {
    std::string text;
    int* copies = nullptr;

    Counted(std::string t, int* c) : text(std::move(t)), copies(c) {}
    Counted(const Counted& other) : text(other.text), copies(other.copies) { ++*copies; }
    Counted(Counted&&) = default;
    Counted& operator=(const Counted& other) {
        text = other.text;
        copies = other.copies;
        ++*copies;
        return *this;
    }
    Counted& operator=(Counted&&) = default;
};

Task<Counted> countedLater(int* copies) {
    co_await async::delay(1ms);
    co_return Counted("reply", copies);
}

// Each layer awaits the one below it, as a request's layers do.
Task<Counted> countedThrough(int layers, int* copies) {
    if (layers == 0) co_return co_await countedLater(copies);
    co_return co_await countedThrough(layers - 1, copies);
}

}  // namespace

TEST(TaskTest, AResultNobodyElseCanReadIsMovedUpTheAwaitersNotCopied) {
    int copies = 0;
    int copiesSeenOnTop = -1;
    auto top = [&]() -> Task<QString> {
        Counted got = co_await countedThrough(4, &copies);
        copiesSeenOnTop = copies;
        co_return QString::fromStdString(got.text);
    };
    EXPECT_EQ(runTask(top()), "reply");
    EXPECT_EQ(copiesSeenOnTop, 0);

    // Through a time limit and an operation shared by a completer.
    copies = 0;
    auto limited = [&]() -> Task<QString> {
        Counted got = co_await async::withTimeout(countedThrough(2, &copies), 10s, QStringLiteral("late"));
        copiesSeenOnTop = copies;
        co_return QString::fromStdString(got.text);
    };
    EXPECT_EQ(runTask(limited()), "reply");
    EXPECT_LE(copiesSeenOnTop, 1);
}

TEST(TaskTest, AResultAnotherHandleOrAKeptCompleterCanStillReadIsCopied) {
    int copies = 0;
    auto reads = [](Task<Counted> task) -> Task<std::string> { co_return (co_await std::move(task)).text; };

    // Awaiters of one task, and the handle kept after them, read the same value.
    Task<Counted> shared = countedThrough(1, &copies);
    auto first = reads(shared);
    auto second = reads(shared);
    EXPECT_EQ(runTask(first), "reply");
    EXPECT_EQ(runTask(second), "reply");
    EXPECT_EQ(shared.result().text, "reply");
    EXPECT_EQ(runTask(reads(shared)), "reply") << "a late awaiter";

    // A completer kept after completing may hand out another handle later.
    Completer<Counted> kept;
    auto early = reads(kept.task());
    kept.complete(Counted("kept", &copies));
    EXPECT_EQ(runTask(early), "kept");
    EXPECT_EQ(runTask(reads(kept.task())), "kept");
}

TEST(TaskTest, ANamedTaskAwaitedStillHoldsItsValueAndOnlyTheLastHandleGivenUpIsTaken) {
    int copies = 0;
    Task<Counted> named = countedLater(&copies);
    auto awaitsTwice = [&named]() -> Task<std::string> {
        const Counted first = co_await named;   // waits for it
        const Counted second = co_await named;  // finished by now
        co_return first.text + " " + second.text;
    };
    EXPECT_EQ(runTask(awaitsTwice()), "reply reply");
    EXPECT_EQ(named.result().text, "reply");
    EXPECT_EQ(copies, 2) << "each await of a named task copies";

    auto takes = [](Task<Counted> task) -> Task<std::string> { co_return (co_await std::move(task)).text; };
    copies = 0;
    EXPECT_EQ(runTask(takes(named)), "reply");
    EXPECT_EQ(copies, 1) << "given up while another handle is kept";
    EXPECT_EQ(named.result().text, "reply");
    EXPECT_EQ(runTask(takes(std::move(named))), "reply");
    EXPECT_EQ(copies, 1) << "given up by the last handle: taken";
}
