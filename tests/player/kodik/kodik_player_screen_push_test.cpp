#include "player/kodik/screen/kodik_player_screen_push.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

namespace {

// A navigator whose push makes a page that configures a screen state from the
// pushed arguments, as the screen's view does.
constexpr const char* kNavigator = R"(import QtQuick
import Quorvinel.Player.Kodik
Item {
    id: nav
    property string pushedUrl
    property var page: null
    property var currentItem: nav.page
    property int pops: 0
    function push(url, properties) {
        nav.pushedUrl = url;
        nav.page = pageComponent.createObject(nav, {"arguments": properties.arguments});
        return nav.page;
    }
    function pop() { nav.pops++; }
    Component {
        id: pageComponent
        Item {
            id: page
            signal closeRequested()
            property var arguments: ({})
            readonly property KodikPlayerScreenState screenState: state
            KodikPlayerScreenState { id: state }
            Component.onCompleted: state.configure(page.arguments)
        }
    }
}
)";

TEST(KodikPlayerScreenPush, TheScreenGetsItsArgumentsWholeAndClosesOnRequest) {
    quorvinel::test::QmlTestLoader qml;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("Navigator.qml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kNavigator);
    file.close();
    auto* navigator = qobject_cast<QQuickItem*>(qml.load(QUrl::fromLocalFile(file.fileName())));
    ASSERT_TRUE(navigator);

    quorvinel::KodikTranslation translation;
    translation.id = QStringLiteral("610");
    translation.title = QStringLiteral("Студия");
    quorvinel::KodikPlayerScreenArguments arguments;
    arguments.playerUrl = QStringLiteral("https://kodik.test/serial/42");
    arguments.animeId = 42;
    arguments.episode = 3;
    arguments.season = 1;
    arguments.translation = translation;
    auto shown = quorvinel::pushKodikPlayerScreen(arguments, navigator);

    EXPECT_EQ(navigator->property("pushedUrl").toString(),
              QStringLiteral("qrc:/Quorvinel/Player/Kodik/KodikPlayerScreen.qml"));
    QObject* page = navigator->property("page").value<QObject*>();
    ASSERT_TRUE(page);
    auto* state = qobject_cast<quorvinel::KodikPlayerScreenState*>(page->property("screenState").value<QObject*>());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->arguments().playerUrl, arguments.playerUrl);
    EXPECT_EQ(state->arguments().animeId, 42);
    EXPECT_EQ(state->arguments().episode, 3);
    ASSERT_TRUE(state->arguments().translation);
    EXPECT_EQ(state->arguments().translation->id, QStringLiteral("610"));
    EXPECT_FALSE(shown.isReady());

    // The screen's close button: the navigator pops it, and the call ends.
    QMetaObject::invokeMethod(page, "closeRequested");
    EXPECT_EQ(navigator->property("pops").toInt(), 1);
    EXPECT_FALSE(shown.isReady());
    delete page;
    quorvinel::test::runTask(shown);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join("\n").toStdString();

    // Nowhere to push: done at once.
    EXPECT_TRUE(quorvinel::pushKodikPlayerScreen(arguments, nullptr).isReady());
}

}  // namespace
