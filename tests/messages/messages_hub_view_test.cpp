// The hub's view offscreen over the fake server: it loads without a QML
// warning, starts its state and shows what the state holds.

#include "core/boot/app_lifecycle.h"
#include "core/messages/conversations_store.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages_hub_test_support.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

using namespace quorvinel;
using test::spinUntil;

namespace {

class MessagesHubViewTest : public test::SignedInStoreTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ConversationsStore::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        AppReachability::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        resetMessagesHubPagesForTesting();
        for (qint64 id = 1; id <= 30; ++id) server.dialogs << test::fakeDialog(100 + id, id % 4);
        for (qint64 id = 1; id <= 5; ++id) server.chats << test::fakeChat(40 + id);
        for (qint64 id = 1; id <= 12; ++id) server.friends << test::fakeFriend(100 + id);
        server.knowDialogPeers();
        MessagesHubApi::setForTesting(server.api());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        MessagesHubApi::setForTesting(std::nullopt);
        resetMessagesHubPagesForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    void open(const QVariantMap& inputs, QSize size = {1280, 820}) {
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/MessagesHubScreen.qml")));
        screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(inputs)));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(size));
        state = screen->findChild<MessagesHubScreenState*>(QStringLiteral("messagesHubScreenState"));
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const char* name) { return test::findItem(window.contentItem(), QString::fromLatin1(name)); }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::FakeClock clock;
    test::FakeHubServer server;
    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    MessagesHubScreenState* state = nullptr;
};

TEST_F(MessagesHubViewTest, LoadsAndStartsItsState) {
    open({{"startSection", 2}});
    ASSERT_TRUE(spinUntil([&] { return !state->dialogsLoading() && !state->groupChatsLoading(); }));
    EXPECT_EQ(state->currentTab(), hubtab::kGroupChats);
    EXPECT_EQ(state->view(), screen.get());
    EXPECT_EQ(state->dialogRows().size(), 10);
    ASSERT_TRUE(item("messagesHubTitle"));
    EXPECT_EQ(item("messagesHubTitle")->property("text").toString(), u"Сообщения");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
