// main() of the gallery: the whole app on an X display of its own, as the
// runner starts it (the web engine and the player's graphics set up before
// the application object).
#include "app_entry.h"
#include "support/case_watch.h"
#include "support/test_process.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // test discovery needs no display
    quorvinel::test::CaseWatch::install(argc, argv);
    QTemporaryDir folders;
    if (folders.isValid()) {
        quorvinel::test::useOwnFolders(folders);
        quorvinel::test::useNoSessionBus(folders);
    }
    quorvinel::test::allowWebEngineAsRoot();
    quorvinel::test::XvfbDisplay xvfb;
    if (!xvfb.start("1600x1000x24")) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", QByteArray::fromStdString(xvfb.display()));
    // Mesa's software rasteriser in one thread: the tour races no clock, and
    // where every core is busy (CI) its extra threads cost a quarter more
    // processor for the same pictures. A person's own setting stays.
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS")) qputenv("LP_NUM_THREADS", "1");
    qputenv("QT_QPA_PLATFORM", "xcb");
    quorvinel::prepareBeforeApplication(argc, argv);
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvinel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    const int result = RUN_ALL_TESTS();
    // Ends here once the results are written, as the other test programs do:
    // the whole app's requests and players still in flight would go on while
    // the application object is destroyed. The display dies with the process.
    std::fflush(stdout);
    std::fflush(stderr);
    folders.remove();
    std::_Exit(result);
}
