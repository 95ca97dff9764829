#pragma once

// A voice room's screen on the fake clock, with the page's commands, the
// server pushes and the ad-hold reports recorded.

#include "core/errors.h"
#include "core/session/in_memory_secure_store.h"
#include "core/users/user_account.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace quorvinel {

using namespace std::chrono_literals;

class WatchRoomScreenVoiceTest : public ::testing::Test {
protected:
    struct Command {
        QString method;
        std::optional<double> value;
        std::chrono::milliseconds at;
    };
    struct Report {
        bool hold;
        bool resumePlaying;
        double position;
        std::chrono::milliseconds at;
    };

    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        clock.setNow(std::chrono::system_clock::from_time_t(1'760'000'000));
        state = std::make_unique<WatchRoomScreenState>();
        WatchRoomScreenState::Hooks& hooks = state->hooks();
        hooks.loadTitleRecord = [](const WatchRoom&) {};
        hooks.prefetchVoiceOptions = [](const WatchRoom&) {};
        hooks.controlWatchRoom = [this](QString action, QString, qint64, WatchRoomControlValues values) {
            pushes << std::make_pair(action, values);
            return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(MessageException("offline")));
        };
        hooks.reportAdHold = [this](bool hold, bool resume, QString, double position, double, double, qint64) {
            reports << Report{hold, resume, position, now()};
            return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(MessageException("offline")));
        };
        state->kodikController()->setCommandSinkForTesting(
            [this](QString method, std::optional<double> seconds, std::optional<double> speed, std::optional<double>) {
                commands << Command{method, seconds ? seconds : speed, now()};
                return Task<void>::ready();
            });
    }
    void TearDown() override {
        state.reset();
        resetServicesForTesting();
    }
    std::chrono::milliseconds now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.steadyNow().time_since_epoch());
    }
    // A new screen for the next case of a table, with nothing recorded.
    void startOver() {
        state.reset();
        pushes.clear();
        reports.clear();
        commands.clear();
        SetUp();
    }
    void signIn(qint64 id) {
        const UserAccount account =
            UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", "h" + std::to_string(id)}});
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }
    // A voice room led by user 2, playing at `position` as of now.
    void enter(double position, bool playing, const char* lastAction = "state") {
        Json room{{"room_id", "r1"},      {"player_type", "voice"}, {"creator_id", 2},
                  {"is_playing", playing}, {"position", position},   {"speed", 1},
                  {"version", ++version},  {"last_action", lastAction}, {"updated_at_ms", clock::nowMs()}};
        state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});
        settle(0ms);
    }
    void page(const char* key, Json value = Json::object()) {
        state->kodikController()->deliverPageMessage(WatchRoomPageMessage{QString::fromUtf8(key), std::move(value)});
    }
    void settle(std::chrono::milliseconds time) {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        for (auto step = 0ms; step < time; step += 10ms) {
            clock.advance(10ms);
            QCoreApplication::processEvents();
        }
    }
    QStringList methods() const {
        QStringList out;
        for (const Command& command : commands) out << command.method;
        return out;
    }

    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::unique_ptr<WatchRoomScreenState> state;
    QList<std::pair<QString, WatchRoomControlValues>> pushes;
    QList<Report> reports;
    QList<Command> commands;
    qint64 version = 0;
};

}  // namespace quorvinel
