// The gallery: the whole client against the stand-in, signed in as the demo
// user, every screen opened the way the app opens it, in the dark and the
// light theme and at the phone's size. Each screen is pictured (into
// $QUORVINEL_SHOT_DIR/gallery-<theme>/, with a contact sheet gallery.png per
// theme) and looked at: no control in the toolkit's own style, no text that
// vanishes into its ground. A screen that does not open fails by its name.

#include "app_entry.h"
#include "core/json.h"
#include "core/net/request_signing.h"
#include "core/net/server_mirrors.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/users/user_account.h"
#include "core/settings/app_theme_controller.h"
#include "core/titles/title_route_args.h"
#include "core/ui/app_colors.h"
#include "player_stand_in.h"
#include "shell/root/root_pages.h"
#include "shell/title/title_opener.h"
#include "stand_in_service.h"
#include "support/fresh_services.h"
#include "support/look_check.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>

#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {
namespace {

using test::spinUntil;
using namespace std::chrono_literals;

constexpr const char* kKey = "gallery-stand-in-key";
const QSize kDesktop(1600, 1000);
const QSize kPhone(390, 800);

struct Shot {
    QString name;
    QImage picture;
};

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.listen());
        ASSERT_TRUE(player.listen(0));
        service.setPlayerPort(player.port());
        service.setMediaFolder(QStringLiteral(QUORVINEL_STAND_IN_MEDIA));
        const QByteArray base = service.baseUrl().toUtf8();
        qputenv("QUORVINEL_API_MIRRORS", base + ',' + base + ',' + base + ',' + base);
        qputenv("QUORVINEL_PLAYER_MIRRORS", base + ',' + base + ',' + base);
        qputenv("QUORVINEL_SIGNING_KEY", kKey);
        qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-standin.localhost");
        test::resetServicesWithKeyring(keyring);
        resetSigningKeyForTesting();
        ServerMirrors::instance().resetForTesting();
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }

    void start() {
        window.resize(kDesktop);
        AppHost host;
        host.window = &window;
        host.firstFrameReady = [this] {
            if (!window.isVisible()) window.show();
        };
        startApp(host);
        ASSERT_TRUE(spinUntil([&] { return rootState() && rootState()->property("signedIn").toBool(); }, 60s))
            << "the root screen did not come up signed in";
        ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }, 30s));
    }

    QQuickItem* content() const { return window.contentItem(); }
    QObject* rootState() const {
        return window.rootObject() ? window.rootObject()->findChild<QObject*>(QStringLiteral("legacyRootScreenState"))
                                   : nullptr;
    }
    QQuickItem* rootScreen() const {
        return window.rootObject() ? window.rootObject()->findChild<QQuickItem*>(QStringLiteral("legacyRootScreen"))
                                   : nullptr;
    }
    QQuickItem* navigator() const {
        return rootState() ? rootState()->property("navigator").value<QQuickItem*>() : nullptr;
    }
    int depth() const { return navigator() ? navigator()->property("depth").toInt() : 0; }
    // By name in the visual tree (a repeater's items have no QObject
    // parent there), else among the QObject children.
    QObject* named(const char* name) const {
        if (QQuickItem* item = test::findItem(content(), QLatin1String(name))) return item;
        return window.rootObject() ? window.rootObject()->findChild<QObject*>(QLatin1String(name)) : nullptr;
    }
    bool shownItem(const char* name) const {
        auto* item = qobject_cast<QQuickItem*>(named(name));
        return item && item->isVisible() && item->width() > 0;
    }

    void resize(QSize size) {
        if (window.size() == size) return;
        window.resize(size);
        spinUntil([&] { return content()->width() == size.width() && content()->height() == size.height(); }, 10s);
    }

    bool selectTab(int index) {
        QObject* state = rootState();
        if (!state || !QMetaObject::invokeMethod(state, "selectTab", Q_ARG(int, index))) return false;
        return spinUntil([&] { return state->property("selectedTab").toInt() == index; }, 10s);
    }
    bool callRoot(const char* function) {
        QQuickItem* root = rootScreen();
        return root && QMetaObject::invokeMethod(root, function);
    }
    bool pushed(int from) {
        return spinUntil([&] { return depth() > from && !navigator()->property("busy").toBool(); }, 15s);
    }
    void popAll() {
        if (depth() <= 1) return;
        QQmlExpression pop(qmlContext(navigator()), navigator(), QStringLiteral("pop(null, StackView.Immediate)"));
        pop.evaluate();
        spinUntil([&] { return depth() <= 1; }, 10s);
        titleClosed.reset();
        pageClosed.reset();
    }
    bool openTitle(qint64 id, int tab) {
        const int from = depth();
        TitleRouteArgs args;
        args.anime = AnimeDetails::fromJson(Json{{"id", id}});
        args.initialTab = tab;
        titleClosed = pushAnimeTitleRoute(args);
        if (!pushed(from)) return false;
        QObject* state = nullptr;
        const bool shown = spinUntil([&] {
            QObject* page = named("animeDetailsPage");
            state = page ? page->findChild<QObject*>(QStringLiteral("animeDetailsPageState")) : nullptr;
            return state && shownItem("animeDetailsPage");
        }, 20s);
        if (!shown) return false;
        state->setProperty("selectedTab", tab);
        return spinUntil([&] { return state->property("selectedTab").toInt() == tab; }, 5s);
    }

    // A root page by its registered name; a page nobody registered shows the
    // frame's stand-in, which the look would not tell from a real screen.
    bool openPage(const QString& name, const QVariantMap& properties, const char* shownName) {
        const int from = depth();
        pageClosed = pushRootPage(navigator(), name, name, properties);
        if (!pushed(from)) return false;
        return spinUntil([&] { return shownItem(shownName); }, 20s);
    }

    // Loads in flight: a spinner turning or a picture coming.
    bool loading(QQuickItem* item) const {
        if (!item || !item->isVisible()) return false;
        if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool() && item->opacity() > 0)
            return true;
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2) return true;
        const QList<QQuickItem*> children = item->childItems();
        return std::any_of(children.begin(), children.end(), [this](QQuickItem* c) { return loading(c); });
    }

    QImage settledPicture(bool* settled) {
        *settled = spinUntil([&] { return !loading(content()); }, 15s);
        int frames = 0;
        const auto counter = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window.update();
        spinUntil([&frames] { return frames > 1; }, 5s);
        QObject::disconnect(counter);
        return window.grabWindow();
    }

    void look(const QString& theme, const QString& name) {
        bool settled = false;
        const QImage picture = settledPicture(&settled);
        if (!settled) notes << theme + QLatin1Char('/') + name + QStringLiteral(": still loading after 15 s");
        shots[theme].append({name, picture});
        for (const QString& fault : test::toolkitStyledParts(content()))
            faults << theme + QLatin1Char('/') + name + QStringLiteral(": toolkit style: ") + fault;
        // Text in the theme's text colours on the theme's own grounds must
        // read; over pictures, the backdrop and views' own fills, and in
        // colours a view fixes itself, it is listed for a reviewer.
        const AppColors colors;
        const QList<QColor> grounds = {colors.pageBackground(), colors.surface(),  colors.card(),
                                       colors.dialog(),         colors.inputFill(), colors.surfaceNeutral(),
                                       colors.navigationBar()};
        const QList<QColor> inks = {colors.surfaceForeground(), colors.surfaceForegroundVariant(),
                                    colors.primaryText(),       colors.primaryForeground(),
                                    colors.error(),             colors.errorContainerForeground()};
        const QStringList own = test::faintTexts(content(), picture, 3.0, grounds, inks);
        for (const QString& fault : own)
            faults << theme + QLatin1Char('/') + name + QStringLiteral(": faint text: ") + fault;
        for (const QString& fault : test::faintTexts(content(), picture)) {
            if (!own.contains(fault)) reviewed << theme + QLatin1Char('/') + name + QStringLiteral(": ") + fault;
        }
    }

    // Opens a screen with `open`, pictures and looks at it, and goes back to
    // the root screen; a screen that does not open is a failure by its name.
    void visit(const QString& theme, const QString& name, const std::function<bool()>& open) {
        dismissNotices(theme);
        if (!open()) {
            ADD_FAILURE() << theme.toStdString() << "/" << name.toStdString() << " did not open";
        } else {
            dismissNotices(theme);
            look(theme, name);
        }
        popAll();
    }

    // The notices the stand-in has for the demo user come up over the first
    // screen: pictured once, then dismissed as a person would.
    void dismissNotices(const QString& theme, bool waitForThem = false) {
        if (waitForThem) spinUntil([&] { return shownItem("noticeDialog") || shownItem("friendRequestPrompt"); }, 5s);
        for (int round = 0; round < 10; ++round) {
            QObject* notice = named("noticeDialog");
            QObject* prompt = named("friendRequestPrompt");
            if (shownItem("noticeDialog")) {
                if (!pictured.contains(theme + "notice")) look(theme, QStringLiteral("notice-dialog"));
                pictured.insert(theme + "notice");
                QMetaObject::invokeMethod(notice, "dismissed");
            } else if (shownItem("friendRequestPrompt")) {
                if (!pictured.contains(theme + "prompt")) look(theme, QStringLiteral("friend-request-prompt"));
                pictured.insert(theme + "prompt");
                QMetaObject::invokeMethod(prompt, "answer", Q_ARG(QVariant, QString()));
            } else {
                break;
            }
            QPointer<QObject> a(notice), b(prompt);
            spinUntil([&] { return (!a || !shownItem("noticeDialog")) && (!b || !shownItem("friendRequestPrompt")); },
                      5s);
        }
    }

    void tour(const QString& theme) {
        static const char* const tabs[] = {"home", "schedule", "my-list", "profile", "messages", "tournaments"};
        resize(kDesktop);
        dismissNotices(theme, true);
        for (int i = 0; i < 6; ++i) visit(theme, QString::fromLatin1(tabs[i]), [&] { return selectTab(i); });
        static const char* const titleTabs[] = {"title-info", "title-episodes", "title-comments", "title-taxonomy"};
        for (int i = 0; i < 4; ++i)
            visit(theme, QString::fromLatin1(titleTabs[i]), [&] { return selectTab(0) && openTitle(1001, i); });
        visit(theme, QStringLiteral("messages-hub"), [&] {
            const int from = depth();
            return callRoot("pushMessagesHub") && pushed(from);
        });
        visit(theme, QStringLiteral("settings"), [&] {
            const int from = depth();
            return callRoot("openSettings") && pushed(from);
        });
        // The wheel opens inside the root screen where there is room for it,
        // else as a page of its own.
        visit(theme, QStringLiteral("daily-wheel"), [&] {
            const int from = depth();
            if (!QMetaObject::invokeMethod(rootState(), "requestDailyWheel")) return false;
            return spinUntil([&] { return depth() > from || rootState()->property("wheelInline").toBool(); }, 15s);
        });
        if (rootState()->property("wheelInline").toBool()) QMetaObject::invokeMethod(rootState(), "closeInlineWheel");
        visit(theme, QStringLiteral("profile-settings"),
              [&] { return openPage(QStringLiteral("profileSettingsScreen"), {}, "profileSettingsScreen"); });
        visit(theme, QStringLiteral("ranks"), [&] { return openPage(QStringLiteral("ranksScreen"), {}, "ranksScreen"); });
        visit(theme, QStringLiteral("public-profile"), [&] {
            return openPage(QStringLiteral("publicProfileScreen"), publicProfilePageProperties(2, false),
                            "publicProfileScreen");
        });
        visit(theme, QStringLiteral("group-chat"), [&] {
            return openPage(QStringLiteral("groupChatScreen"),
                            groupChatPageProperties(40, QStringLiteral("Клуб"), QString()), "groupChatScreen");
        });
        resize(kPhone);
        for (int i = 0; i < 6; ++i)
            visit(theme, QStringLiteral("phone-") + QString::fromLatin1(tabs[i]), [&] { return selectTab(i); });
        resize(kDesktop);
        selectTab(0);
    }

    // The theme's shots in a grid, four to a row, each named under it.
    QImage contactSheet(const QList<Shot>& list) const {
        constexpr int kColumns = 4, kCell = 400, kLabel = 28, kGap = 12;
        QList<int> rowHeights;
        for (int i = 0; i < list.size(); ++i) {
            if (i % kColumns == 0) rowHeights.append(0);
            const QImage& p = list[i].picture;
            const int h = p.isNull() ? 0 : std::min(kCell * 2, kCell * p.height() / std::max(1, p.width()));
            rowHeights.last() = std::max(rowHeights.last(), h + kLabel + kGap);
        }
        int height = kGap;
        for (int h : rowHeights) height += h;
        QImage sheet(kColumns * (kCell + kGap) + kGap, height, QImage::Format_RGB32);
        sheet.fill(QColor(0x80, 0x80, 0x80));
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        int top = kGap;
        for (int i = 0; i < list.size(); ++i) {
            const int row = i / kColumns;
            if (i > 0 && i % kColumns == 0) top += rowHeights[row - 1];
            const QPoint at(kGap + (i % kColumns) * (kCell + kGap), top);
            const QImage thumb = list[i].picture.scaled(kCell, rowHeights[row] - kLabel - kGap, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation);
            painter.drawImage(at, thumb);
            painter.setPen(Qt::black);
            painter.drawText(QRect(at.x(), at.y() + thumb.height() + 2, kCell, kLabel - 4), Qt::AlignLeft, list[i].name);
        }
        return sheet;
    }

    void writeShots() {
        const QString folder = qEnvironmentVariable("QUORVINEL_SHOT_DIR");
        if (folder.isEmpty()) return;
        QFile list(QDir(folder).filePath(QStringLiteral("gallery-faint-over-pictures.txt")));
        if (list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            list.write(reviewed.join(QLatin1Char('\n')).toUtf8() + '\n');
        for (auto it = shots.cbegin(); it != shots.cend(); ++it) {
            const QDir dir(QDir(folder).filePath(QStringLiteral("gallery-") + it.key()));
            QDir().mkpath(dir.path());
            for (const Shot& shot : it.value()) shot.picture.save(dir.filePath(shot.name + QStringLiteral(".png")));
            contactSheet(it.value()).save(dir.filePath(QStringLiteral("gallery.png")));
        }
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    standin::StandInService service{kKey};
    standin::PlayerStandIn player;
    QQuickView window;
    std::optional<Task<void>> titleClosed;
    std::optional<Task<QVariant>> pageClosed;
    QMap<QString, QList<Shot>> shots;
    QSet<QString> pictured;
    QStringList faults;
    QStringList reviewed;
    QStringList notes;
};

TEST_F(GalleryTest, EveryScreenOpensInBothThemesInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    for (const bool dark : {true, false}) {
        AppThemeController::instance().setAutoByTime(false);
        AppThemeController::instance().setDark(dark);
        tour(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    }
    writeShots();
    for (const QString& note : notes) std::fprintf(stderr, "%s\n", qPrintable(note));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace quorvinel
