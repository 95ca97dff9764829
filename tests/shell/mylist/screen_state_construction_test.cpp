// My list's states as their views make them, TV part included: nothing
// loads before the list shows, the first status tab, the newest first, the
// panel open, and the remote's names of the search, the sort, the search
// dialog's field and the scroll-top button.

#include "core/mylist/my_list_controls_state.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "shell/mylist/my_list_screen_state.h"
#include "shell/mylist/my_list_status_tab_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;

QUrl myListControl(const char* file) {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Core/MyList/%1.qml").arg(QLatin1String(file)));
}

class MyListScreenStates : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        test::runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Tv);
    }
    void TearDown() override {
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

using ShellMylistScreenStateConstruction = MyListScreenStates;

TEST_F(ShellMylistScreenStateConstruction, MyList) {
    test::ScreenStateProbe probe;
    MyListControlsState tvControls;
    tvControls.setTv(true);
    const QVariantMap withControls{{"controls", QVariant::fromValue<QObject*>(&tvControls)}};
    probe.checkAll({
        // One status tab (and so one pair of keys) per list status: six.
        {"MyListScreen, TV part", make<MyListScreenState>,
         {{"selectedIndex", 0}, {"controlsExpanded", true}},
         {},
         {},
         [](QObject* state) { EXPECT_EQ(state->property("tabs").toList().size(), 6); }},
        {"MyList controls", make<MyListControlsState>,
         {{"ownSort", int(MyListSortMode::Newest)}, {"ownSearchText", QString()}},
         {myListControl("MyListSearchControl"), withControls},
         {"tvMyListSearch"}},
        {"MyList sort control", nullptr, {}, {myListControl("MyListSortControl"), withControls}, {"tvMyListSort"}},
        {"MyList TV search dialog", nullptr, {}, {myListControl("MyListTvSearchDialog")}, {"tvMyListSearchField"}},
        {"_MyListStatusTab", make<MyListStatusTabState>,
         {{"loading", true}, {"hasMore", true}, {"loadingMore", false}, {"searchText", QString()},
          {"visibleTitles", QVariantList()}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Shell/MyList/MyListStatusTab.qml"))},
         {"tvMyListScrollTop"}},
    });
}

}  // namespace
}  // namespace quorvinel
