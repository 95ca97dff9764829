#include "core/ads/remote_ad_service.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QList>

#include <utility>

namespace quorvinel {
namespace {

using test::runTask;

struct LoadCall {
    RemoteAdPlacement placement;
    bool force;
    bool operator==(const LoadCall&) const = default;
};

class RemoteAdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        service().setConfigLoader([this](RemoteAdPlacement placement, bool force) -> Task<void> {
            calls << LoadCall{placement, force};
            if (throwAtOnce) throw MessageException("no config");
            pending << Completer<void>();
            return pending.last().task();
        });
    }
    void TearDown() override { resetServicesForTesting(); }
    static RemoteAdService& service() { return RemoteAdService::instance(); }

    QList<LoadCall> calls;
    QList<Completer<void>> pending;
    bool throwAtOnce = false;
};

TEST_F(RemoteAdServiceTest, StartsOneForcedDesktopLoadOnceAndCompletesAtOnce) {
    Task<void> first = service().ensureInitialized();
    EXPECT_TRUE(first.isReady()) << "the load is not awaited";
    EXPECT_FALSE(first.hasError());
    EXPECT_TRUE(service().isInitialized());
    EXPECT_EQ(calls, (QList<LoadCall>{{RemoteAdPlacement::Desktop, true}}));
    EXPECT_TRUE(service().isLoading(RemoteAdPlacement::Desktop));

    EXPECT_TRUE(service().ensureInitialized().isReady());
    pending.first().complete();
    EXPECT_FALSE(service().isLoading(RemoteAdPlacement::Desktop));
    EXPECT_TRUE(service().ensureInitialized().isReady());
    EXPECT_EQ(calls.size(), 1) << "once per process";
}

TEST_F(RemoteAdServiceTest, AFailingLoadReachesTheZoneNeverTheStepAndIsNotRetried) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "throws at once" : "fails later");
        calls.clear();
        pending.clear();
        SetUp();
        throwAtOnce = atOnce;
        QStringList zoneErrors;
        Zone::Spec guarded;
        guarded.onError([&](std::exception_ptr error) { zoneErrors << errorTextForm(error); });
        Task<void> step = Zone::run(guarded, [] { return service().ensureInitialized(); });
        ASSERT_TRUE(step.isReady());
        EXPECT_FALSE(step.hasError());
        if (!atOnce) {
            EXPECT_TRUE(zoneErrors.isEmpty());
            pending.first().completeError(std::make_exception_ptr(MessageException("no config")));
        }
        EXPECT_EQ(zoneErrors, QStringList{"Exception: no config"});
        EXPECT_FALSE(service().isLoading(RemoteAdPlacement::Desktop));

        runTask(service().ensureInitialized());
        EXPECT_EQ(calls.size(), 1) << "a failed start is not repeated";
    }
}

TEST_F(RemoteAdServiceTest, LoadsAreSharedPerPlacementWhileInFlight) {
    auto a = service()._loadConfigShared(RemoteAdPlacement::Tv);
    auto b = service()._loadConfigShared(RemoteAdPlacement::Tv, true);
    auto c = service()._loadConfigShared(RemoteAdPlacement::Mobile);
    EXPECT_EQ(calls, (QList<LoadCall>{{RemoteAdPlacement::Tv, false}, {RemoteAdPlacement::Mobile, false}}));

    pending[0].completeError(std::make_exception_ptr(MessageException("offline")));
    EXPECT_TRUE(a.hasError());
    EXPECT_TRUE(b.hasError()) << "the shared load's outcome";
    EXPECT_FALSE(c.isReady());
    EXPECT_FALSE(service().isLoading(RemoteAdPlacement::Tv)) << "forgotten after a failure too";

    auto d = service()._loadConfigShared(RemoteAdPlacement::Tv, true);
    EXPECT_EQ(calls.last(), (LoadCall{RemoteAdPlacement::Tv, true}));
    pending[1].complete();
    pending[2].complete();
    EXPECT_FALSE(c.hasError());
    EXPECT_FALSE(d.hasError());

    // A load that ends before it suspends leaves nothing behind.
    service().setConfigLoader([](RemoteAdPlacement, bool) { return Task<void>::ready(); });
    EXPECT_TRUE(service()._loadConfigShared(RemoteAdPlacement::Tv).isReady());
    EXPECT_FALSE(service().isLoading(RemoteAdPlacement::Tv));
    for (auto* t : {&a, &b}) {
        try {
            t->result();
        } catch (...) {
        }
    }
}

}  // namespace
}  // namespace quorvinel
