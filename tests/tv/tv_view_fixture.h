#pragma once

#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/ui/quick_test_window.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QQuickItem>

namespace quorvinel::tv {

// A view of the TV shell in its own window: the services reset around it and
// the interface mode TV while it runs. `Base` is ::testing::Test or a
// parameterised test.
template <class Base>
class TvViewFixture : public Base {
protected:
    test::TempAppData appData;
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        AppSettings::instance().setUiMode(AppUiMode::Tv);
    }
    void TearDown() override {
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        resetServicesForTesting();
    }
    static QString focused(test::UiTestWindow& ui) {
        QQuickItem* item = ui.window.activeFocusItem();
        return item ? item->objectName() : QString();
    }
};

}  // namespace quorvinel::tv
