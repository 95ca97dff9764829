// The TV title lists' states as their views make them: nothing loads before
// the list shows, the first page is loading, and each list's back button
// carries its name.

#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "shell/home/title_list_services.h"
#include "shell/home/tv_title_lists.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

using test::make;

QUrl homeView(const char* file) {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Home/%1.qml").arg(QLatin1String(file)));
}

class HomeScreenStates : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        test::runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Tv);
        // The views start their loads once made; these never answer.
        TitleListServices services;
        services.loadCatalogPage = [this](AnimeCatalogQuery) -> Task<QList<AnimeDetails>> { co_await never.task(); co_return QList<AnimeDetails>(); };
        services.fetchTopList = [this](AnimeTopListRequest) -> Task<Json> { co_await never.task(); co_return Json(); };
        TitleListServices::setForTesting(services);
    }
    void TearDown() override {
        TitleListServices::setForTesting(std::nullopt);
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    Completer<void> never;
};

TEST_F(HomeScreenStates, TvTitleListsStartOnTheirFirstPage) {
    const QVariantMap firstPage{{"loading", true}, {"loadingMore", false}, {"hasMore", true},
                                {"errorText", QString()}, {"titles", QVariantList()}};
    QVariantMap category = firstPage;
    category.insert("sortField", QStringLiteral("date"));
    category.insert("sortOrder", QStringLiteral("DESC"));
    const auto onFirstPage = [](QObject* state) {
        EXPECT_EQ(static_cast<TvTitleListState*>(state)->page(), 1);
    };
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"TvCategoryListScreen", make<TvCategoryAnimeListScreenState>, category,
         {homeView("TvCategoryAnimeListScreen"), {{"title", QStringLiteral("Онгоинги")}, {"categoryId", QStringLiteral("17")}}},
         {"tvCategoryBack"}, onFirstPage},
        {"TvTop100ListScreen", make<TvTopListScreenState>, firstPage,
         {homeView("TvTopListScreen"),
          {{"title", QStringLiteral("Топ 100")}, {"listType", 2}, {"listData", QStringLiteral("rating")}}},
         {"tvTop100Back"},
         [onFirstPage](QObject* state) {
             onFirstPage(state);
             EXPECT_EQ(TvTopListScreenState::kMaxTitles, 100);
         }},
    });
}

}  // namespace
}  // namespace quorvinel::home
