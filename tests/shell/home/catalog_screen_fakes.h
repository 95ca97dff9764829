#pragma once

// Fake services and a fixture base for the home screen's state tests: every
// page request is recorded and waits for the test to answer it.

#include "core/boot/app_lifecycle.h"
#include "core/catalog/catalog_requests.h"
#include "core/net/connectivity_monitor.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "shell/home/catalog_screen_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>

namespace quorvinel::home::test_fakes {

inline AnimeDetails title(qint64 id) {
    AnimeDetails::Fields fields;
    fields.id = id;
    fields.title = QStringLiteral("Тайтл %1").arg(id);
    return AnimeDetails(fields);
}

inline QList<AnimeDetails> titles(std::initializer_list<qint64> ids) {
    QList<AnimeDetails> out;
    for (qint64 id : ids) out << title(id);
    return out;
}

// Titles first, first + 1, …: `count` of them.
inline QList<AnimeDetails> run(qint64 first, int count) {
    QList<AnimeDetails> out;
    for (int i = 0; i < count; ++i) out << title(first + i);
    return out;
}

inline QList<qint64> idsOf(const QList<AnimeDetails>& items) {
    QList<qint64> ids;
    for (const AnimeDetails& item : items) ids << item.id();
    return ids;
}

struct FakeServices {
    QList<Json> requests;  // each catalog request as its map
    QList<int> pages;      // the page of each catalog request
    std::deque<Completer<QList<AnimeDetails>>> pending;
    QList<GroupedSearchOptions> groupedAsked;
    QList<CatalogSearchSection> sections;
    bool online = true;
    QList<bool> checks;  // the force flag of each connectivity check
    QList<std::chrono::milliseconds> probeLimits;  // the limit of each forced probe
    QHash<qint64, QString> names;
    std::optional<QList<SiteCategory>> siteCategories;  // none: the load fails
    int libraryLoads = 0;
    OfflineLibrarySnapshot library;

    CatalogScreenServices make() {
        CatalogScreenServices services;
        services.searchCatalog = [this](std::optional<QString> category, int limit, int page,
                                        CatalogSearchOptions options) {
            requests << searchAnimeCatalogRequest(category, limit, page, options);
            pages << page;
            pending.emplace_back();
            return pending.back().task();
        };
        services.searchGrouped = [this](GroupedSearchOptions options) {
            groupedAsked << options;
            return Task<QList<CatalogSearchSection>>::fromValue(sections);
        };
        services.checkConnectivity = [this](bool force) {
            checks << force;
            return Task<bool>::fromValue(online);
        };
        services.loadCategoryNames = [this] { return Task<QHash<qint64, QString>>::fromValue(names); };
        services.loadSiteCategories = [this] {
            if (!siteCategories) {
                return Task<QList<SiteCategory>>::fromError(
                    std::make_exception_ptr(std::runtime_error("site categories unavailable")));
            }
            return Task<QList<SiteCategory>>::fromValue(*siteCategories);
        };
        services.loadOfflineLibrary = [this] {
            ++libraryLoads;
            return Task<OfflineLibrarySnapshot>::fromValue(library);
        };
        services.probeNetwork = [this](std::chrono::milliseconds limit) {
            probeLimits << limit;
            return Task<bool>::fromValue(online);
        };
        return services;
    }
    // The oldest request, once it was made.
    void answer(const QList<AnimeDetails>& items) { next().complete(items); }
    void fail(std::exception_ptr error) { next().completeError(error); }

private:
    Completer<QList<AnimeDetails>> next() {
        EXPECT_TRUE(test::spinUntil([&] { return !pending.empty(); }));
        if (pending.empty()) pending.emplace_back();
        Completer<QList<AnimeDetails>> out = pending.front();
        pending.pop_front();
        return out;
    }
};

// Services, settings and a keyring of their own for each test; the language
// is Russian and no real mirror is probed (the app counts as hidden).
class CatalogScreenTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Hidden);
        test::runTask(AppSettings::instance().load());
        CatalogScreenServices::setForTesting(fakes.make());
    }
    void TearDown() override {
        state.reset();
        CatalogScreenHooks::resetForTesting();
        CatalogScreenServices::setForTesting(std::nullopt);
        setAppLanguageSource({});
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    std::shared_ptr<PreferencesStore> prefs() { return test::runTask(PreferencesStore::instance()); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    FakeServices fakes;
    std::unique_ptr<CatalogScreenState> state;
};

}  // namespace quorvinel::home::test_fakes
