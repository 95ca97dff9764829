// The my-list toolbar and the schedule screen as their views make them: the
// schedule starts on today's weekday, read from the local date when it is
// made, and neither loads anything before it shows.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/mylist/my_list_controls_state.h"
#include "shell/schedule/schedule_screen_state.h"
#include "support/fresh_services.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::ScreenStateProbe;
using test::StateRow;

class ShellScheduleScreenStateConstruction : public ::testing::Test {
protected:
    void SetUp() override { test::resetServicesWithKeyring(keyring); }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

// The schedule made on `date` (local time).
StateRow scheduleOn(QDate date, const char* day) {
    return {QStringLiteral("ScheduleScreen on %1").arg(date.toString(Qt::ISODate)),
            [date](ScreenStateProbe& probe) -> QObject* {
                probe.clock().setLocalTime(QDateTime(date, QTime(23, 59)));
                return new ScheduleScreenState;
            },
            {{"day", day}, {"section", "schedule"}, {"loading", true}, {"loadingMore", false}, {"hasError", false},
             {"error", QString()}, {"cards", QVariantList()}, {"shownCount", 0}, {"scheduleCount", 0},
             {"announcementsCount", 0}}};
}

TEST_F(ShellScheduleScreenStateConstruction, ListsAndSchedule) {
    ScreenStateProbe probe;
    probe.checkAll({
        {"My-list toolbar", test::make<MyListControlsState>,
         {{"ownSearchText", QString()}, {"ownSort", int(MyListSortMode::Newest)}}},
        scheduleOn(QDate(2026, 12, 27), "sun"),
        scheduleOn(QDate(2026, 12, 28), "mon"),
        scheduleOn(QDate(2024, 3, 5), "tue"),
        scheduleOn(QDate(2026, 12, 31), "thu"),
    });
}

}  // namespace
}  // namespace quorvinel
