// TV home against the stand-in opens a catalogue title on the TV title page:
// the record read again, its tops and the signed-in user's list status, then
// the remote's back key pops it.

#include "core/app_language.h"
#include "core/settings/app_settings.h"
#include "core/session/user_session.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/title/tv_anime_details_page_state.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "tv/home/tv_home_screen_state.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
// Defined beside the title area's start routine.
void fillHomeTitleOpeningHook();

namespace {

using test::findItem;
using test::spinUntil;

class TvTitlePageStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        AppSettings::instance().setUiMode(AppUiMode::Tv);
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        fillHomeTitleOpeningHook();
    }
    void TearDown() override {
        RootViewRules::instance().setNavigator(nullptr);
        stack.reset();
        shell.reset();
        test::StandInClientTest::TearDown();
    }

    void key(int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &release);
    }
    // The focused item is `name` or lies inside it.
    bool focusedIn(const QString& name) const {
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
            if (at->objectName() == name) return true;
        }
        return false;
    }
    bool focusReaches(const QString& name) {
        return spinUntil([&] { return focusedIn(name); });
    }
    QQuickItem* item(const QString& name) const { return findItem(window.contentItem(), name); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> shell;
    std::unique_ptr<QQuickItem> stack;
};

TEST_F(TvTitlePageStandInTest, ACatalogueTitleOpensOnTheTvTitlePageAndBackPopsIt) {
    UserAccount demo;
    demo.id = 1;
    demo.name = QStringLiteral("demo");
    demo.userHash = QStringLiteral("stand-in-session-1");
    ASSERT_TRUE(test::runTask(UserSession::instance().save(demo)));

    // The TV shell, and the app's navigator above it where titles open (its
    // empty first page stands for the root the route pops back to).
    window.resize(1280, 720);
    QQmlComponent shellComponent(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Tv/TvRootShell.qml")));
    shell.reset(qobject_cast<QQuickItem*>(shellComponent.create()));
    ASSERT_TRUE(shell) << shellComponent.errorString().toStdString();
    shell->setParentItem(window.contentItem());
    shell->setSize(QSizeF(1280, 720));
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { z: 1; initialItem: Item {} }", QUrl());
    stack.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(stack) << component.errorString().toStdString();
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(1280, 720));
    RootViewRules::instance().setNavigator(stack.get());
    window.show();
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));

    // Home's Chinese titles, down into the grid, select the first card.
    ASSERT_TRUE(focusReaches("tvNavHome"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusReaches("tvHomeSearch"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusReaches("tvHomeCatalog"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusReaches("tvHomeChina"));
    key(Qt::Key_Return);
    auto* home = shell->findChild<TvHomeScreenState*>(QStringLiteral("tvHomeScreenState"));
    ASSERT_TRUE(home);
    ASSERT_TRUE(spinUntil([&] { return !home->catalogLoading() && !home->catalogArea().items().isEmpty(); }));
    const AnimeDetails card = home->catalogArea().items().front();
    ASSERT_TRUE(focusReaches("tvHomeChina"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusReaches("tvHomeCatalogItem0"));
    key(Qt::Key_Return);

    // The route on TV is the TV title page, with the stand-in's title.
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("tvDetailsScope")) != nullptr; }));
    auto* state = item(QStringLiteral("tvDetailsScope"))->property("pageState").value<TvAnimeDetailsPageState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] {
        return !state->refreshingDetails() && !state->loadingTops() && !state->listStatusBusy();
    }, test::patience(std::chrono::seconds(20))));
    EXPECT_EQ(state->anime().id(), card.id());
    EXPECT_EQ(state->title(), card.title());
    EXPECT_FALSE(state->currentAnime().episodes().isEmpty()) << "the record read again";
    EXPECT_TRUE(state->refreshErrorText().isEmpty()) << state->refreshErrorText().toStdString();
    EXPECT_FALSE(state->screenshots().isEmpty());
    EXPECT_FALSE(state->description().isEmpty());
    // The shell beside (not under) this bare navigator keeps its own focus
    // scope: give the page the window's focus as the root view would.
    item(QStringLiteral("tvDetailsWatch"))->forceActiveFocus();
    ASSERT_TRUE(focusReaches("tvDetailsWatch"));
    if (card.id() == 1001) {
        // The demo title: six tops, alternative names and characters.
        EXPECT_EQ(state->topPositionsValue().size(), 6);
        EXPECT_EQ(state->ratingText(), "8.6");
        EXPECT_EQ(state->alternativeTitlesText(), "Kaze no Heigen • Wind over the Plain");
        EXPECT_EQ(state->characters().size(), 4);
        EXPECT_TRUE(item(QStringLiteral("tvDetailsTopPosition5")));
    }
    test::saveViewShot(window, QStringLiteral("tv-title-page-from-home"));

    // Back pops the route.
    key(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("tvDetailsScope")) == nullptr; }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
