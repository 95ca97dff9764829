// main() of the journeys: the X server, the window manager and the client
// are started per journey; this process only needs an event loop for the
// stand-in service and the client's probe.
#include "support/case_watch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    quorvinel::test::CaseWatch::install(argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
