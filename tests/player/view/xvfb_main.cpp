// main() of the view tests: they bring their own X display, so a plain ctest
// runs them. Xvfb picks a free display number itself (-displayfd).
#include "player/view/video_output_graphics.h"
#include "support/case_watch.h"
#include "support/test_process.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QApplication>


#ifdef QUORVINEL_TEST_WEB_ENGINE
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif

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
    if (!xvfb.startForQt()) return 1;
    quorvinel::player::prepareVideoOutputGraphics();
#ifdef QUORVINEL_TEST_WEB_ENGINE
    QtWebEngineQuick::initialize();  // suites with web pages beside the video
#endif
    // As the runner and test_main.cpp: the widgets library is linked, so
    // qApp (QTest's key clicks, the file pickers) is taken for a QApplication.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
