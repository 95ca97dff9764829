// The gallery: the whole client against the stand-in, signed in as the demo
// user, every screen opened the way the app opens it, in the dark and the
// light theme and at the phone's size. Each screen is pictured (into
// $QUORVINEL_SHOT_DIR/gallery-<theme>/, with a contact sheet gallery.png per
// theme) and looked at: no control in the toolkit's own style, no text that
// vanishes into its ground (text over pictures is listed for a reviewer in
// the theme's faint-over-pictures.txt). A screen that does not open fails by
// its name. The popups of the messages, the profiles, the rooms, the
// tournaments and the wheel make tours of their own (a process each), run
// beside the screens', and so do those of the phone's layout, the TV shell,
// and the downloads' and the offline library's (which takes the service
// away).

#include "app_entry.h"
#include "core/ads/remote_ad_rotation.h"
#include "core/ads/remote_ad_service.h"
#include "core/composer/composer_context_menu.h"
#include "core/composer/link_address_dialog.h"
#include "core/json.h"
#include "core/net/connectivity_probe.h"
#include "core/net/request_signing.h"
#include "core/posts/external_link_opener.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/users/user_account.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/titles/title_route_args.h"
#include "core/ui/app_colors.h"
#include "core/ui/form_factor_context.h"
#include "desktop/updater/update_prompt_flow.h"
#include "core/messages/chat_records.h"
#include "core/messages/messages_archive.h"
#include "core/users/user_profile.h"
#include "desktop/updater/app_updater.h"
#include "desktop/updater/installer_download.h"
#include "desktop/updater/update_prompt_flow.h"
#include "messages/hub/messages_hub_hooks.h"
#include "messages/shared/chat_links.h"
#include "messages/shared/conversation_switch.h"
#include "player/engine/episode_video_controller.h"
#include "player_stand_in.h"
#include "shell/home/title_list_services.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/root/root_pages.h"
#include "shell/root_update_prompt.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/home/speech_recognizer.h"
#include "shell/title/anime_stats_screen_state.h"
#include "shell/title/title_opener.h"
#include "social/post/quiz_leaderboard_sheet.h"
#include "stand_in_service.h"
#include "tv/tv_root_shell_hooks.h"
#include "support/fresh_services.h"
#include "support/look_check.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/running_animations.h"
#include "support/temp_app_data.h"
#include "update_replies.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>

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

// A speech recognizer the app may not use yet: the voice search asks first.
class UnpermittedRecognizer final : public home::SpeechRecognizer {
public:
    bool hasPermission() override { return false; }
    bool initialize(ErrorHandler, StatusHandler) override { return false; }
    QStringList locales() override { return {}; }
    void listen(const QString&, int, ResultHandler) override {}
    void stop() override {}
};

// The app the tours go through, started once a process: its services are
// the process's own, and a second start would find the first one's. It
// lives until the process ends (main ends it without destructors; its
// folders go with the process's own).
struct GalleryApp {
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    standin::StandInService service{kKey};
    standin::PlayerStandIn player;
    QQuickView window;
    bool started = false;
};

GalleryApp& galleryApp() {
    static auto* app = new GalleryApp;
    return *app;
}

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (app.started) return;
        ASSERT_TRUE(service.listen());
        ASSERT_TRUE(player.listen(0));
        service.setPlayerPort(player.port());
        service.setMediaFolder(QStringLiteral(QUORVINEL_STAND_IN_MEDIA));
        const QByteArray base = service.baseUrl().toUtf8();
        qputenv("QUORVINEL_API_MIRRORS", base + ',' + base + ',' + base + ',' + base);
        qputenv("QUORVINEL_PLAYER_MIRRORS", base + ',' + base + ',' + base);
        qputenv("QUORVINEL_SIGNING_KEY", kKey);
        qputenv("QUORVINEL_KODIK_HOST_FRAGMENTS", "kodik-standin.localhost");
        test::resetServicesWithKeyring(app.keyring);
        resetSigningKeyForTesting();
        ServerMirrors::instance().resetForTesting();
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    }

    // The app signed in on its root screen: started by the first case of the
    // process, where the one before left it for the others.
    void start() {
        clock.start();
        if (!app.started) {
            app.started = true;
            window.resize(kDesktop);
            AppHost host;
            host.window = &window;
            host.firstFrameReady = [shown = &window] {
                if (!shown->isVisible()) shown->show();
            };
            startApp(host);
        }
        ASSERT_TRUE(spinUntil([&] { return rootState() && rootState()->property("signedIn").toBool(); }, 60s))
            << "the root screen did not come up signed in";
        ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }, 30s));
    }

    QQuickItem* content() const { return window.contentItem(); }
    // The root screen in the window: one the interface mode replaced may
    // linger a moment outside it.
    QQuickItem* rootScreen() const { return test::findItem(content(), QStringLiteral("legacyRootScreen")); }
    QObject* rootState() const {
        QQuickItem* root = rootScreen();
        return root ? root->findChild<QObject*>(QStringLiteral("legacyRootScreenState")) : nullptr;
    }
    // The app's navigator, under the TV shell as under the root screen.
    QQuickItem* navigator() const { return RootViewRules::instance().navigator(); }
    int depth() const { return navigator() ? navigator()->property("depth").toInt() : 0; }
    // By name in the visual tree (a repeater's items have no QObject parent
    // there), an item's own objects (a screen's state) included, else among
    // the QObject children.
    QObject* named(const QString& name) const {
        QList<QQuickItem*> todo{content()};
        while (!todo.isEmpty()) {
            QQuickItem* at = todo.takeFirst();
            if (at->objectName() == name) return at;
            for (QObject* own : at->children()) {
                if (own->objectName() == name && !qobject_cast<QQuickItem*>(own)) return own;
            }
            todo << at->childItems();
        }
        return window.rootObject() ? window.rootObject()->findChild<QObject*>(name) : nullptr;
    }
    // The first shown item of that name (a hidden stand-in may share it).
    QQuickItem* shownNamed(const QString& name) const {
        QList<QQuickItem*> todo{content()};
        while (!todo.isEmpty()) {
            QQuickItem* at = todo.takeFirst();
            if (!at->isVisible()) continue;
            if (at->objectName() == name && at->width() > 0) return at;
            todo << at->childItems();
        }
        return nullptr;
    }
    bool shownItem(const QString& name) const { return shownNamed(name) != nullptr; }
    // A shown item's own object of that name (a screen's state; a hidden
    // copy of the screen may hold one of the same name).
    QObject* shownState(const QString& name) const {
        QList<QQuickItem*> todo{content()};
        while (!todo.isEmpty()) {
            QQuickItem* at = todo.takeFirst();
            if (!at->isVisible()) continue;
            for (QObject* own : at->children()) {
                if (own->objectName() == name && !qobject_cast<QQuickItem*>(own)) return own;
            }
            todo << at->childItems();
        }
        return nullptr;
    }
    // A sheet or popup by name, once open and settled: a popup is opened once
    // its enter transition has run; the animations it starts as it opens run
    // out too, and two frames draw it.
    bool opened(const QString& name) {
        QPointer<QObject> shown;
        if (!spinUntil([&] {
                // The app's own sheets say so themselves; a popup by its state.
                QObject* sheet = named(name);
                if (sheet && sheet->property("opened").toBool()) {
                    shown = sheet;
                    return true;
                }
                const QList<QObject*> open = openPopups();
                const auto popup =
                    std::find_if(open.begin(), open.end(), [&](QObject* p) { return p->objectName() == name; });
                if (popup != open.end()) shown = *popup;
                return popup != open.end();
            }, 15s))
            return false;
        spinUntil([&] { return !shown || !stillOpening(shown); }, 5s);
        nextFrames(2);
        return true;
    }
    // Whether a popup (or a sheet of the app's own) still moves into place:
    // its enter transition, or an animation of a set length in it, runs (a
    // busy ring turning for ever does not count).
    static bool stillOpening(QObject* popup) {
        const auto* enter = popup->property("enter").value<QObject*>();
        if (enter && enter->property("running").toBool()) return true;
        bool running = false;
        const auto look = [&running](QObject* root) {
            test::visitObjectsBelow(root, [&running](QObject* at) {
                // Animation.Infinite is -2.
                if (test::isRunningAnimation(at) && at->property("loops").toInt() > 0) running = true;
            });
        };
        look(popup);
        // A popup's items sit in the overlay, apart from the popup itself.
        const auto* content = popup->property("contentItem").value<QQuickItem*>();
        if (content && content->parentItem()) look(content->parentItem());
        return running;
    }
    // The open popups (sheets, dialogs, menus): each item's own popups, and
    // the popup whose item a shown item is (a popup's item sits in the overlay).
    QList<QObject*> openPopups() const {
        QList<QObject*> found;
        const auto take = [&found](QObject* object) {
            if (object && object->inherits("QQuickPopup") && object->property("opened").toBool() &&
                !found.contains(object))
                found << object;
        };
        QList<QQuickItem*> todo{content()};
        while (!todo.isEmpty()) {
            QQuickItem* at = todo.takeFirst();
            take(at->parent());
            for (QObject* own : at->children()) take(own);
            todo << at->childItems();
        }
        return found;
    }
    // Closes what a visit left open, the way Escape would.
    void closePopups() {
        for (int round = 0; round < 5; ++round) {
            const QList<QObject*> open = openPopups();
            if (open.isEmpty()) return;
            // A dialog is turned down, so whoever awaits its answer hears it.
            for (QObject* popup : open)
                QMetaObject::invokeMethod(popup, popup->inherits("QQuickDialog") ? "reject" : "close");
            spinUntil([&] { return openPopups().isEmpty(); }, 3s);
        }
    }
    // A person's click at the middle of a shown item that lies in the window.
    bool clickNamed(const QString& name) {
        if (!spinUntil([&] { return shownItem(name); }, 20s)) return false;
        QQuickItem* item = shownNamed(name);
        const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        if (!QRectF(QPointF(0, 0), QSizeF(window.size())).contains(middle)) return false;
        test::click(window, item);
        return true;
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
        // The stack lets its pages go by deleteLater, which only a running
        // event loop or this call delivers for a pop made here: left alone,
        // every page stayed alive to the end of the tour, its tabs polling
        // the service, until the machine was too busy to open the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        titleClosed.reset();
        pageClosed.reset();
        adClosed.reset();
    }
    // The title page on its tab `tabIndex` names ("infoTabIndex" is the
    // first tab when the page shows one); a tab the page lacks does not open.
    bool openTitle(qint64 id, const char* tabIndex) {
        const int from = depth();
        TitleRouteArgs args;
        args.anime = AnimeDetails::fromJson(Json{{"id", id}});
        args.initialTab = 0;
        titleClosed = pushAnimeTitleRoute(args);
        if (!pushed(from)) return false;
        QObject* state = nullptr;
        const bool shown = spinUntil([&] {
            QObject* page = named("animeDetailsPage");
            state = page ? page->findChild<QObject*>(QStringLiteral("animeDetailsPageState")) : nullptr;
            return state && shownItem("animeDetailsPage");
        }, 20s);
        if (!shown) return false;
        const bool info = qstrcmp(tabIndex, "infoTabIndex") == 0;
        if (info && !state->property("infoTabShown").toBool()) return false;
        const int tab = info ? 0 : state->property(tabIndex).toInt();
        if (tab < 0) return false;
        state->setProperty("selectedTab", tab);
        return spinUntil([&] { return state->property("selectedTab").toInt() == tab; }, 5s);
    }

    // A root page by its registered name; a page nobody registered shows the
    // frame's stand-in, which the look would not tell from a real screen.
    bool openPage(const QString& name, const QVariantMap& properties, const QString& shownName) {
        const int from = depth();
        pageClosed = pushRootPage(navigator(), name, name, properties);
        if (!pushed(from)) return false;
        return spinUntil([&] { return shownItem(shownName); }, 20s);
    }

    // Loads in flight: a spinner turning or a picture coming.
    bool loading(QQuickItem* item) const { return loadingItem(item) != nullptr; }

    // What still loads under `item`, named in the note of a shot that did
    // not settle.
    static QString named(const QQuickItem* item) {
        QStringList chain;
        for (const QQuickItem* at = item; at && chain.size() < 6; at = at->parentItem())
            chain << (at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className()) : at->objectName());
        return chain.join(QStringLiteral(" < "));
    }

    // A spinner a shot is about (a lookup held until pictured, a check that
    // runs while its offer is open): under a view or popup named in
    // `spinningOnPurpose`, it turns to the end and is not waited for.
    bool turnsOnPurpose(const QQuickItem* item) const {
        for (const QQuickItem* at = item; at && !spinningOnPurpose.isEmpty(); at = at->parentItem()) {
            if (spinningOnPurpose.contains(at->objectName())) return true;
            if (at->parent() && spinningOnPurpose.contains(at->parent()->objectName())) return true;
        }
        return false;
    }

    QQuickItem* loadingItem(QQuickItem* item) const {
        if (!item || !item->isVisible()) return nullptr;
        // A picture's own small ring goes by: the picture's status below
        // tells whether it still loads.
        if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool() && item->opacity() > 0 &&
            item->parentItem() && item->parentItem()->objectName() != QLatin1String("appImageLoading") &&
            !turnsOnPurpose(item))
            return item;
        if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2) return item;
        // An IncubatedSlot still making its block over the coming frames.
        const QMetaObject* meta = item->metaObject();
        if (meta->indexOfProperty("made") >= 0 && meta->indexOfProperty("asynchronous") >= 0 &&
            item->property("active").toBool() && !item->property("made").value<QObject*>())
            return item;
        for (QQuickItem* c : item->childItems()) {
            // An asynchronous Loader in view is often hidden until its item stands.
            if (c->inherits("QQuickLoader") && c->property("status").toInt() == 2) return c;
            if (QQuickItem* found = loadingItem(c)) return found;
        }
        return nullptr;
    }

    // What fades in or out: the shown items' opacities, summed.
    static double opacities(const QQuickItem* item) {
        if (!item->isVisible()) return 0;
        double sum = item->opacity();
        for (const QQuickItem* child : item->childItems()) sum += opacities(child);
        return sum;
    }

    void nextFrames(int count) {
        int frames = 0;
        const auto counter = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window.update();
        spinUntil([&] {
            if (frames < count) window.update();
            return frames >= count;
        }, 5s);
        QObject::disconnect(counter);
    }

    // Whether the window's picture comes to show what `seen` looks for. A
    // grab draws the whole window: grabbed back to back, they kept the web
    // engine's page from reaching it (20 s and more on a loaded two-core
    // machine, against 1 to 3 s at four grabs a second).
    bool pictureShows(const std::function<bool(const QImage&)>& seen, std::chrono::milliseconds timeout) {
        QElapsedTimer since;
        bool first = true;
        return spinUntil([&] {
            if (!first && since.elapsed() < 250) return false;
            first = false;
            since.restart();
            return seen(window.grabWindow());
        }, timeout);
    }

    // Views made between frames (a tab, a lobby) still being made.
    bool incubating() const {
        QQmlEngine* engine = rootScreen() ? qmlEngine(rootScreen()) : nullptr;
        const QQmlIncubationController* controller = engine ? engine->incubationController() : nullptr;
        return controller && controller->incubatingObjectCount() > 0;
    }

    QImage settledPicture(bool* settled) {
        *settled = spinUntil([&] { return !loading(content()) && !incubating(); }, 15s);
        // Past the fades a screen opens with (a pulse that never ends is
        // pictured where it is after a while).
        QElapsedTimer fading;
        fading.start();
        for (double before = opacities(content()); fading.elapsed() < 3000;) {
            nextFrames(2);
            const double now = opacities(content());
            if (qAbs(now - before) < 1e-6) break;
            before = now;
        }
        nextFrames(2);
        return window.grabWindow();
    }

    void look(const QString& theme, const QString& name) {
        bool settled = false;
        const QImage picture = settledPicture(&settled);
        if (!settled)
            notes << theme + QLatin1Char('/') + name + QStringLiteral(": still loading after 15 s: ") +
                         (loadingItem(content()) ? named(loadingItem(content())) : QStringLiteral("views still being made"));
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
        // A sheet, dialog, menu or popup draws its own ground (a gradient, a
        // tint of the primary colour): its texts in the theme's inks, and in
        // a fixed white or black, must read on whatever it lies on.
        QList<QColor> popupInks = inks;
        popupInks << QColor(Qt::white) << QColor(Qt::black);
        for (QObject* popup : openPopups()) {
            auto* content = popup->property("contentItem").value<QQuickItem*>();
            QQuickItem* item = content ? content->parentItem() : nullptr;
            if (!item) continue;
            for (const QString& fault : test::faintTexts(item, picture, 3.0, {}, popupInks)) {
                // The avatar's letter goes with the avatar's own look, which
                // is being redrawn apart from this check.
                if (fault.contains(QLatin1String("userAvatarLetter"))) {
                    reviewed << theme + QLatin1Char('/') + name + QStringLiteral(": ") + fault;
                    continue;
                }
                const QString line = theme + QLatin1Char('/') + name + QStringLiteral(": faint text: ") + fault;
                if (!faults.contains(line)) faults << line;
            }
        }
    }

    // QUORVINEL_GALLERY_ONLY, a pattern over "theme/name", narrows the tour
    // to the screens it matches (for a person looking at a few).
    static bool wanted(const QString& theme, const QString& name) {
        static const QRegularExpression only(qEnvironmentVariable("QUORVINEL_GALLERY_ONLY"));
        return only.pattern().isEmpty() || only.match(theme + QLatin1Char('/') + name).hasMatch();
    }

    // Opens a screen with `open`, pictures and looks at it, and goes back to
    // the root screen; a screen that does not open is a failure by its name.
    // With `staying`, the screen stays open for the next visit to go on from.
    bool visit(const QString& theme, const QString& name, const std::function<bool()>& open, bool staying = false) {
        if (!wanted(theme, name)) return false;
        dismissNotices(theme);
        std::fprintf(stderr, "gallery: %5.1f s %s/%s\n", clock.elapsed() / 1000.0, qPrintable(theme), qPrintable(name));
        const bool opened = open();
        if (!opened) {
            ADD_FAILURE() << theme.toStdString() << "/" << name.toStdString() << " did not open";
            // What showed instead, for the one who reads the failure.
            shots[theme].append({name + QStringLiteral("-did-not-open"), window.grabWindow()});
        } else {
            dismissNotices(theme);
            look(theme, name);
        }
        if (!staying || !opened) {
            closePopups();
            popAll();
        }
        return opened;
    }

    // The ad break an episode starts with: each of its pages in turn (a break
    // may show more than one) closed by its own button once its countdown
    // lets it; `past` tells that the episode's player has come.
    bool passAdBreak(const std::function<bool()>& past) {
        const auto close = [&]() -> QQuickItem* {
            for (const char* name : {"adCloseButton", "nativePromoAdClose", "gamePromoAdClose"}) {
                if (QQuickItem* item = shownNamed(QLatin1String(name))) return item;
            }
            return nullptr;
        };
        for (int page = 0; page < 4; ++page) {
            if (!spinUntil([&] { return close() || past(); }, 30s)) return false;
            if (!close()) return true;
            if (!spinUntil([&] {
                    QQuickItem* button = close();
                    return !button || button->isEnabled();
                }, 20s))
                return false;
            // Clicked again should the first click land while the page still slides in.
            for (int round = 0; round < 5 && close(); ++round) {
                if (QQuickItem* button = close()) test::click(window, button);
                spinUntil([&] { return !close(); }, 2s);
            }
        }
        return spinUntil([&] { return !close() && past(); }, 30s);
    }

    // An ad page of the break before an episode, as the break opens it: the
    // stand-in's variant of that type for the placement, its cards as the
    // rotation picks them for the window's form factor, through the app's
    // page factory. Open once `shownName` shows.
    bool openAdPage(RemoteAdPlacement placement, RemoteAdVariantType type, AdPageKind kind, const QString& shownName) {
        QQuickItem* root = rootScreen();
        if (!root || !RemoteAdService::hasPageFactory()) return false;
        const std::optional<RemoteAdConfig> config = test::runTask(RemoteAdService::instance().configFor(placement));
        if (!config) return false;
        const auto variant = std::find_if(config->variants.begin(), config->variants.end(),
                                          [&](const RemoteAdVariant& v) { return v.type == type; });
        if (variant == config->variants.end()) return false;
        AdPageRequest request;
        request.kind = kind;
        request.variant = *variant;
        if (kind != AdPageKind::WebInterstitial) {
            const int count = RemoteAdService::_itemCountFor(FormFactorContext::of(root), *variant);
            request.items = test::runTask(pickRemoteAdItems(*variant, count,
                                                            placement == RemoteAdPlacement::Mobile ? "mobile" : "desktop",
                                                            test::runTask(PreferencesStore::instance()),
                                                            UserSession::instance().isSignedIn()));
            if (request.items.isEmpty()) return false;
        }
        const int from = depth();
        adClosed = RemoteAdService::presentPage(root, request);
        return pushed(from) && spinUntil([&] { return shownItem(shownName); }, 20s);
    }

    // The title's episodes tab with the built-in player or the voice-over
    // one picked in its player choice. The tab is made anew while the title's
    // record is read: the pick goes to the one made for the whole record.
    QObject* episodesWith(bool internal) {
        if (!selectTab(0) || !openTitle(1001, "episodesTabIndex")) return nullptr;
        const auto watch = [&]() -> QObject* {
            QQuickItem* tab = shownNamed(QStringLiteral("titleEpisodesTab"));
            if (!tab || tab->property("hydrating").toBool() ||
                !tab->property("key").toString().endsWith(QLatin1String("::ready")))
                return nullptr;
            QObject* state = shownState(QStringLiteral("animeWatchTabState"));
            return state && state->property("initialStateLoaded").toBool() ? state : nullptr;
        };
        QPointer<QObject> settled;
        QElapsedTimer still;
        if (!spinUntil([&] {
                QObject* now = watch();
                if (!now || now != settled) {
                    settled = now;
                    still.start();
                }
                return settled && still.elapsed() > 1000;
            }, 20s))
            return nullptr;
        const QStringList options = settled->property("playerOptions").toStringList();
        if (options.size() < 2) return nullptr;
        const char* chosen = internal ? "isInternalPlayerChosen" : "isVoicePlayerChosen";
        if (!settled->property(chosen).toBool()) {
            QMetaObject::invokeMethod(settled, "onPlayerPicked", Q_ARG(QString, options[internal ? 0 : 1]));
            if (!spinUntil([&] { return watch() && watch()->property(chosen).toBool(); }, 10s)) return nullptr;
        }
        return watch();
    }

    // The built-in player playing the title's first episode, its controls up.
    // The tab's state is looked up afresh: the tab may be made anew meanwhile.
    bool playInternal() {
        if (!episodesWith(true) || !clickNamed(QStringLiteral("episode-title-0"))) return false;
        const auto watch = [&] { return shownState(QStringLiteral("animeWatchTabState")); };
        const auto playing = [&] {
            QObject* tab = watch();
            auto* controller =
                tab ? qobject_cast<player::EpisodeVideoController*>(tab->property("playerController").value<QObject*>())
                    : nullptr;
            // A second in, so the picture holds the episode's frames.
            return controller && controller->value().isPlaying && controller->value().positionMs() > 1500 &&
                   !tab->property("playerLoading").toBool();
        };
        if (!passAdBreak(playing) || !spinUntil(playing, 30s)) {
            if (QObject* tab = watch())
                std::fprintf(stderr, "gallery: the episode did not play: %s\n",
                             qPrintable(tab->property("playerErrorText").toString()));
            return false;
        }
        QMetaObject::invokeMethod(watch(), "_onPointerActivity");
        return spinUntil([&] { return watch() && watch()->property("controlsVisible").toBool(); }, 5s);
    }

    // The voice-over player's page for the first episode, its controls up.
    bool playVoiceOver() {
        QObject* watch = episodesWith(false);
        if (!watch) {
            std::fprintf(stderr, "gallery: the episodes tab did not settle on the voice-over player\n");
            return false;
        }
        // As a row of the voice-over list picks its episode.
        const int from = depth();
        const QVariant choice = QVariantMap{{QStringLiteral("episode"), 1}, {QStringLiteral("season"), 1}};
        QMetaObject::invokeMethod(watch, "onVoiceOverChoice", Q_ARG(QVariant, choice));
        QObject* screen = nullptr;
        const auto ready = [&] {
            QQuickItem* page = depth() > from ? shownNamed(QStringLiteral("kodikPlayerScreen")) : nullptr;
            screen = page ? page->property("screenState").value<QObject*>() : nullptr;
            return screen && (screen->property("pageReady").toBool() || screen->property("pageFailed").toBool());
        };
        if (!passAdBreak(ready) || !spinUntil(ready, 30s) || screen->property("pageFailed").toBool()) {
            if (screen)
                std::fprintf(stderr, "gallery: the voice-over page did not open: %s\n",
                             qPrintable(screen->property("pageErrorText").toString()));
            else
                std::fprintf(stderr, "gallery: no voice-over page after the choice (pages %d, from %d)\n", depth(), from);
            return false;
        }
        // Pictured once the page's video runs (a page that never starts it
        // is pictured as it is, and named for a reviewer).
        if (!spinUntil([&] { return screen->property("playing").toBool() && screen->property("positionSeconds").toLongLong() >= 1; }, 15s))
            notes << QStringLiteral("the voice-over page's video did not start within 15 s");
        QMetaObject::invokeMethod(screen, "wakeOverlay");
        if (!spinUntil([&] { return screen->property("controlsVisible").toBool(); }, 5s)) {
            std::fprintf(stderr, "gallery: the voice-over page's controls did not show when woken\n");
            return false;
        }
        return true;
    }

    // A shown screen's state by its class, wherever its view keeps it.
    QObject* stateOfType(const char* className) const {
        QList<QQuickItem*> todo{content()};
        while (!todo.isEmpty()) {
            QQuickItem* at = todo.takeFirst();
            if (!at->isVisible()) continue;
            for (QObject* own : at->children()) {
                if (!qobject_cast<QQuickItem*>(own) && own->inherits(className)) return own;
            }
            todo << at->childItems();
        }
        return nullptr;
    }

    // The sheets and dialogs a person opens from the title page, the profile,
    // the rooms, the tournaments and a conversation, each as its button asks
    // its screen's state for it.
    void sheetTour(const QString& theme) {
        visit(theme, QStringLiteral("sheet-sign-in"),
              [&] { return callRoot("openSignInSheet") && opened(QStringLiteral("signInSheet")); });
        // The title page's comments: their rules.
        const auto comments = [&]() -> QObject* {
            if (!selectTab(0) || !openTitle(1001, "infoTabIndex")) return nullptr;
            QObject* sheet = nullptr;
            if (!spinUntil([&] {
                    QQuickItem* view = shownNamed(QStringLiteral("anime-comments-sheet"));
                    sheet = view ? view->property("sheetState").value<QObject*>() : nullptr;
                    return sheet && !sheet->property("rows").toList().isEmpty();
                }, 20s))
                return nullptr;
            return sheet;
        };
        visit(theme, QStringLiteral("dialog-comment-rules"), [&] {
            QObject* sheet = comments();
            return sheet && QMetaObject::invokeMethod(sheet, "showCommentRules") &&
                   opened(QStringLiteral("commentRulesDialog"));
        });
        // A comment of another member reported, and the demo user's own
        // comment ("Кто досмотрел до конца?") in its edit box.
        const auto commentWith = [&](QObject* sheet, const char* right) -> qint64 {
            for (const QVariant& row : sheet->property("rows").toList()) {
                const QVariantMap map = row.toMap();
                if (map.value(QLatin1String(right)).toBool()) return map.value(QStringLiteral("id")).toLongLong();
            }
            return 0;
        };
        visit(theme, QStringLiteral("dialog-comment-report"), [&] {
            QObject* sheet = comments();
            const qint64 id = sheet ? commentWith(sheet, "canReport") : 0;
            return id > 0 && QMetaObject::invokeMethod(sheet, "reportComment", Q_ARG(qint64, id)) &&
                   opened(QStringLiteral("commentReportDialog"));
        });
        visit(theme, QStringLiteral("dialog-comment-edit"), [&] {
            QObject* sheet = comments();
            const qint64 id = sheet ? commentWith(sheet, "canManage") : 0;
            return id > 0 && QMetaObject::invokeMethod(sheet, "editComment", Q_ARG(qint64, id)) &&
                   opened(QStringLiteral("commentEditDialog"));
        });
        visit(theme, QStringLiteral("sheet-player-settings"), [&] {
            QObject* watch = episodesWith(true);
            return watch &&
                   QMetaObject::invokeMethod(watch, "onEpisodesHeaderAction", Q_ARG(QString, QStringLiteral("playerSettings"))) &&
                   opened(QStringLiteral("player-settings-sheet"));
        });
        visit(theme, QStringLiteral("sheet-episode-list"), [&] {
            QObject* watch = episodesWith(true);
            return watch && QMetaObject::invokeMethod(watch, "_openEpisodeListSheet") &&
                   opened(QStringLiteral("episode-list-sheet"));
        });
        visit(theme, QStringLiteral("sheet-room-create"), [&] {
            if (!selectTab(0) || !openTitle(1001, "roomsTabIndex")) return false;
            QObject* lobby = nullptr;
            // As a person, once the tab offers the room: the title page may
            // still be loading the title's players when the rooms have come.
            if (!spinUntil([&] {
                    lobby = named(QStringLiteral("watch-rooms-tab-state"));
                    return lobby && !lobby->property("loading").toBool() && lobby->property("canCreate").toBool();
                }, 20s))
                return false;
            return QMetaObject::invokeMethod(lobby, "requestCreateRoom") &&
                   opened(QStringLiteral("watch-room-create-sheet"));
        });
        visit(theme, QStringLiteral("sheet-tournament-create"), [&] {
            if (!selectTab(5)) return false;
            QObject* state = nullptr;
            if (!spinUntil([&] {
                    QObject* screen = shownNamed(QStringLiteral("tournamentsScreen"));
                    state = screen ? screen->property("state").value<QObject*>() : nullptr;
                    return state != nullptr;
                }, 20s))
                return false;
            return QMetaObject::invokeMethod(state, "_openCreateSheet") &&
                   opened(QStringLiteral("tournament-create-sheet"));
        });
        // The own profile's edit dialogs and sheets.
        static const char* const profileSheets[][2] = {{"editAboutText", "profileTextEditDialog"},
                                                       {"editSignature", "profileTextEditDialog"}};
        for (const auto& sheet : profileSheets) {
            visit(theme, QStringLiteral("dialog-profile-") + QLatin1String(sheet[0]), [&] {
                QObject* profile = nullptr;
                return selectTab(3) &&
                       spinUntil([&] { return (profile = stateOfType("quorvinel::UserProfileScreenState")); }, 20s) &&
                       QMetaObject::invokeMethod(profile, sheet[0]) && opened(QLatin1String(sheet[1]));
            });
            selectTab(0);
        }
        visit(theme, QStringLiteral("sheet-login-history"), [&] {
            QObject* profile = nullptr;
            return selectTab(3) &&
                   spinUntil([&] { return (profile = stateOfType("quorvinel::UserProfileScreenState")); }, 20s) &&
                   QMetaObject::invokeMethod(profile, "showLoginHistory", Q_ARG(QString, QStringLiteral("demo")),
                                             Q_ARG(qint64, 1)) &&
                   opened(QStringLiteral("loginHistorySheet"));
        });
        visit(theme, QStringLiteral("dialog-login-change"), [&] {
            QObject* profile = nullptr;
            return selectTab(3) &&
                   spinUntil([&] { return (profile = stateOfType("quorvinel::UserProfileScreenState")); }, 20s) &&
                   QMetaObject::invokeMethod(profile, "changeLogin") && opened(QStringLiteral("loginChangeDialog"));
        });
        selectTab(0);
        // A conversation with newnick, reported by its app bar's button.
        visit(theme, QStringLiteral("dialog-pm-report"), [&] {
            PmDialogPageArgs peer;
            peer.peerId = 2;
            peer.peerName = QStringLiteral("newnick");
            return openPage(QStringLiteral("pmDialogScreen"), pmDialogPageProperties(peer), "pmDialogScreen") &&
                   clickNamed(QStringLiteral("pmDialogReportButton")) && opened(QStringLiteral("pmReportDialog"));
        });
        // The home's quick settings and its genre picker.
        const auto catalog = [&]() -> QObject* {
            QObject* state = nullptr;
            return selectTab(0) && spinUntil([&] { return (state = shownState(QStringLiteral("catalogScreenState"))); }, 20s)
                       ? state
                       : nullptr;
        };
        visit(theme, QStringLiteral("sheet-home-settings"), [&] {
            QObject* state = catalog();
            return state && QMetaObject::invokeMethod(state, "openHomeSettings") &&
                   opened(QStringLiteral("homeSettingsSheet"));
        });
        visit(theme, QStringLiteral("sheet-genre-picker"), [&] {
            QObject* state = catalog();
            return state && QMetaObject::invokeMethod(state, "pickCategoryIds", Q_ARG(QString, QStringLiteral("genres"))) &&
                   opened(QStringLiteral("idPickerSheet"));
        });
        // The messages tab's settings and a conversation's actions.
        const auto hub = [&]() -> QObject* {
            QObject* state = nullptr;
            return selectTab(4) &&
                           spinUntil([&] { return (state = shownState(QStringLiteral("messagesHubScreenState"))); }, 20s)
                       ? state
                       : nullptr;
        };
        visit(theme, QStringLiteral("sheet-messages-settings"), [&] {
            QObject* state = hub();
            return state && QMetaObject::invokeMethod(state, "openMessagesSettings") &&
                   opened(QStringLiteral("messagesSettingsSheet"));
        });
        visit(theme, QStringLiteral("sheet-dialog-actions"), [&] {
            QObject* state = hub();
            return state &&
                   QMetaObject::invokeMethod(state, "openDialogActions", Q_ARG(bool, true), Q_ARG(QString, QString()),
                                             Q_ARG(QVariant, QVariant()), Q_ARG(double, 2),
                                             Q_ARG(QString, QStringLiteral("newnick"))) &&
                   opened(QStringLiteral("dialogActionsSheet"));
        });
        // The club "Клуб" of the chats tab: its actions.
        visit(theme, QStringLiteral("sheet-group-chat-actions"), [&] {
            QObject* state = hub();
            return state && QMetaObject::invokeMethod(state, "openGroupChatActions", Q_ARG(double, 40)) &&
                   opened(QStringLiteral("groupChatActionsSheet"));
        });
        selectTab(0);
        // The wheel's last notable wins, from its dock.
        visit(theme, QStringLiteral("sheet-wheel-top-wins"), [&] {
            const int from = depth();
            if (!QMetaObject::invokeMethod(rootState(), "requestDailyWheel")) return false;
            QObject* wheel = nullptr;
            return spinUntil([&] { return depth() > from || rootState()->property("wheelInline").toBool(); }, 15s) &&
                   spinUntil([&] { return (wheel = stateOfType("quorvinel::DailyWheelScreenState")); }, 20s) &&
                   QMetaObject::invokeMethod(wheel, "openRecentWinsSheet") && opened(QStringLiteral("daily-wheel-top-wins"));
        });
        if (rootState()->property("wheelInline").toBool()) QMetaObject::invokeMethod(rootState(), "closeInlineWheel");
        // A quiz's leaderboard, as a post's page shows it: two players at the
        // top, one who failed.
        visit(theme, QStringLiteral("sheet-quiz-leaderboard"), [&] {
            UserPostQuiz quiz;
            UserPostQuizAttempt best;
            best.user.id = 2;
            best.user.name = QStringLiteral("newnick");
            best.correctAnswersCount = 3;
            best.totalQuestions = 3;
            best.durationSeconds = 41;
            UserPostQuizAttempt next = best;
            next.user.name = QStringLiteral("demo");
            next.user.id = 1;
            next.correctAnswersCount = 2;
            UserPostQuizAttempt failed = next;
            failed.answeredQuestionsCount = 2;
            quiz.topUsers = {best, next};
            quiz.failedUsers = {failed};
            sheetClosed = showQuizLeaderboardSheet(rootScreen(), quiz, QStringLiteral("Лучший результат: 3/3"),
                                                   QStringLiteral("Рейтинг викторины"));
            return opened(QStringLiteral("quizLeaderboardSheet"));
        });
        // newnick's post "Весенний сезон", reported by its page's button.
        visit(theme, QStringLiteral("dialog-post-report"), [&] {
            return openPage(QStringLiteral("userPostScreen"), {{QStringLiteral("postId"), 501.0}}, "userPostCard") &&
                   clickNamed(QStringLiteral("userPostReport")) && opened(QStringLiteral("postReportDialog"));
        });
    }

    // The pages the own profile opens, each as its button asks for it.
    void profilePagesTour(const QString& theme) {
        static const char* const pages[][3] = {{"profile-posts", "openOwnPosts", "userPostsFeedAppBar"},
                                               {"profile-new-post", "openNewPost", "userPostEditorScreen"},
                                               {"profile-achievements-top", "openAchievementsTop", "achievementsTopScreen"},
                                               {"profile-ranks", "openRanks", "ranksScreen"},
                                               {"profile-settings", "openProfileSettings", "profileSettingsScreen"}};
        for (const auto& page : pages) {
            visit(theme, QLatin1String(page[0]), [&] {
                QObject* profile = nullptr;
                if (!selectTab(3) ||
                    !spinUntil([&] { return (profile = stateOfType("quorvinel::UserProfileScreenState")); }, 20s))
                    return false;
                const int from = depth();
                return QMetaObject::invokeMethod(profile, page[1]) && pushed(from) &&
                       spinUntil([&] { return shownItem(QLatin1String(page[2])); }, 20s);
            });
        }
        selectTab(0);
        visit(theme, QStringLiteral("profile-friends"), [&] {
            return openPage(QStringLiteral("friendUsersScreen"), {}, "friendUsersScreen");
        });
    }

    // The messages tab's other tabs, each as a person picks it: the chips,
    // then the support button; a tab is pictured once its page has slid in.
    void hubTour(const QString& theme) {
        QPointer<QQuickItem> screen;
        const auto tabShown = [&](int tab) {
            QQuickItem* pages = screen ? test::findItem(screen, QStringLiteral("messagesHubPages")) : nullptr;
            QObject* hub = screen ? screen->findChild<QObject*>(QStringLiteral("messagesHubScreenState")) : nullptr;
            auto* page = pages ? pages->property("currentItem").value<QQuickItem*>() : nullptr;
            return hub && page && hub->property("currentTab").toInt() == tab &&
                   pages->property("currentIndex").toInt() == tab && !pages->property("moving").toBool() &&
                   qAbs(pages->property("contentX").toReal() - page->x()) < 1;
        };
        static const char* const tabs[][2] = {{"friends", "messagesHubChipFriends"},
                                              {"chats", "messagesHubChipChats"},
                                              {"support", "messagesHubSupportButton"},
                                              {nullptr, "messagesHubChipAll"}};
        for (int i = 0; i < 4; ++i) {
            const auto pick = [&] {
                // The tab's screen, whatever its frame names it: the one
                // holding the shown tab bar and the hub's state.
                const auto hubScreen = [&]() -> QQuickItem* {
                    for (QQuickItem* at = shownNamed(QStringLiteral("messagesHubTabBar")); at; at = at->parentItem()) {
                        if (at->findChild<QObject*>(QStringLiteral("messagesHubScreenState"), Qt::FindDirectChildrenOnly))
                            return at;
                    }
                    return nullptr;
                };
                if (!selectTab(4) || !spinUntil([&] { return (screen = hubScreen()) != nullptr; }, 20s)) return false;
                return clickNamed(QLatin1String(tabs[i][1])) && spinUntil([&] { return tabShown((i + 1) % 4); }, 10s);
            };
            // Back on "Все" for the tours after this one.
            if (!tabs[i][0]) {
                EXPECT_TRUE(pick()) << theme.toStdString() << ": the messages tab did not go back to its first tab";
                break;
            }
            visit(theme, QStringLiteral("messages-") + QLatin1String(tabs[i][0]), pick);
        }
    }

    // The settings, then each section picked in its sidebar as a person
    // would; the sidebar shows every section at the desktop's size.
    void settingsTour(const QString& theme) {
        static const char* const sections[] = {"general",    "playback", "notifications", "appearance", "screen",
                                               "data",       "sync",     "downloads",     "support"};
        bool open = false;
        for (const char* id : sections) {
            const QString section = QLatin1String(id);
            visit(theme, QStringLiteral("settings-") + section, [&] {
                if (!open) {
                    const int from = depth();
                    open = callRoot("openSettings") && pushed(from) &&
                           spinUntil([&] { return shownItem(QStringLiteral("windows-settings-sidebar")); }, 20s);
                    if (!open) return false;
                }
                // Pictured once the section before has faded out.
                const auto alone = [&] {
                    auto* scroll = qobject_cast<QQuickItem*>(named(QStringLiteral("windows-settings-scroll-") + section));
                    if (!scroll || !scroll->isVisible() || scroll->opacity() < 1) return false;
                    for (const char* other : sections) {
                        if (QLatin1String(other) != section &&
                            shownItem(QStringLiteral("windows-settings-scroll-") + QLatin1String(other)))
                            return false;
                    }
                    return shownItem(QStringLiteral("windows-settings-active-header-") + section);
                };
                return clickNamed(QStringLiteral("windows-settings-nav-") + section) && spinUntil(alone, 10s);
            }, section != QLatin1String("support"));
        }
    }

    // A popup a screen opens: its shot's name, how the screen opens it and,
    // for a sheet that is part of its page rather than a popup, its name to
    // close it by; or how a person closes it where nothing else may (a
    // download's progress, a lookup's spinner).
    struct PopupVisit {
        QString name;
        std::function<bool()> open;
        QString pageSheet = {};
        std::function<void()> close = {};
    };

    // One screen and its popups, one after another: the screen opened once
    // (again only after a popup that did not open, whose visit went back to
    // the root), each popup pictured over it and closed before the next.
    void popupsOf(const QString& theme, const std::function<bool()>& screen, const QList<PopupVisit>& popups) {
        bool open = false;
        for (const PopupVisit& popup : popups) {
            if (!wanted(theme, popup.name)) continue;
            const bool shown = visit(theme, popup.name, [&] {
                if (!open) open = screen();
                return open && popup.open();
            }, true);
            if (!shown) {
                if (popup.close) popup.close();
                open = false;
                continue;
            }
            if (popup.close) popup.close();
            closePopups();
            if (!popup.pageSheet.isEmpty()) {
                QObject* sheet = named(popup.pageSheet);
                if (sheet) QMetaObject::invokeMethod(sheet, "close");
                spinUntil([&] {
                    QObject* now = named(popup.pageSheet);
                    return !now || !now->property("opened").toBool();
                }, 5s);
            }
        }
        closePopups();
        popAll();
    }

    // The first popup that opens, whatever its name (an anonymous one a
    // button makes): a popup says it is opened once its opening transition
    // has run.
    bool anyOpened() { return spinUntil([&] { return !openPopups().isEmpty(); }, 15s); }

    // A shown item made from the QML file whose type name starts so.
    QQuickItem* shownOfType(const char* typePrefix) const {
        QList<QQuickItem*> todo{content()};
        while (!todo.isEmpty()) {
            QQuickItem* at = todo.takeFirst();
            if (!at->isVisible()) continue;
            if (at->width() > 0 && QLatin1String(at->metaObject()->className()).startsWith(QLatin1String(typePrefix)))
                return at;
            todo << at->childItems();
        }
        return nullptr;
    }

    // A click at the first shown item of that name whose middle lies in the
    // window (a layout may keep a twin of it beyond the window's edge).
    bool clickInWindow(const QString& name) {
        QQuickItem* found = nullptr;
        spinUntil([&] {
            QList<QQuickItem*> todo{content()};
            while (!todo.isEmpty() && !found) {
                QQuickItem* at = todo.takeFirst();
                if (!at->isVisible()) continue;
                const QPointF middle = at->mapToScene(QPointF(at->width() / 2, at->height() / 2));
                if (at->objectName() == name && at->width() > 0 &&
                    QRectF(QPointF(0, 0), QSizeF(window.size())).contains(middle))
                    found = at;
                todo << at->childItems();
            }
            return found != nullptr;
        }, 20s);
        return found && test::click(window, found);
    }

    // A person's right click at the middle of a shown item.
    bool rightClickNamed(const QString& name) {
        if (!spinUntil([&] { return shownItem(name); }, 20s)) return false;
        const std::optional<QPointF> at = test::settledCentre(window, shownNamed(name));
        if (!at) return false;
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton;
            QMouseEvent event(type, *at, *at, window.mapToGlobal(*at), Qt::RightButton, held, {});
            event.setTimestamp(test::nextEventStamp());
            QGuiApplication::sendEvent(&window, &event);
        }
        return true;
    }

    // The root screen's own popup: the profile's visibility. (The downloads
    // overlay closes itself with no download running, and the stand-in runs
    // none.)
    void rootPopupsTour(const QString& theme) {
        popupsOf(theme, [&] { return selectTab(0); },
                 {{QStringLiteral("sheet-profile-visibility"), [&] {
                       return QMetaObject::invokeMethod(rootState(), "openVisibilitySheet") &&
                              opened(QStringLiteral("profileVisibilitySheet"));
                   }}});
    }

    // The home's popups: its search box's menu, the microphone's question,
    // the continue-watching sheet and its note.
    void homePopupsTour(const QString& theme) {
        QPointer<QObject> catalog;
        const auto block = [&]() -> QObject* {
            return catalog ? catalog->property("continueWatching").value<QObject*>() : nullptr;
        };
        popupsOf(theme,
                 [&] {
                     return selectTab(0) &&
                            spinUntil([&] { return (catalog = shownState(QStringLiteral("catalogScreenState"))); }, 20s);
                 },
                 {{QStringLiteral("menu-home-search"),
                   [&] {
                       return rightClickNamed(QStringLiteral("home-search-field")) &&
                              opened(QStringLiteral("home-search-context-menu"));
                   }},
                  // As the voice search asks before it listens.
                  {QStringLiteral("dialog-microphone-access"),
                   [&] {
                       return catalog && QMetaObject::invokeMethod(catalog, "microphoneAccessRequested") &&
                              opened(QStringLiteral("microphoneAccessDialog"));
                   }},
                  {QStringLiteral("sheet-continue-watching"),
                   [&] {
                       return block() && QMetaObject::invokeMethod(block(), "openSheet") &&
                              opened(QStringLiteral("continueWatchingSheet"));
                   }},
                  {QStringLiteral("dialog-continue-watching-info"),
                   [&] {
                       return block() && QMetaObject::invokeMethod(block(), "showInfo") &&
                              opened(QStringLiteral("continueWatchingInfoDialog"));
                   }},
                  // A recent title's progress cleared, as its card's button
                  // asks (closed, the question answers no).
                  {QStringLiteral("dialog-clear-progress"),
                   [&] {
                       const QVariantList recent = block() ? block()->property("recentEntries").toList() : QVariantList();
                       return !recent.isEmpty() &&
                              QMetaObject::invokeMethod(block(), "clearRecent",
                                                        Q_ARG(qint64, recent.first().toMap().value("animeId").toLongLong())) &&
                              anyOpened();
                   }},
                  // The filter rail's sorting, a combo box's list.
                  {QStringLiteral("popup-home-filter-sort"), [&] {
                       return clickInWindow(QStringLiteral("filterSort")) && anyOpened();
                   }}});
        // The schedule's day picker.
        popupsOf(theme,
                 [&] {
                     return selectTab(1) && spinUntil([&] { return shownOfType("ScheduleScreen_QML"); }, 20s);
                 },
                 {{QStringLiteral("sheet-schedule-days"), [&] {
                       QQuickItem* schedule = shownOfType("ScheduleScreen_QML");
                       return schedule && QMetaObject::invokeMethod(schedule, "openDayPicker") &&
                              opened(QStringLiteral("schedule-day-picker"));
                   }}});
        // The list's sorting, its layouts and a card's statuses.
        popupsOf(theme, [&] { return selectTab(2); },
                 {{QStringLiteral("menu-my-list-sort"),
                   [&] { return clickInWindow(QStringLiteral("myListSortButton")) && anyOpened(); }},
                  {QStringLiteral("menu-my-list-layout"),
                   [&] { return clickInWindow(QStringLiteral("myListLayoutModeButton")) && anyOpened(); }},
                  {QStringLiteral("menu-my-list-card"),
                   [&] { return clickNamed(QStringLiteral("myListMenuButton")) && anyOpened(); }}});
    }

    // The title page's popups: its screenshots and characters, as a tap on
    // one opens them.
    void titlePopupsTour(const QString& theme) {
        popupsOf(theme, [&] { return selectTab(0) && openTitle(1001, "infoTabIndex"); },
                 {{QStringLiteral("popup-title-screenshots"),
                   [&] {
                       return clickNamed(QStringLiteral("anime-people-switch-1")) &&
                              clickNamed(QStringLiteral("anime-screenshot-0")) && anyOpened();
                   }},
                  {QStringLiteral("popup-title-characters"),
                   [&] {
                       return clickNamed(QStringLiteral("anime-people-switch-0")) &&
                              clickNamed(QStringLiteral("anime-character-avatar-0")) && anyOpened();
                   }},
                  {QStringLiteral("sheet-title-tournament-defeated"), [&] { return openDefeatedOpponents(); }}});
        // The statistics' "watching now": a title of it the list gives only by
        // name, looked up under the modal spinner (the lookup held until
        // pictured, then the title opens).
        AnimeStatsServices& services = AnimeStatsServices::instance();
        const TitleFetch fetch = services.fetchAnime;
        Completer<void> gate;
        QPointer<QObject> stats;
        const auto release = [&] {
            spinningOnPurpose.clear();
            gate.complete();
            services.fetchAnime = fetch;
            spinUntil([&] { return !shownItem(QStringLiteral("blocking-progress-dialog")); }, 20s);
        };
        popupsOf(theme,
                 [&] {
                     return selectTab(0) && openTitle(1001, "statsTabIndex") && spinUntil([&] {
                                stats = shownState(QStringLiteral("animeStatsScreenState"));
                                return stats && stats->property("hasStats").toBool();
                            }, 20s);
                 },
                 {{QStringLiteral("dialog-title-lookup"),
                   [&] {
                       services.fetchAnime = heldUntil(gate, fetch);
                       spinningOnPurpose = {QStringLiteral("blocking-progress-dialog")};
                       return stats && QMetaObject::invokeMethod(stats, "openTopTitleAt", Q_ARG(int, 3)) &&
                              opened(QStringLiteral("blocking-progress-dialog"));
                   },
                   {},
                   release}});
        release();
    }

    // The title's finished tournament (the stand-in's "Худшее аниме 2025
    // года", five rivals beaten) picked in its tournaments panel, and its
    // beaten rivals, as the card's "+N" tile asks for them.
    bool openDefeatedOpponents() {
        constexpr double kFinished = 9002;
        QObject* carousel = nullptr;
        if (!spinUntil([&] {
                QQuickItem* section = shownNamed(QStringLiteral("anime-details-tournament-section"));
                carousel = section ? section->property("carouselState").value<QObject*>() : nullptr;
                return carousel && carousel->property("visibleCount").toInt() > 0;
            }, 20s))
            return false;
        const QVariantList cards = carousel->property("visibleCards").toList();
        const auto at = std::find_if(cards.begin(), cards.end(), [&](const QVariant& card) {
            return card.toMap().value(QStringLiteral("tournamentId")).toDouble() == kFinished;
        });
        if (at == cards.end()) return false;
        if (!carousel->property("panelOpen").toBool()) QMetaObject::invokeMethod(carousel, "togglePanel");
        QMetaObject::invokeMethod(carousel, "selectPage", Q_ARG(int, int(at - cards.begin())));
        const QString more = QStringLiteral("anime-tournament-defeated-more-%1").arg(kFinished);
        QQuickItem* tile = nullptr;
        return spinUntil([&] { return (tile = shownNamed(more)) != nullptr; }, 10s) && ask(tile, "sheetRequested") &&
               popupShown(QStringLiteral("AnimeTournamentDefeatedSheet"));
    }

    // The watch tab's popups: with the built-in player its header's menu,
    // the episode report and its episode picker, the player settings' sleep
    // timer; with the voice-over player its translations and launch settings.
    void watchPopupsTour(const QString& theme) {
        QPointer<QObject> watch;
        popupsOf(theme, [&] { return (watch = episodesWith(true)) != nullptr; },
                 {{QStringLiteral("menu-episodes-header"),
                   [&] {
                       return clickNamed(QStringLiteral("episodes-header-menu-button")) &&
                              opened(QStringLiteral("episodes-header-menu"));
                   }},
                  {QStringLiteral("dialog-episode-report"),
                   [&] {
                       return watch &&
                              QMetaObject::invokeMethod(watch, "onEpisodesHeaderAction", Q_ARG(QString, QStringLiteral("report"))) &&
                              opened(QStringLiteral("episode-report-dialog"));
                   }},
                  {QStringLiteral("popup-episode-report-picker"),
                   [&] {
                       return watch &&
                              QMetaObject::invokeMethod(watch, "onEpisodesHeaderAction", Q_ARG(QString, QStringLiteral("report"))) &&
                              opened(QStringLiteral("episode-report-dialog")) &&
                              clickNamed(QStringLiteral("episode-report-change")) &&
                              opened(QStringLiteral("episode-report-picker"));
                   }},
                  {QStringLiteral("popup-sleep-timer"), [&] {
                       if (!watch || !QMetaObject::invokeMethod(watch, "_openPlayerSettings", Q_ARG(int, 2)) ||
                           !opened(QStringLiteral("player-settings-sheet")))
                           return false;
                       const int before = int(openPopups().size());
                       return clickNamed(QStringLiteral("player-settings-sleep")) &&
                              spinUntil([&] { return openPopups().size() > before; }, 15s) && anyOpened();
                   }},
                  // The character notices: the question before the title's
                  // progress goes, as its button asks, and the one with the
                  // drawn character at the end of the title.
                  {QStringLiteral("dialog-watch-clear-progress"),
                   [&] { return ask(watch, "confirmClearProgress") && popupShown(QStringLiteral("character-notice-dialog")); }},
                  {QStringLiteral("dialog-watch-title-completed"), [&] {
                       return watch &&
                              QMetaObject::invokeMethod(watch, "characterNoticeRequested",
                                                        Q_ARG(QVariantMap, titleCompletedNotice())) &&
                              popupShown(QStringLiteral("character-notice-dialog"));
                   }}});
        // The voice-over catalog comes after the tab, once the service has told
        // its translations.
        popupsOf(theme,
                 [&] {
                     return episodesWith(false) != nullptr &&
                            spinUntil([&] { return shownItem(QStringLiteral("kodikCatalogTranslationCard")); }, 30s);
                 },
                 {{QStringLiteral("menu-voice-over-translations"),
                   [&] {
                       return clickNamed(QStringLiteral("kodikCatalogTranslationCard")) &&
                              opened(QStringLiteral("kodikCatalogTranslationMenu"));
                   }},
                  {QStringLiteral("sheet-voice-over-launch-settings"),
                   [&] {
                       return clickNamed(QStringLiteral("kodikCatalogLaunchSettings")) &&
                              opened(QStringLiteral("kodikLaunchSettingsSheet"));
                   }},
                  // The first episode, started by the player's pickers' tour: its "more".
                  {QStringLiteral("menu-voice-over-episode"), [&] {
                       return clickNamed(QStringLiteral("kodikVoiceEpisodeMore")) && anyOpened();
                   }}});
    }

    // The notice the tab gives at the end of a title's last episode, as a
    // signed-in viewer sees it.
    static QVariantMap titleCompletedNotice() {
        return {{QStringLiteral("title"), QStringLiteral("Поздравляем с просмотром!")},
                {QStringLiteral("message"), QStringLiteral("Вы досмотрели это аниме до конца. Теперь можно сразу добавить "
                                                           "его в список просмотренных.")},
                {QStringLiteral("picture"), QStringLiteral("last.webp")},
                {QStringLiteral("pictureSize"), 164},
                {QStringLiteral("offsetX"), 0},
                {QStringLiteral("offsetY"), -25},
                {QStringLiteral("icon"), QStringLiteral("celebration")},
                {QStringLiteral("actions"), QStringList{QStringLiteral("Добавить в просмотренные"), QStringLiteral("Закрыть")}},
                {QStringLiteral("actionIcons"), QStringList{QStringLiteral("done_all"), QString()}},
                {QStringLiteral("tone"), QString()}};
    }

    // The settings' popups, each from its section as its row opens it.
    void settingsPopupsTour(const QString& theme) {
        QPointer<QObject> settings;
        const auto section = [&](const char* id) {
            return settings && QMetaObject::invokeMethod(settings, "selectSection", Q_ARG(QString, QLatin1String(id))) &&
                   spinUntil([&] { return shownItem(QStringLiteral("windows-settings-active-header-") + QLatin1String(id)); }, 10s);
        };
        popupsOf(theme,
                 [&] {
                     const int from = depth();
                     return callRoot("openSettings") && pushed(from) &&
                            spinUntil([&] { return (settings = stateOfType("quorvinel::SettingsScreenState")); }, 20s);
                 },
                 {{QStringLiteral("popup-extra-tabs"),
                   [&] {
                       return section("appearance") && QMetaObject::invokeMethod(settings, "openExtraTabsPicker") &&
                              opened(QStringLiteral("extra-tabs-picker"));
                   }},
                  {QStringLiteral("dialog-storage-cleanup"),
                   [&] {
                       return section("data") &&
                              QMetaObject::invokeMethod(settings, "runStorageCleanupFromView",
                                                        Q_ARG(QString, QStringLiteral("clear_history"))) &&
                              opened(QStringLiteral("appConfirmDialog"));
                   }},
                  {QStringLiteral("dialog-device-sync-preview"),
                   [&] {
                       return section("sync") && clickNamed(QStringLiteral("device-sync-now-button")) &&
                              opened(QStringLiteral("device-sync-preview-dialog"));
                   }},
                  // The old local progress and the backup each ask before they act.
                  {QStringLiteral("dialog-device-sync-import"),
                   [&] { return section("sync") && press("device-sync-import-button") && anyOpened(); }},
                  {QStringLiteral("dialog-device-sync-restore"),
                   [&] { return section("sync") && press("device-sync-restore-button") && anyOpened(); }},
                  {QStringLiteral("sheet-donation"),
                   [&] {
                       return section("support") && clickNamed(QStringLiteral("donate")) &&
                              opened(QStringLiteral("donation-sheet"));
                   }},
                  // The version row's check, the stand-in offering a release;
                  // the app bar's spinner turns while the offer is open.
                  {QStringLiteral("dialog-settings-update"),
                   [&] {
                       spinningOnPurpose = {QStringLiteral("settings-check-updates")};
                       // Pressed, not clicked: the section may still fade in under a click.
                       return offerUpdate(theme) && section("general") && press("settings-version-check") &&
                              opened(QStringLiteral("update_available"));
                   },
                   {},
                   [&] {
                       spinningOnPurpose.clear();
                       withdrawUpdate();
                   }}});
    }

    // The title page of an ongoing title as an administrator sees it: the
    // stand-in's "admin" (user 4, group 1) signed in for it, its menu from
    // its app bar's button; then the demo user again.
    void adminPopupsTour(const QString& theme) {
        if (!wanted(theme, QStringLiteral("menu-title-admin"))) return;
        const auto signIn = [&](qint64 id, const char* name, std::optional<qint64> group) {
            UserAccount account;
            account.id = id;
            account.name = QLatin1String(name);
            account.userHash = QStringLiteral("stand-in-session-%1").arg(id);
            account.groupId = group;
            return test::runTask(UserSession::instance().save(account)) &&
                   spinUntil([&] { return rootState() && rootState()->property("signedIn").toBool(); }, 30s);
        };
        popupsOf(theme, [&] { return signIn(4, "admin", 1) && selectTab(0) && openTitle(1001, "infoTabIndex"); },
                 {{QStringLiteral("menu-title-admin"), [&] {
                       return clickNamed(QStringLiteral("anime-details-admin-menu")) &&
                              opened(QStringLiteral("anime-details-admin-menu-popup"));
                   }}});
        EXPECT_TRUE(signIn(1, "demo", std::nullopt)) << theme.toStdString() << ": the demo user did not come back";
        dismissNotices(theme, true);
    }

    // A lookup held until its shot is taken: the real one asked once the
    // gate opens.
    using TitleFetch = std::function<Task<std::optional<AnimeDetails>>(qint64)>;
    static Task<std::optional<AnimeDetails>> afterGate(Completer<void> gate, TitleFetch fetch, qint64 id) {
        co_await gate.task();
        co_return co_await fetch(id);
    }
    static TitleFetch heldUntil(const Completer<void>& gate, TitleFetch fetch) {
        return [gate, fetch](qint64 id) { return afterGate(gate, fetch, id); };
    }

    // No installer runs from the gallery.
    struct NoInstallerStart : ProcessStarter {
        ProcessStartResult start(const ProcessStartRequest&) override {
            return {std::nullopt, false, QStringLiteral("no installer is started here")};
        }
    };

    // The stand-in offering a newer release signed with its key, and its
    // installer on its own loopback host (trusted here), whose first mirror
    // holds the download at a quarter so the progress stands still.
    bool offerUpdate(const QString& theme) {
        if (!service.updates().start()) {
            ADD_FAILURE() << theme.toStdString() << ": the stand-in's installer host did not start";
            return false;
        }
        service.updates().setInstallerFault(QStringLiteral("stall"));
        AppUpdater::setPublicKeyForTesting(service.updates().publicKeyBase64());
        installer_download::setTrustedCertificatesForTesting({*service.updates().installerCertificate()});
        installer_download::setDownloadFolderForTesting(QDir(app.appData.root()).filePath(QStringLiteral("update")));
        installer_download::setProcessStarterForTesting(std::make_shared<NoInstallerStart>());
        return true;
    }
    // The program's key again, which verifies no stand-in release.
    void withdrawUpdate() {
        AppUpdater::resetForTesting();
        installer_download::resetForTesting();
        service.updates().setInstallerFault({});
    }

    // The update prompts over the root screen: the offer as its start-up
    // check shows it, and the download under way (cancelled as a person would).
    void updatePopupsTour(const QString& theme) {
        if (!offerUpdate(theme)) return;
        const auto root = [&] { return qobject_cast<LegacyRootScreenState*>(rootState()); };
        const auto offer = [&] {
            if (!root()) return false;
            RootScreenHooks::instance().checkForUpdate(*root());
            return opened(QStringLiteral("updateAvailableDialog"));
        };
        const auto download = [&]() -> UpdateDownloadState* { return root() ? rootUpdatePrompt(*root()).currentDownload() : nullptr; };
        popupsOf(theme, [&] { return selectTab(0); },
                 {{QStringLiteral("dialog-update-available"), offer},
                  {QStringLiteral("dialog-update-progress"),
                   [&] {
                       return offer() && clickNamed(QStringLiteral("updateDownloadButton")) &&
                              opened(QStringLiteral("updateProgressDialog")) &&
                              spinUntil([&] { return download() && download()->progress() > 0; }, 20s);
                   },
                   {},
                   [&] {
                       if (shownItem(QStringLiteral("updateCancelButton"))) clickNamed(QStringLiteral("updateCancelButton"));
                       spinUntil([&] { return !download() || download()->closed(); }, 10s);
                   }}});
        withdrawUpdate();
    }

    // The voice-over player from the episodes tab as its player choice picks
    // it, then its pickers: its quality and its speed, each as its bar button
    // asks for it, closed as a tap beside it does.
    void voiceOverPlayerPopupsTour(const QString& theme) {
        QPointer<QObject> screen;
        const auto picker = [&](const char* press, const char* kind, const char* name) {
            return screen && QMetaObject::invokeMethod(screen, press) && spinUntil([&] {
                       return screen->property("sheet").toString() == QLatin1String(kind) && shownItem(QLatin1String(name));
                   }, 10s);
        };
        const auto dismiss = [&] {
            if (!screen) return;
            QMetaObject::invokeMethod(screen, "closeSheet", Q_ARG(QVariant, QVariant()));
            spinUntil([&] { return !screen || screen->property("sheet").toString().isEmpty(); }, 5s);
        };
        popupsOf(theme,
                 [&] {
                     if (!playVoiceOver()) return false;
                     QQuickItem* page = shownNamed(QStringLiteral("kodikPlayerScreen"));
                     screen = page ? page->property("screenState").value<QObject*>() : nullptr;
                     // Played past its first seconds, the episode counts as
                     // started in the voice-over list the watch tab's tour shows.
                     if (!screen || !spinUntil([&] { return screen->property("positionSeconds").toLongLong() > 2; }, 15s))
                         return false;
                     QMetaObject::invokeMethod(screen, "wakeOverlay");
                     return spinUntil([&] { return screen->property("controlsVisible").toBool(); }, 5s);
                 },
                 {{QStringLiteral("player-voice-over"), [] { return true; }},
                  {QStringLiteral("sheet-voice-over-quality"),
                   [&] { return picker("pressQuality", "quality", "kodikPlayerQualitySheet"); }, {}, dismiss},
                  {QStringLiteral("sheet-voice-over-speed"),
                   [&] { return picker("pressSpeed", "speed", "kodikPlayerSpeedSheet"); }, {}, dismiss}});
    }

    // A curated top the title's rating sheet lists, and the spinner over it
    // while one of its titles is looked up (held until pictured, then the
    // title opens).
    void topListPopupsTour(const QString& theme) {
        Completer<void> gate;
        home::TitleListServices held = home::TitleListServices::defaults();
        held.fetchAnime = heldUntil(gate, held.fetchAnime);
        QPointer<QObject> top;
        popupsOf(theme,
                 [&] {
                     if (!selectTab(0) || !openTitle(1001, "infoTabIndex")) return false;
                     QObject* state = named(QStringLiteral("animeDetailsPageState"));
                     if (!QMetaObject::invokeMethod(state, "openRatingSheet") || !opened(QStringLiteral("title-rating-sheet")))
                         return false;
                     // The screen takes its services when it is made.
                     home::TitleListServices::setForTesting(held);
                     const int from = depth();
                     const bool shown = clickNamed(QStringLiteral("title-top-position-badge")) && pushed(from) &&
                                        spinUntil([&] {
                                            QQuickItem* screen = shownNamed(QStringLiteral("topListScreen"));
                                            top = screen ? screen->property("screenState").value<QObject*>() : nullptr;
                                            return top && !top->property("loading").toBool() &&
                                                   !top->property("entries").toList().isEmpty();
                                        }, 20s);
                     home::TitleListServices::setForTesting(std::nullopt);
                     return shown;
                 },
                 {{QStringLiteral("popup-top-list-opening"),
                   [&] {
                       spinningOnPurpose = {QStringLiteral("topListOpeningDialog")};
                       return top && QMetaObject::invokeMethod(top, "openEntryAt", Q_ARG(int, 0)) && anyOpened();
                   },
                   {},
                   [&] {
                       spinningOnPurpose.clear();
                       gate.complete();
                       spinUntil([&] { return !top || !top->property("opening").toBool(); }, 20s);
                   }}});
        gate.complete();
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
        static const char* const titleTabs[][2] = {{"title-info", "infoTabIndex"},
                                                   {"title-episodes", "episodesTabIndex"},
                                                   {"title-rooms", "roomsTabIndex"},
                                                   {"title-stats", "statsTabIndex"}};
        for (const auto& tab : titleTabs)
            visit(theme, QLatin1String(tab[0]), [&] { return selectTab(0) && openTitle(1001, tab[1]); });
        // The built-in player from the episodes tab as its player choice picks
        // it (the voice-over one is pictured with its pickers).
        visit(theme, QStringLiteral("player-internal"), [&] { return playInternal(); });
        // The ad pages a break before an episode shows on a desktop.
        visit(theme, QStringLiteral("ad-native-promo"), [&] {
            return openAdPage(RemoteAdPlacement::Desktop, RemoteAdVariantType::NativeTeaser, AdPageKind::NativePromo,
                              QStringLiteral("nativePromoCard0"));
        });
        visit(theme, QStringLiteral("ad-web-page"), [&] {
            // Open once the web engine has drawn the page's own ground.
            if (!openAdPage(RemoteAdPlacement::Desktop, RemoteAdVariantType::Webview, AdPageKind::WebInterstitial,
                            QStringLiteral("adWebSurface")))
                return false;
            QQuickItem* surface = shownNamed(QStringLiteral("adWebSurface"));
            const QPointF middle = surface->mapToScene(QPointF(surface->width() / 2, surface->height() / 4));
            return pictureShows([&](const QImage& now) {
                const QPoint at = (middle * now.devicePixelRatio()).toPoint();
                return now.valid(at) && now.pixelColor(at) != QColor(Qt::black);
            }, 20s);
        });
        // The title page's sheets, each as its button opens it.
        static const char* const sheets[][3] = {
            {"sheet-list-status", "openListStatusSheet", "anime-list-status-sheet"},
            {"sheet-title-rating", "openRatingSheet", "title-rating-sheet"},
            {"sheet-watch-order", "openWatchOrderSheet", "anime-watch-order-sheet"}};
        for (const auto& sheet : sheets) {
            visit(theme, QLatin1String(sheet[0]), [&] {
                if (!selectTab(0) || !openTitle(1001, "infoTabIndex")) return false;
                QObject* state = named(QStringLiteral("animeDetailsPageState"));
                return QMetaObject::invokeMethod(state, sheet[1]) && opened(QLatin1String(sheet[2]));
            });
        }
        // A room of the title, opened from its lobby as a tap on its card does.
        visit(theme, QStringLiteral("watch-room"), [&] {
            if (!selectTab(0) || !openTitle(1001, "roomsTabIndex")) return false;
            QObject* lobby = nullptr;
            if (!spinUntil([&] {
                    lobby = named(QStringLiteral("watch-rooms-tab-state"));
                    return lobby && !lobby->property("loading").toBool() &&
                           !lobby->property("rooms").toList().isEmpty();
                }, 20s))
                return false;
            const int from = depth();
            QMetaObject::invokeMethod(lobby, "openRoomAt", Q_ARG(int, 0));
            return pushed(from) && spinUntil([&] {
                       return shownItem(QStringLiteral("watch-room-screen")) &&
                              !shownItem(QStringLiteral("watch-room-loading"));
                   }, 30s) && !shownItem(QStringLiteral("watch-room-error"));
        });
        // A tournament of the tournaments tab, as picking it in the list does.
        QPointer<QObject> tournaments;
        visit(theme, QStringLiteral("tournament"), [&] {
            if (!selectTab(5)) return false;
            QObject* state = nullptr;
            if (!spinUntil([&] {
                    QObject* screen = shownNamed(QStringLiteral("tournamentsScreen"));
                    state = screen ? screen->property("state").value<QObject*>() : nullptr;
                    return state && state->property("listCount").toInt() > 0;
                }, 20s)) {
                if (state)
                    std::fprintf(stderr, "gallery: tournaments list %s, %d shown, selection %d\n",
                                 qPrintable(state->property("listState").toString()),
                                 state->property("listCount").toInt(), state->property("hasSelection").toBool());
                return false;
            }
            const qint64 id = state->property("listItems").toList().first().toMap().value("id").toLongLong();
            tournaments = state;
            QMetaObject::invokeMethod(state, "openTournament", Q_ARG(qint64, id));
            return spinUntil([&] {
                return state->property("hasDetails").toBool() && !state->property("isLoading").toBool();
            }, 20s);
        });
        if (tournaments) QMetaObject::invokeMethod(tournaments, "_clearSelection");
        hubTour(theme);
        settingsTour(theme);
        // The wheel opens inside the root screen where there is room for it,
        // else as a page of its own.
        visit(theme, QStringLiteral("daily-wheel"), [&] {
            const int from = depth();
            if (!QMetaObject::invokeMethod(rootState(), "requestDailyWheel")) return false;
            return spinUntil([&] { return depth() > from || rootState()->property("wheelInline").toBool(); }, 15s);
        });
        if (rootState()->property("wheelInline").toBool()) QMetaObject::invokeMethod(rootState(), "closeInlineWheel");
        profilePagesTour(theme);
        sheetTour(theme);
        rootPopupsTour(theme);
        homePopupsTour(theme);
        titlePopupsTour(theme);
        topListPopupsTour(theme);
        voiceOverPlayerPopupsTour(theme);
        watchPopupsTour(theme);
        settingsPopupsTour(theme);
        updatePopupsTour(theme);
        visit(theme, QStringLiteral("public-profile"), [&] {
            return openPage(QStringLiteral("publicProfileScreen"), publicProfilePageProperties(2, false),
                            "publicProfileScreen");
        });
        visit(theme, QStringLiteral("group-chat"), [&] {
            return openPage(QStringLiteral("groupChatScreen"),
                            groupChatPageProperties(40, QStringLiteral("Клуб"), QString()), "groupChatScreen");
        });
        // The phone's layout, as the interface mode in the settings gives it
        // on a desktop, at the phone's size.
        const ui::AppUiMode desktopMode = AppSettings::instance().uiMode();
        AppSettings::instance().setUiMode(ui::AppUiMode::Mobile);
        resize(kPhone);
        EXPECT_TRUE(spinUntil([&] { return rootState() && rootState()->property("signedIn").toBool(); }, 30s))
            << theme.toStdString() << ": the root screen did not come up in the phone's layout";
        // The new root screen brings the demo user's notices up again.
        dismissNotices(theme, true);
        for (int i = 0; i < 6; ++i) {
            const QString name = QStringLiteral("phone-") + QString::fromLatin1(tabs[i]);
            if (visit(theme, name, [&] { return selectTab(i); }, true)) endsAboveTheBar(theme, name);
            popAll();
        }
        visit(theme, QStringLiteral("phone-title"), [&] { return selectTab(0) && openTitle(1001, "infoTabIndex"); });
        visit(theme, QStringLiteral("phone-daily-wheel"), [&] {
            const int from = depth();
            return QMetaObject::invokeMethod(rootState(), "requestDailyWheel") && pushed(from);
        });
        // The phone's ad break: the game teaser.
        visit(theme, QStringLiteral("phone-ad-game-teaser"), [&] {
            return openAdPage(RemoteAdPlacement::Mobile, RemoteAdVariantType::GameTeaser, AdPageKind::GameTeaser,
                              QStringLiteral("gameTeaserCard0"));
        });
        visit(theme, QStringLiteral("phone-settings"), [&] {
            const int from = depth();
            return callRoot("openSettings") && pushed(from) &&
                   spinUntil([&] { return shownItem(QStringLiteral("settings-single-column")); }, 20s);
        });
        AppSettings::instance().setUiMode(desktopMode);
        resize(kDesktop);
        EXPECT_TRUE(spinUntil([&] { return rootState() && rootState()->property("signedIn").toBool(); }, 30s));
        selectTab(0);
        tvTour(theme);
        selectTab(0);
        adminPopupsTour(theme);
    }

    // In the phone's layout the floating navigation bar lies over the pages'
    // ends: the tab's main list, scrolled to its end, keeps its last texts
    // and pictures above the bar.
    void endsAboveTheBar(const QString& theme, const QString& name) {
        QQuickItem* bar = shownNamed(QStringLiteral("mobile-root-navigation-panel"));
        if (!bar) return;
        const double barTop = bar->mapToScene(QPointF(0, 0)).y();
        // The tallest shown list under the root screen: the tab's own.
        QQuickItem* list = nullptr;
        QList<QQuickItem*> todo{rootScreen()};
        while (!todo.isEmpty()) {
            QQuickItem* at = todo.takeFirst();
            if (!at || !at->isVisible()) continue;
            if (at->inherits("QQuickFlickable") && at->property("contentHeight").toDouble() > at->height() &&
                at->height() > window.height() / 2 && (!list || at->width() * at->height() > list->width() * list->height()))
                list = at;
            todo << at->childItems();
        }
        if (!list) return;
        // Scrolled as a person would, page by page, so lazy rows and next
        // pages come, until the end stays where it is.
        const auto end = [&] {
            return list->property("originY").toDouble() + list->property("contentHeight").toDouble() +
                   list->property("bottomMargin").toDouble() - list->height();
        };
        for (int step = 0, still = 0; step < 60 && still < 2; ++step) {
            const double before = end();
            list->setProperty("contentY", std::min(end(), list->property("contentY").toDouble() + list->height()));
            nextFrames(2);
            spinUntil([&] { return !loading(list); }, 5s);
            nextFrames(2);
            still = list->property("contentY").toDouble() >= end() - 1 && qAbs(end() - before) < 1 ? still + 1 : 0;
        }
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        double lowest = -1;
        QString what;
        QList<QQuickItem*> items{list->property("contentItem").value<QQuickItem*>()};
        while (!items.isEmpty()) {
            QQuickItem* at = items.takeFirst();
            if (!at || !at->isVisible() || at->opacity() < 0.01) continue;
            items << at->childItems();
            // (A shadow's picture may reach past its card.)
            const bool drawn = (at->inherits("QQuickText") && !at->property("text").toString().trimmed().isEmpty()) ||
                               (at->inherits("QQuickImageBase") && !at->inherits("QQuickBorderImage"));
            if (!drawn || at->width() <= 0 || at->height() <= 0) continue;
            const QRectF place = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
            if (!view.intersects(place) || place.bottom() <= lowest) continue;
            lowest = place.bottom();
            what = test::itemPath(content(), at);
        }
        if (lowest > barTop + 0.5)
            faults << theme + QLatin1Char('/') + name + QStringLiteral(": under the floating bar: ") + what +
                          QStringLiteral(" ends at %1, the bar's top at %2").arg(lowest).arg(barTop);
    }

    // The TV shell, as the interface mode in the settings makes it: each page
    // of its side menu and its settings; then the mode the window had.
    void tvTour(const QString& theme) {
        const ui::AppUiMode before = AppSettings::instance().uiMode();
        AppSettings::instance().setUiMode(ui::AppUiMode::Tv);
        QObject* shell = nullptr;
        const bool shown = spinUntil([&] {
            shell = named(QStringLiteral("tvRootShellState"));
            return shell && shownItem(QStringLiteral("tvRootShell"));
        }, 30s);
        static const char* const pages[][2] = {{"tv-home", "tv_root_home_page"},
                                               {"tv-voice-history", "tv_root_voice_history_page"},
                                               {"tv-schedule", "tv_root_schedule_page"},
                                               {"tv-my-list", "tv_root_my_list_page"},
                                               {"tv-profile", "tv_root_profile_page"}};
        for (int i = 0; i < 5; ++i) {
            visit(theme, QLatin1String(pages[i][0]), [&] {
                if (!shown || !QMetaObject::invokeMethod(shell, "selectPage", Q_ARG(int, i), Q_ARG(bool, false)))
                    return false;
                return spinUntil([&] { return shownItem(QLatin1String(pages[i][1])); }, 20s);
            });
        }
        // The TV home's search keyboard and its catalog filter.
        static const char* const homeDialogs[][3] = {{"tv-search-dialog", "openSearchDialogFromView", "tvSearchDialog"},
                                                     {"tv-filter-dialog", "openFilterDialog", "tvCatalogFilterDialog"}};
        for (const auto& dialog : homeDialogs) {
            visit(theme, QLatin1String(dialog[0]), [&] {
                if (!shown || !QMetaObject::invokeMethod(shell, "selectPage", Q_ARG(int, 0), Q_ARG(bool, false)))
                    return false;
                QObject* home = nullptr;
                return spinUntil([&] { return (home = stateOfType("quorvinel::TvHomeScreenState")); }, 20s) &&
                       QMetaObject::invokeMethod(home, dialog[1]) && opened(QLatin1String(dialog[2]));
            });
        }
        visit(theme, QStringLiteral("tv-settings"), [&] {
            const int from = depth();
            return shown && QMetaObject::invokeMethod(shell, "settingsItemPressed") && pushed(from) &&
                   spinUntil([&] { return shownItem(QStringLiteral("tvSettingsScreen")); }, 20s);
        });
        AppSettings::instance().setUiMode(before);
        EXPECT_TRUE(spinUntil([&] { return rootState() && rootState()->property("signedIn").toBool(); }, 30s))
            << theme.toStdString() << ": the root screen did not come back after the TV shell";
    }

    // A popup once open and settled as opened() has it, by its name or, for
    // one a view makes without a name, by its type.
    bool popupShown(const QString& nameOrType) {
        const QString type = nameOrType + QStringLiteral("_QML");
        QPointer<QObject> shown;
        const auto open = [&] {
            const QList<QObject*> popups = openPopups();
            const auto at = std::find_if(popups.begin(), popups.end(), [&](QObject* p) {
                return p->objectName() == nameOrType || QLatin1String(p->metaObject()->className()).startsWith(type);
            });
            if (at != popups.end()) shown = *at;
            return at != popups.end();
        };
        if (!spinUntil(open, 15s)) return false;
        spinUntil([&] { return !shown || !stillOpening(shown); }, 5s);
        nextFrames(2);
        return true;
    }
    // A button's own press, as its handler takes it (a page still sliding
    // in would move it under a click).
    bool press(const char* name) {
        QQuickItem* button = nullptr;
        return spinUntil([&] { return (button = shownNamed(QLatin1String(name))); }, 20s) &&
               QMetaObject::invokeMethod(button, "clicked");
    }
    // A popup a view declares, opened as its button opens it.
    bool openDeclared(const QString& name) {
        QObject* popup = nullptr;
        return spinUntil([&] { return (popup = named(name)) && popup->inherits("QQuickPopup"); }, 15s) &&
               QMetaObject::invokeMethod(popup, "open") && opened(name);
    }
    // A signal a screen's state gives its view to ask for a popup.
    static bool ask(QObject* state, const char* request) { return state && QMetaObject::invokeMethod(state, request); }

    // One screen's popups: the screen opened once, each popup over it in
    // turn and closed before the next; a screen that did not hold is opened
    // anew for the next one.
    struct PopupShot {
        QString name;
        std::function<bool()> open;
    };
    void popupGroup(const QString& theme, const std::function<bool()>& screen, const QList<PopupShot>& shots) {
        bool ready = false;
        for (const PopupShot& shot : shots) {
            if (!wanted(theme, shot.name)) continue;
            ready = visit(theme, shot.name, [&] { return (ready || (ready = screen())) && shot.open(); }, true);
            closePopups();
        }
        popAll();
    }

    // A group chat's message menu for its first message, as a long press
    // (a sheet) or a right click beside its bubble (a popup) asks for it.
    static bool messageMenu(QObject* chat, bool popup) {
        if (!chat || !spinUntil([&] { return !chat->property("messages").toList().isEmpty(); }, 20s)) return false;
        const QVariantList messages = chat->property("messages").toList();
        const double id = messages.first().toMap().value(QStringLiteral("id")).toDouble();
        return id > 0 && QMetaObject::invokeMethod(chat, "openMessageMenu", Q_ARG(double, id), Q_ARG(bool, popup),
                                                   Q_ARG(QRectF, QRectF(600, 400, 320, 60)));
    }

    QObject* messagesHub() {
        QObject* state = nullptr;
        return selectTab(4) && spinUntil([&] { return (state = shownState(QStringLiteral("messagesHubScreenState"))); }, 20s)
                   ? state
                   : nullptr;
    }

    // The messages tab: the hub's own sheets and dialogs, a conversation's,
    // a group chat's and its management's.
    void messagesPopupsTour(const QString& theme) {
        QPointer<QObject> hub;
        std::optional<Task<bool>> answer;
        std::optional<Task<void>> shown;
        popupGroup(theme, [&] { return (hub = messagesHub()) != nullptr; },
                   {{QStringLiteral("menu-messages-sort"),
                     [&] { return press("toolbar_sort") && popupShown(QStringLiteral("toolbarSortMenu")); }},
                    {QStringLiteral("dialog-messages-confirm"),
                     [&] {
                         // The archiving of newnick's conversation asks first.
                         answer = messagesHubSheets().confirm(
                             rootScreen(), QStringLiteral("В архив"),
                             QStringLiteral("Диалог с \"newnick\" исчезнет из общего списка. Уведомления и индикатор новых "
                                            "сообщений для него будут выключены, пока диалог в архиве."),
                             QStringLiteral("Переместить в архив?"));
                         return popupShown(QStringLiteral("hubConfirmDialog"));
                     }},
                    {QStringLiteral("sheet-messages-invite"),
                     [&] {
                         UserProfile user;
                         user.id = 2;
                         user.name = QStringLiteral("newnick");
                         answer = messagesHubSheets().showInviteToGroupChatSheet(rootScreen(), user);
                         return popupShown(QStringLiteral("inviteToGroupChatSheet"));
                     }},
                    {QStringLiteral("sheet-evening-chat-rules"),
                     [&] {
                         GroupChat chat;
                         chat.id = 41;
                         chat.title = QStringLiteral("Вечерний чатик");
                         shown = messagesHubSheets().showGroupChatSheet(rootScreen(), chat);
                         return popupShown(QStringLiteral("eveningChatRulesSheet"));
                     }},
                    {QStringLiteral("sheet-friends-filter"), [&] {
                         return clickNamed(QStringLiteral("messagesHubChipFriends")) &&
                                spinUntil([&] { return shownItem(QStringLiteral("friendsToolbar")); }, 10s) &&
                                ask(shownNamed(QStringLiteral("friendsToolbar")), "filtersRequested") &&
                                popupShown(QStringLiteral("friendsFilterSheet"));
                     }}});
        if (hub) QMetaObject::invokeMethod(hub, "selectTab", Q_ARG(int, 0));
        selectTab(0);
        // A conversation with newnick.
        QPointer<QObject> pm;
        std::optional<Task<void>> link;
        std::optional<Task<ExternalLinkWarningChoice>> warning;
        const auto conversation = [&] {
            PmDialogPageArgs peer;
            peer.peerId = 2;
            peer.peerName = QStringLiteral("newnick");
            return openPage(QStringLiteral("pmDialogScreen"), pmDialogPageProperties(peer), "pmDialogScreen") &&
                   spinUntil([&] { return (pm = shownState(QStringLiteral("pmDialogScreenState"))); }, 20s);
        };
        popupGroup(theme, conversation,
                   {{QStringLiteral("menu-pm-peer"),
                     [&] { return clickNamed(QStringLiteral("pmDialogActionsButton")) && popupShown(QStringLiteral("pmPeerMenu")); }},
                    {QStringLiteral("sheet-pm-attachments"),
                     [&] { return ask(pm, "attachmentMenuRequested") && popupShown(QStringLiteral("PmChoiceSheet")); }},
                    {QStringLiteral("sheet-pm-emoji"),
                     [&] { return openDeclared(QStringLiteral("pmEmojiSheet")); }},
                    {QStringLiteral("dialog-pm-microphone"),
                     [&] { return ask(pm, "microphoneAccessRequested") && popupShown(QStringLiteral("microphoneConsentDialog")); }},
                    {QStringLiteral("dialog-pm-leave-draft"),
                     [&] {
                         const ConversationLeaveTexts texts = conversationLeaveTexts(false, false);
                         return pm &&
                                QMetaObject::invokeMethod(pm, "leaveDraftDialogRequested", Q_ARG(QString, texts.title),
                                                          Q_ARG(QString, texts.text)) &&
                                popupShown(QStringLiteral("leaveConversationDialog"));
                     }},
                    {QStringLiteral("dialog-pm-retention"),
                     [&] {
                         return pm && QMetaObject::invokeMethod(pm, "onPeerMenuSelected", Q_ARG(QString, QStringLiteral("message_retention"))) &&
                                popupShown(QStringLiteral("pmRetentionDialog"));
                     }},
                    {QStringLiteral("dialog-pm-block"),
                     [&] {
                         return pm && QMetaObject::invokeMethod(pm, "onPeerMenuSelected", Q_ARG(QString, QStringLiteral("toggle_block"))) &&
                                popupShown(QStringLiteral("AppConfirmDialog"));
                     }},
                    {QStringLiteral("dialog-pm-delete-message"),
                     [&] {
                         return pm && QMetaObject::invokeMethod(pm, "deleteChoiceRequested", Q_ARG(double, 1)) &&
                                popupShown(QStringLiteral("pmDeleteMessageDialog"));
                     }},
                    // A link of a message: its menu, and the warning before an outside address.
                    {QStringLiteral("sheet-chat-link"),
                     [&] {
                         link = showChatLinkMenu(shownNamed(QStringLiteral("pmDialogScreen")),
                                                 QStringLiteral("https://example.org/spring-season"), std::nullopt, true);
                         return popupShown(QStringLiteral("chatLinkMenuSheet"));
                     }},
                    {QStringLiteral("dialog-external-link"),
                     [&] {
                         warning = showExternalLinkWarning(shownNamed(QStringLiteral("pmDialogScreen")),
                                                           QStringLiteral("https://example.org/spring-season"));
                         return popupShown(QStringLiteral("externalLinkWarningDialog"));
                     }},
                    {QStringLiteral("dialog-pm-group-chat-card"), [&] {
                         const QVariantMap card{{QStringLiteral("chatId"), 40}, {QStringLiteral("title"), QStringLiteral("Клуб")}};
                         return pm && QMetaObject::invokeMethod(pm, "groupChatCardRequested", Q_ARG(QVariantMap, card)) &&
                                popupShown(QStringLiteral("groupChatCardDialog"));
                     }}});
        // The club "Клуб".
        QPointer<QObject> chat;
        const auto club = [&] {
            return openPage(QStringLiteral("groupChatScreen"),
                            groupChatPageProperties(40, QStringLiteral("Клуб"), QString()), "groupChatScreen") &&
                   spinUntil([&] { return (chat = shownState(QStringLiteral("groupChatScreenState"))); }, 20s);
        };
        popupGroup(theme, club,
                   {{QStringLiteral("sheet-group-chat-pins"),
                     [&] { return ask(chat, "pinsListRequested") && popupShown(QStringLiteral("groupChatPinsSheet")); }},
                    {QStringLiteral("sheet-group-chat-restrict"),
                     [&] {
                         return chat &&
                                QMetaObject::invokeMethod(chat, "restrictSheetRequested", Q_ARG(QString, QStringLiteral("newnick"))) &&
                                popupShown(QStringLiteral("restrictMemberSheet"));
                     }},
                    {QStringLiteral("popup-group-chat-forward-target"),
                     [&] { return ask(chat, "forwardTargetRequested") && popupShown(QStringLiteral("forwardTargetPickerPage")); }},
                    {QStringLiteral("dialog-group-chat-forward-comment"),
                     [&] { return ask(chat, "forwardCommentRequested") && popupShown(QStringLiteral("forwardCommentDialog")); }},
                    {QStringLiteral("sheet-message-actions"),
                     [&] { return messageMenu(chat, false) && popupShown(QStringLiteral("groupChatMessageActionSheet")); }},
                    {QStringLiteral("popup-message-menu"),
                     [&] { return messageMenu(chat, true) && popupShown(QStringLiteral("chat-message-context-menu-panel")); }},
                    {QStringLiteral("dialog-group-chat-microphone"), [&] {
                         return ask(chat, "microphoneConsentRequested") && popupShown(QStringLiteral("microphoneConsentDialog"));
                     }}});
        // The club's management, from its screen's "Управление".
        QPointer<QObject> manage;
        const auto management = [&] {
            if (!club()) return false;
            const int from = depth();
            return ask(chat, "openManagement") && pushed(from) &&
                   spinUntil([&] { return (manage = stateOfType("quorvinel::GroupChatManageScreenState")); }, 20s);
        };
        static const char* const manageDialogs[][3] = {{"dialog-group-chat-rename", "requestRename", "groupChatRenameDialog"},
                                                       {"dialog-group-chat-report", "requestReport", "groupChatReportDialog"},
                                                       {"sheet-group-chat-roles", "requestRolesSheet", "groupChatRolesSheet"},
                                                       {"dialog-group-chat-leave", "requestLeave", "AppConfirmDialog"}};
        QList<PopupShot> manageShots;
        for (const auto& dialog : manageDialogs) {
            manageShots.append({QLatin1String(dialog[0]), [&manage, this, dialog] {
                                    return ask(manage, dialog[1]) && popupShown(QLatin1String(dialog[2]));
                                }});
        }
        // newnick's row in the members: its title and its blocking.
        static const char* const memberDialogs[][3] = {{"dialog-group-chat-member-title", "title", "groupChatMemberTitleDialog"},
                                                       {"sheet-group-chat-member-block", "block", "groupChatMemberBlockSheet"}};
        for (const auto& dialog : memberDialogs) {
            manageShots.append({QLatin1String(dialog[0]), [&manage, this, dialog] {
                                    return manage && spinUntil([&] { return !manage->property("membersLoading").toBool(); }, 20s) &&
                                           QMetaObject::invokeMethod(manage, "requestMemberAction", Q_ARG(double, 2),
                                                                     Q_ARG(QString, QLatin1String(dialog[1]))) &&
                                           popupShown(QLatin1String(dialog[2]));
                                }});
        }
        popupGroup(theme, management, manageShots);
        ownGroupChatPopupsTour(theme);
        messagesArchivePopupsTour(theme);
        selectTab(0);
    }

    // "Косплей", the chat the demo user created: its management's message
    // retention (only the creator's), a member's menu and the kicking it asks
    // about.
    void ownGroupChatPopupsTour(const QString& theme) {
        QPointer<QObject> manage;
        const auto management = [&] {
            QObject* chat = nullptr;
            if (!openPage(QStringLiteral("groupChatScreen"), groupChatPageProperties(44, QStringLiteral("Косплей"), QString()),
                          "groupChatScreen") ||
                !spinUntil([&] { return (chat = shownState(QStringLiteral("groupChatScreenState"))); }, 20s))
                return false;
            const int from = depth();
            return ask(chat, "openManagement") && pushed(from) &&
                   spinUntil([&] {
                       manage = stateOfType("quorvinel::GroupChatManageScreenState");
                       return manage && !manage->property("membersLoading").toBool();
                   }, 20s);
        };
        popupGroup(theme, management,
                   {{QStringLiteral("dialog-group-chat-retention"),
                     [&] { return ask(manage, "requestRetention") && popupShown(QStringLiteral("groupChatRetentionDialog")); }},
                    // newnick's row, as its actions button opens the menu.
                    {QStringLiteral("menu-group-chat-member"),
                     [&] {
                         return clickNamed(QStringLiteral("groupChatMemberMenuButton_2")) &&
                                popupShown(QStringLiteral("groupChatMemberMenu"));
                     }},
                    {QStringLiteral("dialog-group-chat-member-kick"), [&] {
                         return manage &&
                                QMetaObject::invokeMethod(manage, "requestMemberAction", Q_ARG(double, 2),
                                                          Q_ARG(QString, QStringLiteral("kick"))) &&
                                popupShown(QStringLiteral("appConfirmDialog"));
                     }}});
    }

    // The archive page with newnick's conversation in it, and that row's
    // actions sheet; the archive is the device's own, emptied again after.
    void messagesArchivePopupsTour(const QString& theme) {
        ArchivedConversation peer;
        peer.id = 2;
        peer.name = QStringLiteral("newnick");
        peer.archivedAt = QDateTime::currentSecsSinceEpoch();
        test::runTask(MessagesArchive::addPmPeer(peer));
        QPointer<QObject> hub;
        const auto archive = [&] {
            QObject* page = nullptr;
            const int from = depth();
            return (hub = messagesHub()) && ask(hub, "openArchivePage") && pushed(from) && spinUntil([&] {
                       page = shownState(QStringLiteral("messagesArchiveState"));
                       return page && !page->property("loading").toBool() && !page->property("pmRows").toList().isEmpty();
                   }, 20s);
        };
        popupGroup(theme, archive,
                   {{QStringLiteral("messages-archive"), [] { return true; }},
                    {QStringLiteral("sheet-messages-archive-row"), [&] {
                         return clickNamed(QStringLiteral("archivedRowActions_2")) &&
                                popupShown(QStringLiteral("archivedRowSheet"));
                     }}});
        test::runTask(MessagesArchive::removePmPeer(2));
        selectTab(0);
    }

    // The own profile's and newnick's public profile's sheets and dialogs.
    void profilePopupsTour(const QString& theme) {
        QPointer<QObject> own;
        const auto profile = [&] {
            return selectTab(3) &&
                   spinUntil([&] { return (own = stateOfType("quorvinel::UserProfileScreenState")); }, 20s);
        };
        // A section's own function, as its chip calls it.
        const auto section = [&](const char* name, const char* function) {
            QObject* item = nullptr;
            return spinUntil([&] { return (item = shownNamed(QLatin1String(name))); }, 20s) &&
                   QMetaObject::invokeMethod(item, function);
        };
        popupGroup(theme, profile,
                   {{QStringLiteral("sheet-profile-rank-ladder"),
                     [&] {
                         return section("profileAchievementsSection", "openRankLadder") &&
                                popupShown(QStringLiteral("rankLadderSheet"));
                     }},
                    {QStringLiteral("dialog-profile-list-statistics"),
                     [&] { return openDeclared(QStringLiteral("listStatisticsInfoDialog")); }},
                    {QStringLiteral("dialog-profile-compatibility-hint"),
                     [&] { return openDeclared(QStringLiteral("compatibilityHintDialog")); }},
                    {QStringLiteral("dialog-profile-editCity"),
                     [&] { return ask(own, "editCity") && popupShown(QStringLiteral("profileTextEditDialog")); }},
                    {QStringLiteral("sheet-profile-visibility"),
                     [&] { return ask(own, "chooseProfileVisibility") && popupShown(QStringLiteral("ProfileVisibilitySheet")); }},
                    {QStringLiteral("popup-profile-decor-picker"),
                     [&] { return ask(own, "openDecorPicker") && popupShown(QStringLiteral("profileDecorPicker")); }},
                    {QStringLiteral("dialog-profile-favorites"), [&] {
                         return ask(own, "openFavoritesCollection") && popupShown(QStringLiteral("favoritesCollectionDialog"));
                     }}});
        ownAchievementsPopupsTour(theme);
        selectTab(0);
        QPointer<QObject> peer;
        const auto publicProfile = [&] {
            return openPage(QStringLiteral("publicProfileScreen"), publicProfilePageProperties(2, false),
                            "publicProfileScreen") &&
                   spinUntil([&] { return (peer = stateOfType("quorvinel::PublicProfileState")); }, 20s);
        };
        popupGroup(theme, publicProfile,
                   {{QStringLiteral("sheet-public-friendship"),
                     [&] {
                         // Once the friendship's state has come, as its button waits for it.
                         return peer && spinUntil([&] {
                                    return !peer->property("friendStateLoading").toBool() &&
                                           peer->property("friendStatus").isValid();
                                }, 20s) &&
                                ask(peer, "openFriendshipActions") && popupShown(QStringLiteral("friendshipActionsSheet"));
                     }},
                    {QStringLiteral("sheet-public-compatibility"),
                     [&] { return ask(peer, "compareListsAction") && popupShown(QStringLiteral("listCompatibilitySheet")); }},
                    {QStringLiteral("dialog-public-favorites"),
                     [&] { return ask(peer, "openFavoritesCollection") && popupShown(QStringLiteral("favoritesCollectionDialog")); }},
                    {QStringLiteral("sheet-public-all-achievements"), [&] {
                         return clickNamed(QStringLiteral("publicAllAchievementsButton")) &&
                                popupShown(QStringLiteral("allAchievementsSheet"));
                     }}});
    }

    // The own profile's achievements: an obtained one, as a tap on its tile
    // opens it, and all of them, as the "Все" chip does.
    void ownAchievementsPopupsTour(const QString& theme) {
        QPointer<QQuickItem> section;
        const auto achievements = [&] {
            return selectTab(3) && spinUntil([&] {
                       section = shownNamed(QStringLiteral("profileAchievementsSection"));
                       return section && section->property("hasCatalogue").toBool() &&
                              shownItem(QStringLiteral("achievementTile-0"));
                   }, 20s);
        };
        popupGroup(theme, achievements,
                   {{QStringLiteral("sheet-profile-achievement"),
                     [&] {
                         return clickInWindow(QStringLiteral("achievementTile-0")) &&
                                popupShown(QStringLiteral("achievementDetailSheet"));
                     }},
                    {QStringLiteral("sheet-profile-all-achievements"), [&] {
                         return clickInWindow(QStringLiteral("allAchievementsButton")) &&
                                popupShown(QStringLiteral("allAchievementsSheet"));
                     }}});
    }

    // The rooms: the title's lobby and a room of it.
    void roomsPopupsTour(const QString& theme) {
        QPointer<QObject> lobby;
        const auto rooms = [&] {
            return selectTab(0) && openTitle(1001, "roomsTabIndex") && spinUntil([&] {
                       lobby = named(QStringLiteral("watch-rooms-tab-state"));
                       return lobby && !lobby->property("loading").toBool() && !lobby->property("rooms").toList().isEmpty();
                   }, 20s);
        };
        popupGroup(theme, rooms,
                   {{QStringLiteral("menu-rooms-scope"), [&] { return openDeclared(QStringLiteral("watch-rooms-scope-menu")); }},
                    {QStringLiteral("popup-rooms-settings"),
                     [&] {
                         return ask(shownNamed(QStringLiteral("watch-rooms-scope-bar")), "settingsRequested") &&
                                popupShown(QStringLiteral("watch-rooms-settings-popup"));
                     }},
                    // The creation sheet's friend picker, once the sheet has its friends.
                    {QStringLiteral("popup-room-friend-picker"), [&] {
                         QObject* sheet = nullptr;
                         if (!ask(lobby, "requestCreateRoom") || !opened(QStringLiteral("watch-room-create-sheet")) ||
                             !spinUntil([&] {
                                 sheet = stateOfType("quorvinel::WatchRoomCreateSheetState");
                                 return sheet && sheet->property("friendCount").toInt() > 0;
                             }, 20s))
                             return false;
                         return ask(sheet, "requestFriendPicker") && popupShown(QStringLiteral("watch-room-friend-picker"));
                     }}});
        const auto room = [&] {
            if (!rooms()) return false;
            const int from = depth();
            QMetaObject::invokeMethod(lobby, "openRoomAt", Q_ARG(int, 0));
            return pushed(from) && spinUntil([&] {
                       return shownItem(QStringLiteral("watch-room-screen")) && !shownItem(QStringLiteral("watch-room-loading"));
                   }, 30s);
        };
        QList<PopupShot> roomShots;
        static const char* const declared[][2] = {{"popup-room-actions", "watch-room-actions-popup"},
                                                  {"dialog-room-leave", "watch-room-leave-dialog"},
                                                  {"dialog-room-close", "watch-room-close-dialog"},
                                                  {"dialog-room-microphone", "watch-room-microphone-dialog"},
                                                  {"sheet-room-participants", "watch-room-participants-popup"},
                                                  {"sheet-room-invite", "watch-room-invite-popup"},
                                                  {"menu-room-speed", "watch-room-speed-menu"},
                                                  {"popup-room-episodes", "watch-room-episode-list"},
                                                  {"menu-room-voice", "watch-room-voice-menu"}};
        for (const auto& popup : declared)
            roomShots.append({QLatin1String(popup[0]), [this, popup] { return openDeclared(QLatin1String(popup[1])); }});
        // The quality menu by its button in the control bar, clicked; a
        // member's menu by the button of its row in the participants.
        roomShots.append({QStringLiteral("menu-room-quality"), [&] {
                              return revealRoomControls() && clickNamed(QStringLiteral("watch-room-quality")) &&
                                     popupShown(QStringLiteral("watch-room-quality-menu"));
                          }});
        roomShots.append({QStringLiteral("menu-room-member"), [&] {
                              return openDeclared(QStringLiteral("watch-room-participants-popup")) &&
                                     clickNamed(QStringLiteral("watch-room-member-menu-button")) &&
                                     popupShown(QStringLiteral("watch-room-member-menu"));
                          }});
        popupGroup(theme, room, roomShots);
        // A room the demo user makes and so leads: the episode bar's quality
        // picker, once the stream's qualities are known.
        const auto ownRoom = [&] {
            const int from = depth();
            return rooms() && ask(lobby, "requestCreateRoom") && opened(QStringLiteral("watch-room-create-sheet")) &&
                   clickNamed(QStringLiteral("watch-room-create-submit")) && pushed(from) && spinUntil([&] {
                       return shownItem(QStringLiteral("watch-room-screen")) && !shownItem(QStringLiteral("watch-room-loading"));
                   }, 30s);
        };
        popupGroup(theme, ownRoom, {{QStringLiteral("menu-room-leader-quality"), [&] {
                                         QQuickItem* picker = nullptr;
                                         return revealRoomControls() && spinUntil([&] {
                                                    picker = shownNamed(QStringLiteral("watch-room-leader-quality-chip"));
                                                    return picker && picker->property("pickable").toBool();
                                                }, 20s) &&
                                                test::click(window, test::findItem(picker, QStringLiteral("watch-room-quality-face"))) &&
                                                popupShown(QStringLiteral("watch-room-quality-picker-menu"));
                                     }}});
        // A voice-over room ("Ночной марафон" of "Звёздный мост"): its
        // voice-over settings, as its chips open them.
        const auto voiceRoom = [&] {
            if (!selectTab(0) || !openTitle(1002, "roomsTabIndex")) return false;
            int at = -1;
            if (!spinUntil([&] {
                    lobby = named(QStringLiteral("watch-rooms-tab-state"));
                    const QVariantList rows = lobby && !lobby->property("loading").toBool()
                                                  ? lobby->property("rooms").toList()
                                                  : QVariantList();
                    for (int i = 0; i < rows.size() && at < 0; ++i)
                        if (rows[i].toMap().value(QStringLiteral("voice")).toBool()) at = i;
                    return at >= 0;
                }, 20s))
                return false;
            const int from = depth();
            QMetaObject::invokeMethod(lobby, "openRoomAt", Q_ARG(int, at));
            return pushed(from) && spinUntil([&] {
                       return shownItem(QStringLiteral("watch-room-screen")) && !shownItem(QStringLiteral("watch-room-loading"));
                   }, 30s);
        };
        popupGroup(theme, voiceRoom,
                   {{QStringLiteral("sheet-room-voice-over-settings"), [&] {
                         return ask(stateOfType("quorvinel::WatchRoomScreenState"), "openKodikSettings") &&
                                popupShown(QStringLiteral("watch-room-kodik-sheet-popup"));
                     }}});
    }

    // The room's control bar, up as a move of the pointer brings it.
    bool revealRoomControls() {
        QObject* room = stateOfType("quorvinel::WatchRoomScreenState");
        return room && QMetaObject::invokeMethod(room, "revealControls", Q_ARG(bool, false)) &&
               spinUntil([&] { return shownItem(QStringLiteral("watch-room-quality")); }, 10s);
    }


    // The tournaments tab: a tournament's round picker, and the creation
    // sheet's character picker over it.
    void tournamentsPopupsTour(const QString& theme) {
        QPointer<QObject> state;
        // An open popup by its name: a sheet closed before lingers under
        // the same name.
        const auto openNamed = [&](const QString& name) -> QObject* {
            for (QObject* popup : openPopups()) {
                if (popup->objectName() == name) return popup;
            }
            return nullptr;
        };
        // The creation sheet's picker of persons, as its button opens it.
        const auto characterPicker = [&] {
            QObject* create = nullptr;
            QObject* form = nullptr;
            return ask(state, "_openCreateSheet") && opened(QStringLiteral("tournament-create-sheet")) &&
                   (create = openNamed(QStringLiteral("tournament-create-sheet"))) &&
                   (form = create->property("form").value<QObject*>()) &&
                   QMetaObject::invokeMethod(form, "setParticipantType", Q_ARG(QString, QStringLiteral("person"))) &&
                   ask(form, "pickFromView") && popupShown(QStringLiteral("tournament-character-picker"));
        };
        const auto tournament = [&] {
            if (!selectTab(5)) return false;
            if (!spinUntil([&] {
                    QObject* screen = shownNamed(QStringLiteral("tournamentsScreen"));
                    state = screen ? screen->property("state").value<QObject*>() : nullptr;
                    return state && state->property("listCount").toInt() > 0;
                }, 20s))
                return false;
            const qint64 id = state->property("listItems").toList().first().toMap().value("id").toLongLong();
            QMetaObject::invokeMethod(state, "openTournament", Q_ARG(qint64, id));
            return spinUntil([&] { return state->property("hasDetails").toBool() && !state->property("isLoading").toBool(); },
                             20s);
        };
        popupGroup(theme, tournament,
                   {{QStringLiteral("sheet-tournament-rounds"),
                     [&] { return ask(state, "_openRoundPicker") && popupShown(QStringLiteral("TournamentRoundPickerSheet")); }},
                    // The opponents a side of the round's duels beat before, as a tap on it opens them.
                    {QStringLiteral("sheet-tournament-defeated-opponents"),
                     [&] {
                         QQuickItem* side = nullptr;
                         QQuickItem* opener = nullptr;
                         if (!spinUntil([&] {
                                 QList<QQuickItem*> todo{content()};
                                 while (!todo.isEmpty() && !side) {
                                     QQuickItem* at = todo.takeFirst();
                                     if (!at->isVisible()) continue;
                                     if (QLatin1String(at->metaObject()->className()).startsWith(QLatin1String("TournamentRoundDuelSide_QML")) &&
                                         at->property("hasWins").toBool())
                                         side = at;
                                     todo << at->childItems();
                                 }
                                 return side != nullptr;
                             }, 20s))
                             return false;
                         for (QList<QQuickItem*> todo{side}; !todo.isEmpty() && !opener;) {
                             QQuickItem* at = todo.takeFirst();
                             if (QLatin1String(at->metaObject()->className()).startsWith(QLatin1String("TournamentDefeatedOpponentsOpener")))
                                 opener = at;
                             todo << at->childItems();
                         }
                         return opener &&
                                QMetaObject::invokeMethod(opener, "showTournamentDefeatedOpponentsSheet",
                                                          Q_ARG(QVariant, side->property("entry")),
                                                          Q_ARG(QVariant, side->property("earlierWins"))) &&
                                anyOpened();
                     }},
                    {QStringLiteral("sheet-tournament-character-picker"), [&] { return characterPicker(); }},
                    // A character's anime, as the title link of its card asks.
                    {QStringLiteral("dialog-tournament-character-anime"), [&] {
                         QObject* picker = characterPicker() ? openNamed(QStringLiteral("tournament-character-picker")) : nullptr;
                         QVariant card;
                         return picker && spinUntil([&] {
                                    QObject* cards = picker->property("picker").value<QObject*>();
                                    for (const QVariant& at : cards ? cards->property("visibleCards").toList() : QVariantList())
                                        if (!at.toMap().value(QStringLiteral("animeEntries")).toList().isEmpty()) card = at;
                                    return card.isValid();
                                }, 20s) &&
                                QMetaObject::invokeMethod(picker, "showTournamentCharacterAnimeDialog", Q_ARG(QVariant, card)) &&
                                popupShown(QStringLiteral("tournament-character-anime-dialog"));
                     }}});
        if (state) QMetaObject::invokeMethod(state, "_clearSelection");
        selectTab(0);
    }

    // The own profile's game panel on its tournaments tab: a tournament's
    // voted cards and the whole history, as a card and the show-all page
    // call them.
    void profileGamePopupsTour(const QString& theme) {
        QPointer<QQuickItem> tab;
        const auto firstCard = [&] { return tab ? tab->property("items").toList().value(0) : QVariant(); };
        const auto tournaments = [&] {
            return selectTab(3) && ask(shownNamed(QStringLiteral("profile-game-tab-tournaments")), "activated") &&
                   spinUntil([&] {
                       tab = shownNamed(QStringLiteral("profile-game-tournaments"));
                       return tab && firstCard().isValid();
                   }, 20s);
        };
        popupGroup(theme, tournaments,
                   {{QStringLiteral("sheet-profile-game-voted-cards"),
                     [&] {
                         return tab && QMetaObject::invokeMethod(tab, "openVotedCards", Q_ARG(QVariant, firstCard())) &&
                                popupShown(QStringLiteral("profile-game-voted-cards-sheet"));
                     }},
                    {QStringLiteral("dialog-profile-game-all-tournaments"), [&] {
                         return ask(tab, "openAllTournaments") && popupShown(QStringLiteral("ProfileGameAllTournamentsView"));
                     }}});
        selectTab(0);
    }

    // The directors' rankings of the tournaments tab: a director's results
    // by year. (The list's own year menu and the rankings' top one stand
    // only in the narrow layout; the desktop's side panel lists the years.)
    void directorPopupsTour(const QString& theme) {
        QPointer<QObject> state;
        const auto list = [&] {
            if (!selectTab(5)) return false;
            return spinUntil([&] {
                QObject* screen = shownNamed(QStringLiteral("tournamentsScreen"));
                state = screen ? screen->property("state").value<QObject*>() : nullptr;
                return state && state->property("listCount").toInt() > 0;
            }, 20s);
        };
        // The first director's card, as a tap opens it.
        const auto director = [&] {
            QQuickItem* card = nullptr;
            return list() &&
                   QMetaObject::invokeMethod(state, "setEntityFilter", Q_ARG(QString, QStringLiteral("director")),
                                             Q_ARG(bool, false)) &&
                   spinUntil([&] { return (card = shownOfType("DirectorRankCard_QML")); }, 20s) &&
                   test::click(window, card) && spinUntil([&] { return shownOfType("DirectorYearFilter_QML"); }, 20s);
        };
        popupGroup(theme, director, {{QStringLiteral("menu-director-years"), [&] {
                                          QQuickItem* filter = shownOfType("DirectorYearFilter_QML");
                                          return filter && test::click(window, filter) && anyOpened();
                                      }}});
        if (state) QMetaObject::invokeMethod(state, "setEntityFilter", Q_ARG(QString, QString()), Q_ARG(bool, false));
        selectTab(0);
    }

    // The daily wheel's own menu and its spin-count menu.
    void wheelPopupsTour(const QString& theme) {
        const auto wheel = [&] {
            const int from = depth();
            return QMetaObject::invokeMethod(rootState(), "requestDailyWheel") &&
                   spinUntil([&] { return depth() > from || rootState()->property("wheelInline").toBool(); }, 15s) &&
                   spinUntil([&] { return stateOfType("quorvinel::DailyWheelScreenState") != nullptr; }, 20s);
        };
        popupGroup(theme, wheel,
                   {{QStringLiteral("popup-wheel-menu"), [&] { return openDeclared(QStringLiteral("daily-wheel-menu")); }},
                    {QStringLiteral("menu-wheel-spins"),
                     [&] { return openDeclared(QStringLiteral("daily-wheel-multiplier-menu")); }}});
        wheelSpinPopupsTour(theme, wheel);
        if (rootState()->property("wheelInline").toBool()) QMetaObject::invokeMethod(rootState(), "closeInlineWheel");
    }

    // What a spin of two shows: all its wins (a dialog at the desktop's
    // width), then the heroine's reaction with the prizes. Last of the
    // tour, as it spends two of the demo user's spins.
    void wheelSpinPopupsTour(const QString& theme, const std::function<bool()>& wheel) {
        QPointer<QObject> screen;
        QPointer<QObject> scene;
        const auto spun = [&] {
            if (!wheel() || !spinUntil([&] {
                    screen = stateOfType("quorvinel::DailyWheelScreenState");
                    scene = stateOfType("quorvinel::DailyWheelSceneState");
                    return screen && scene && screen->property("canSpin").toBool();
                }, 20s))
                return false;
            QMetaObject::invokeMethod(screen, "chooseSpinCount", Q_ARG(int, 2));
            return screen->property("spinCount").toInt() == 2 && ask(screen, "pressSpinAction") && spinUntil([&] {
                       // Landed, and the reaction shown with its countdown.
                       return screen && scene && screen->property("hasReaction").toBool() &&
                              !screen->property("spinning").toBool() &&
                              scene->property("recordedReactionId") == screen->property("reactionId") &&
                              scene->property("showAllOffered").toBool();
                   }, 30s);
        };
        popupGroup(theme, spun,
                   {{QStringLiteral("dialog-wheel-all-wins"),
                     [&] {
                         return scene &&
                                QMetaObject::invokeMethod(scene, "openShowAll", Q_ARG(QString, screen->property("reactionId").toString()),
                                                          Q_ARG(double, window.width())) &&
                                popupShown(QStringLiteral("daily-wheel-all-wins-dialog"));
                     }},
                    {QStringLiteral("popup-wheel-prize-reveal"), [&] {
                         return screen && screen->property("hasReaction").toBool() &&
                                shownItem(QStringLiteral("daily-wheel-reaction-text"));
                     }}});
    }

    // A conversation's composer: the recommendation picker its attach menu
    // opens, the field's selection menus (the format menu, and the standard
    // one while it cannot format) and the format menu's link dialog.
    void composerPopupsTour(const QString& theme) {
        QPointer<QObject> pm;
        QPointer<QQuickItem> field;
        std::optional<Task<std::optional<QString>>> link;
        const auto conversation = [&] {
            PmDialogPageArgs peer;
            peer.peerId = 2;
            peer.peerName = QStringLiteral("newnick");
            if (!openPage(QStringLiteral("pmDialogScreen"), pmDialogPageProperties(peer), "pmDialogScreen") ||
                !spinUntil([&] { return (pm = shownState(QStringLiteral("pmDialogScreenState"))); }, 20s) ||
                !spinUntil([&] { return (field = shownNamed(QStringLiteral("pmComposerField"))); }, 20s))
                return false;
            // A word selected, as a person's double click leaves it.
            field->setProperty("text", QStringLiteral("Весенний сезон"));
            return QMetaObject::invokeMethod(field, "select", Q_ARG(int, 0), Q_ARG(int, 8));
        };
        // The selection's menu as a right click in the field asks for it.
        const auto selectionMenu = [&](bool formatting) {
            return field && buildComposerContextMenu(field, QPointF(field->width() / 3, field->height() / 2), formatting);
        };
        popupGroup(theme, conversation,
                   {{QStringLiteral("dialog-recommend-anime"),
                     [&] { return ask(pm, "recommendAnimeFromView") && popupShown(QStringLiteral("recommendAnimeDialog")); }},
                    {QStringLiteral("menu-composer-format"),
                     [&] { return selectionMenu(true) && popupShown(QStringLiteral("MessageFormatContextMenu")); }},
                    {QStringLiteral("menu-composer-standard"),
                     [&] { return selectionMenu(false) && popupShown(QStringLiteral("ComposerStandardMenu")); }},
                    {QStringLiteral("dialog-composer-link"), [&] {
                         link = askLinkAddress(field);
                         return popupShown(QStringLiteral("linkAddressDialog"));
                     }}});
        selectTab(0);
    }

    // The own profile's decor picker's access menu, the removal question over
    // its favourites collection, and the new post's poll deadline picker.
    void profileExtrasPopupsTour(const QString& theme) {
        QPointer<QObject> own;
        const auto profile = [&] {
            return selectTab(3) &&
                   spinUntil([&] { return (own = stateOfType("quorvinel::UserProfileScreenState")); }, 20s);
        };
        popupGroup(theme, profile,
                   {{QStringLiteral("menu-profile-decor-access"),
                     [&] {
                         return ask(own, "openDecorPicker") && popupShown(QStringLiteral("profileDecorPicker")) &&
                                press("decorPickerFilter") && popupShown(QStringLiteral("decorFilterMenu"));
                     }},
                    {QStringLiteral("dialog-profile-favorites-removal"), [&] {
                         QQuickItem* remove = nullptr;
                         return ask(own, "openFavoritesCollection") &&
                                popupShown(QStringLiteral("favoritesCollectionDialog")) &&
                                spinUntil([&] { return (remove = shownNamed(QStringLiteral("profile-favorites-remove"))); },
                                          15s) &&
                                QMetaObject::invokeMethod(remove, "activate") &&
                                popupShown(QStringLiteral("favoritesRemovalConfirmation"));
                     }}});
        selectTab(0);
        QPointer<QObject> editor;
        const auto newPost = [&] {
            if (!profile()) return false;
            const int from = depth();
            return QMetaObject::invokeMethod(own, "openNewPost") && pushed(from) &&
                   spinUntil([&] { return (editor = stateOfType("quorvinel::UserPostEditorState")); }, 20s) &&
                   editor->setProperty("extrasEnabled", true);
        };
        popupGroup(theme, newPost,
                   {{QStringLiteral("popup-poll-deadline"), [&] {
                         return press("userPostEditorPickDeadline") && popupShown(QStringLiteral("pollDeadlinePicker"));
                     }}});
        selectTab(0);
    }

    // The popups of the messages, the profiles, the rooms, the tournaments
    // and the wheel: a tour of their own, so it runs beside the screens'.
    void socialPopupsTour(const QString& theme) {
        resize(kDesktop);
        dismissNotices(theme, true);
        messagesPopupsTour(theme);
        profilePopupsTour(theme);
        roomsPopupsTour(theme);
        tournamentsPopupsTour(theme);
        composerPopupsTour(theme);
        profileExtrasPopupsTour(theme);
        profileGamePopupsTour(theme);
        directorPopupsTour(theme);
        // Last: its spins are spent.
        wheelPopupsTour(theme);
        selectTab(0);
    }

    // The watch tab's download of an episode: the question before it, then
    // the downloads overlay while it runs (the stand-in's segments slowed so
    // it stays running), cancelled from its button; then the episode
    // downloaded whole, for the offline library.
    void downloadsPopupsTour(const QString& theme) {
        const auto icon = [&] {
            QQuickItem* item = shownNamed(QStringLiteral("episode-download-icon-0"));
            return item ? item->property("name").toString() : QString();
        };
        const auto download = [&] {
            return clickNamed(QStringLiteral("episode-download-0")) && opened(QStringLiteral("episode-download-confirm")) &&
                   clickNamed(QStringLiteral("episode-download-confirm-ok"));
        };
        popupGroup(theme, [&] { return episodesWith(true) != nullptr; },
                   {{QStringLiteral("dialog-episode-download"),
                     [&] {
                         return clickNamed(QStringLiteral("episode-download-0")) &&
                                opened(QStringLiteral("episode-download-confirm"));
                     }},
                    {QStringLiteral("popup-downloads-overlay"), [&] {
                         service.setMethodSwitch(QStringLiteral("media"), QStringLiteral("slow-segments"));
                         return download() && spinUntil([&] { return icon() == QLatin1String("close"); }, 20s) &&
                                clickNamed(QStringLiteral("downloads-indicator-button")) &&
                                opened(QStringLiteral("downloads-overlay")) &&
                                spinUntil([&] { return shownItem(QStringLiteral("downloads-overlay-card")); }, 10s);
                     }}});
        service.setMethodSwitch(QStringLiteral("media"), QStringLiteral("slow-segments"), false);
        // The slow one cancelled as its button does, then the episode whole.
        const bool saved = episodesWith(true) && (icon() != QLatin1String("close") ||
                                                  (clickNamed(QStringLiteral("episode-download-0")) &&
                                                   spinUntil([&] { return icon() == QLatin1String("download"); }, 20s))) &&
                           download() && spinUntil([&] { return icon() == QLatin1String("download_done"); }, 60s);
        EXPECT_TRUE(saved) << theme.toStdString() << ": the episode was not downloaded (its mark " << icon().toStdString()
                           << ")";
        popAll();
    }

    // The offline library, as the home shows it once the service cannot be
    // reached, with the title downloaded before: its sheets and questions.
    void offlineLibraryPopupsTour(const QString& theme) {
        QPointer<QObject> catalog;
        // Found on the home's next refresh, as a person's pull asks for one.
        const auto library = [&] {
            return selectTab(0) &&
                   spinUntil([&] { return (catalog = shownState(QStringLiteral("catalogScreenState"))); }, 20s) &&
                   (catalog->property("isOffline").toBool() || ask(catalog, "refreshFromView")) && spinUntil([&] {
                       return catalog && catalog->property("isOffline").toBool() &&
                              shownItem(QStringLiteral("downloaded-title-actions-1001"));
                   }, 30s);
        };
        const auto actions = [&](const char* row) {
            return clickNamed(QStringLiteral("downloaded-title-actions-1001")) &&
                   opened(QStringLiteral("downloaded-title-actions-sheet")) &&
                   (!row || clickNamed(QStringLiteral("downloaded-title-action-") + QLatin1String(row)));
        };
        const auto playlist = [&]() -> QString {
            const QVariantList tiles = catalog ? catalog->property("offlinePlaylistTiles").toList() : QVariantList();
            return tiles.isEmpty() ? QString() : tiles.first().toMap().value(QStringLiteral("id")).toString();
        };
        // The service goes; the client finds it unreachable as on a start
        // without a network (not damped as a working app's lost probes).
        popAll();
        service.stop();
        ConnectivityProbe::instance().resetForTesting();
        AppReachability::instance().resetForTesting();
        popupGroup(theme, library,
                   {{QStringLiteral("dialog-new-playlist"),
                     [&] { return clickNamed(QStringLiteral("offline-playlists-create")) && opened(QStringLiteral("new-playlist-dialog")); }},
                    // A playlist made first, as its dialog makes it.
                    {QStringLiteral("sheet-add-to-playlist"),
                     [&] {
                         if (playlist().isEmpty()) {
                             QObject* field = nullptr;
                             if (!clickNamed(QStringLiteral("offline-playlists-create")) ||
                                 !opened(QStringLiteral("new-playlist-dialog")) ||
                                 !(field = named(QStringLiteral("new-playlist-name"))))
                                 return false;
                             field->setProperty("text", QStringLiteral("Для путешествий"));
                             if (!clickNamed(QStringLiteral("new-playlist-create")) ||
                                 !spinUntil([&] { return !playlist().isEmpty() && openPopups().isEmpty(); }, 15s))
                                 return false;
                         }
                         return actions("playlist") && opened(QStringLiteral("add-to-playlist-sheet"));
                     }},
                    // The title added to it, then the playlist's own sheet.
                    {QStringLiteral("sheet-offline-playlist"),
                     [&] {
                         const QString id = playlist();
                         return !id.isEmpty() &&
                                QMetaObject::invokeMethod(catalog, "addTitleToOfflinePlaylistFromView", Q_ARG(qint64, 1001),
                                                          Q_ARG(QString, id)) &&
                                spinUntil([&] { return !playlistTitles(catalog, id).isEmpty(); }, 15s) &&
                                clickNamed(QStringLiteral("offline-playlist-") + id) &&
                                opened(QStringLiteral("offline-playlist-sheet"));
                     }},
                    {QStringLiteral("sheet-downloaded-title-actions"), [&] { return actions(nullptr); }},
                    {QStringLiteral("sheet-downloaded-title-details"),
                     [&] { return actions("episodes") && opened(QStringLiteral("downloaded-title-details-sheet")); }},
                    // Its other tab, once the episodes' page has slid in.
                    {QStringLiteral("sheet-downloaded-title-episodes"),
                     [&] {
                         QQuickItem* sheet = nullptr;
                         return actions("episodes") && opened(QStringLiteral("downloaded-title-details-sheet")) &&
                                clickNamed(QStringLiteral("downloaded-title-tab-episodes")) && spinUntil([&] {
                                    sheet = shownNamed(QStringLiteral("downloaded-title-episodes"));
                                    QQuickItem* row = shownNamed(QStringLiteral("downloaded-title-episode-0"));
                                    QQuickItem* pages = sheet ? sheet->parentItem() : nullptr;
                                    while (pages && !pages->inherits("QQuickSwipeView")) pages = pages->parentItem();
                                    return row && pages && pages->property("currentIndex").toInt() == 1 &&
                                           qAbs(sheet->mapToItem(pages, QPointF(0, 0)).x()) < 0.5;
                                }, 10s);
                     }},
                    {QStringLiteral("dialog-offline-deletion"),
                     [&] { return actions("delete") && opened(QStringLiteral("offline-deletion-dialog")); }},
                    {QStringLiteral("sheet-downloads-all"),
                     [&] { return clickNamed(QStringLiteral("offline-library-all")) && opened(QStringLiteral("offline-all-downloads-sheet")); }},
                    {QStringLiteral("sheet-download-settings"),
                     [&] { return clickNamed(QStringLiteral("device-storage-more")) && opened(QStringLiteral("offline-download-settings-sheet")); }},
                    {QStringLiteral("dialog-offline-clear-all"),
                     [&] { return ask(catalog, "clearAllDownloadsFromView") && opened(QStringLiteral("offline-clear-all-dialog")); }},
                    // The one-time notice about downloads an older version made.
                    {QStringLiteral("dialog-offline-legacy-notice"), [&] {
                         return ask(catalog, "legacyDownloadsNoticeRequested") && opened(QStringLiteral("offline-legacy-notice"));
                     }}});
        // Back online for whatever runs next in this process.
        service.resume();
        QPointer<QObject> home = catalog;
        if (home) ask(home, "returnOnlineFromView");
        EXPECT_TRUE(spinUntil([&] { return !home || !home->property("isOffline").toBool(); }, 30s))
            << theme.toStdString() << ": the home did not come back online";
    }

    // A playlist's titles as its sheet lists them.
    static QVariantList playlistTitles(QObject* catalog, const QString& id) {
        QVariantList rows;
        QMetaObject::invokeMethod(catalog, "playlistGroupsValue", Q_RETURN_ARG(QVariantList, rows), Q_ARG(QString, id));
        return rows;
    }

    // The downloads' popups, then the offline library's: a tour of their
    // own, as it takes the service away.
    void offlinePopupsTour(const QString& theme) {
        resize(kDesktop);
        dismissNotices(theme, true);
        downloadsPopupsTour(theme);
        offlineLibraryPopupsTour(theme);
        selectTab(0);
    }

    // A person's click on a shown item once it stays the same item over a
    // frame: the root screen the interface mode made anew remakes its
    // controls a while, and a click on the first one goes nowhere.
    bool tap(const QString& name) {
        return spinUntil([&] { return shownItem(name); }, 20s) &&
               test::clickFound(window, [&] { return shownNamed(name); });
    }

    // The phone's layout, as the interface mode in the settings gives it on
    // a desktop at the phone's size (and turned on its side where a sheet
    // opens only there), and its popups: a tour of its own beside the others.
    void phonePopupsTour(const QString& theme) {
        // The first root screen done before the mode makes another: one
        // replaced while it was still being made lingered beside the new one.
        resize(kDesktop);
        dismissNotices(theme, true);
        spinUntil([&] { return !incubating(); }, 30s);
        const ui::AppUiMode desktopMode = AppSettings::instance().uiMode();
        AppSettings::instance().setUiMode(ui::AppUiMode::Mobile);
        resize(kPhone);
        EXPECT_TRUE(spinUntil([&] {
            return shownItem(QStringLiteral("phoneNavBar")) && rootState() && rootState()->property("signedIn").toBool() &&
                   !incubating();
        }, 30s)) << theme.toStdString() << ": the root screen did not come up in the phone's layout";
        dismissNotices(theme, true);
        phoneHomePopupsTour(theme);
        phoneTitlePopupsTour(theme);
        phoneLandscapePopupsTour(theme);
        phoneWatchPopupsTour(theme);
        phoneMessagesPopupsTour(theme);
        phoneTournamentsPopupsTour(theme);
        AppSettings::instance().setUiMode(desktopMode);
        resize(kDesktop);
        EXPECT_TRUE(spinUntil([&] { return rootState() && rootState()->property("signedIn").toBool(); }, 30s));
        selectTab(0);
    }

    // The home's filter sheet (the desktop shows the rail instead).
    void phoneHomePopupsTour(const QString& theme) {
        popupsOf(theme, [&] { return selectTab(0) && spinUntil([&] { return shownItem(QStringLiteral("home-search-filter")); }, 20s); },
                 {{QStringLiteral("sheet-home-filter"), [&] {
                       return tap(QStringLiteral("home-search-filter")) && opened(QStringLiteral("animeFilterSheet"));
                   }}});
    }

    // The phone's title page: its characters' sheet and screenshots' viewer
    // from taps on the media cards, a genre row's whole sheet from its "+N"
    // chip.
    void phoneTitlePopupsTour(const QString& theme) {
        popupsOf(theme, [&] { return selectTab(0) && openTitle(1001, "infoTabIndex"); },
                 {{QStringLiteral("sheet-title-characters"),
                   [&] {
                       return scrolledTo(QStringLiteral("modern-mobile-anime-character-page-0")) &&
                              tap(QStringLiteral("modern-mobile-anime-character-page-0")) && anyOpened();
                   }},
                  {QStringLiteral("popup-title-screenshot-viewer"), [&] {
                       return scrolledTo(QStringLiteral("modern-mobile-anime-screenshot-0")) &&
                              tap(QStringLiteral("modern-mobile-anime-screenshot-0")) && anyOpened();
                   }}});
        // A title whose genres do not all fit the row.
        popupsOf(theme, [&] { return selectTab(0) && openTitle(1005, "infoTabIndex"); },
                 {{QStringLiteral("sheet-title-genres"), [&] {
                       return tap(QStringLiteral("mobile-anime-taxonomy-more-genres")) &&
                              opened(QStringLiteral("mobile-anime-taxonomy-sheet-popup-genres"));
                   }}});
    }

    // A shown item brought into the middle of the page that scrolls it, as a
    // person's swipe brings it: the page may be made anew meanwhile (the
    // title's tab is, once its record is read), so until it stays there.
    bool scrolledTo(const QString& name) {
        std::optional<QRectF> last;
        return spinUntil([&] {
            // Measured once the page's layout is done and holds over a frame.
            nextFrames(1);
            QQuickItem* item = shownNamed(name);
            if (!item || QQuickTest::qIsPolishScheduled(&window)) return false;
            const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            const bool held = last == place;
            last = place;
            if (place.top() >= 0 && place.bottom() <= window.height() * 0.75) return held;
            if (!held) return false;
            QQuickItem* page = item->parentItem();
            while (page && !(page->inherits("QQuickFlickable") && page->property("contentHeight").toDouble() > page->height()))
                page = page->parentItem();
            if (!page) return false;
            const double middle = item->mapToItem(page, QPointF(0, item->height() / 2)).y();
            const double top = page->property("originY").toDouble();
            const double end = top + page->property("contentHeight").toDouble() - page->height();
            page->setProperty("contentY",
                              std::clamp(page->property("contentY").toDouble() + middle - page->height() / 2, top, end));
            nextFrames(2);
            return false;
        }, 20s);
    }

    // The phone on its side: the title page's comments in a sheet from its
    // bar's button, the list's toolbar in the root's bar with its sorting
    // and its layouts.
    void phoneLandscapePopupsTour(const QString& theme) {
        resize(QSize(kPhone.height(), kPhone.width()));
        popupsOf(theme, [&] { return selectTab(0) && openTitle(1001, "infoTabIndex"); },
                 {{QStringLiteral("sheet-title-comments"), [&] {
                       return tap(QStringLiteral("anime-details-comments")) &&
                              opened(QStringLiteral("anime-details-comments-sheet"));
                   }}});
        popupsOf(theme, [&] { return selectTab(2) && spinUntil([&] { return shownItem(QStringLiteral("myListToolbar")); }, 20s); },
                 {{QStringLiteral("menu-my-list-toolbar-sort"),
                   [&] { return tap(QStringLiteral("myListToolbarSort")) && opened(QStringLiteral("myListToolbarSortMenu")); }},
                  {QStringLiteral("menu-my-list-toolbar-layout"), [&] {
                       return tap(QStringLiteral("myListToolbarLayout")) && opened(QStringLiteral("myListToolbarLayoutMenu"));
                   }}});
        resize(kPhone);
    }

    // The voice-over catalog's translations: a sheet below 720 px (a desktop
    // window is never that narrow) and in the phone's compact catalog.
    void phoneWatchPopupsTour(const QString& theme) {
        popupsOf(theme,
                 [&] {
                     return episodesWith(false) != nullptr &&
                            spinUntil([&] { return shownItem(QStringLiteral("kodikCatalogTranslationCard")); }, 30s);
                 },
                 {{QStringLiteral("sheet-voice-over-translations"), [&] {
                       return tap(QStringLiteral("kodikCatalogTranslationCard")) &&
                              opened(QStringLiteral("kodikCatalogTranslationSheet"));
                   }}});
    }

    // The hub's header menu (the desktop's rail holds its entries).
    void phoneMessagesPopupsTour(const QString& theme) {
        // The hub once its lists have come and its rows are made: rows and
        // the loading line coming meanwhile move what lies under a press.
        const auto hubSettled = [&] {
            QObject* hub = messagesHub();
            return hub && spinUntil([&] {
                       return !hub->property("dialogsLoading").toBool() && !hub->property("groupChatsLoading").toBool() &&
                              !hub->property("showsLoadingLine").toBool() && !incubating();
                   }, 20s);
        };
        popupsOf(theme, hubSettled,
                 {{QStringLiteral("menu-messages-hub-header"), [&] {
                       return tap(QStringLiteral("messagesHubMenu")) && opened(QStringLiteral("messagesHubHeaderMenu"));
                   }}});
    }

    // The tournaments' year filter, among the landing's filters of narrow layouts.
    void phoneTournamentsPopupsTour(const QString& theme) {
        popupsOf(theme, [&] { return selectTab(5) && spinUntil([&] { return shownItem(QStringLiteral("tournament-filter-year")); }, 20s); },
                 {{QStringLiteral("menu-tournament-years"),
                   [&] {
                       // Swiped to the row's end, where the year's chip is.
                       QQuickItem* row = shownNamed(QStringLiteral("tournament-landing-filters"));
                       if (!row) return false;
                       row->setProperty("contentX", std::max(0.0, row->property("contentWidth").toDouble() - row->width()));
                       return tap(QStringLiteral("tournament-filter-year")) && anyOpened();
                   }}});
    }

    // The TV shell's state once its shell shows (made anew by each change
    // of the interface mode).
    QObject* tvShell() {
        QObject* shell = nullptr;
        return spinUntil([&] {
                   shell = named(QStringLiteral("tvRootShellState"));
                   return shell && shownItem(QStringLiteral("tvRootShell"));
               }, 30s)
                   ? shell
                   : nullptr;
    }
    // A page of the TV side menu, as picking it there does.
    bool tvPage(int index, const char* shownName) {
        QObject* shell = tvShell();
        return shell && QMetaObject::invokeMethod(shell, "selectPage", Q_ARG(int, index), Q_ARG(bool, false)) &&
               spinUntil([&] { return shownItem(QLatin1String(shownName)); }, 20s);
    }

    static Task<UpdateCheckResult> answered(UpdateCheckResult result) { co_return result; }

    // Over the TV home: the sign-in sheet, the microphone's question before
    // the voice search listens, and the offer of a newer release as the
    // shell's check makes it.
    void tvHomePopupsTour(const QString& theme) {
        QPointer<QObject> home;
        popupGroup(theme,
                   [&] {
                       return tvPage(0, "tv_root_home_page") &&
                              spinUntil([&] { return (home = stateOfType("quorvinel::TvHomeScreenState")); }, 20s);
                   },
                   {{QStringLiteral("sheet-tv-sign-in"),
                     [&] {
                         QQuickItem* shell = shownNamed(QStringLiteral("tvRootShell"));
                         return shell && QMetaObject::invokeMethod(shell, "openSignInSheet") &&
                                opened(QStringLiteral("signInSheet"));
                     }},
                    // As on a TV whose microphone the app may not use yet
                    // (this desktop's recognizer never asks).
                    {QStringLiteral("dialog-tv-microphone-access"),
                     [&] {
                         home::SpeechRecognizer::setInstanceForTesting(std::make_shared<UnpermittedRecognizer>());
                         const bool shown = ask(home, "toggleVoiceFromView") &&
                                            popupShown(QStringLiteral("tvMicrophoneAccessDialog"));
                         home::SpeechRecognizer::setInstanceForTesting(nullptr);
                         return shown;
                     }},
                    {QStringLiteral("dialog-tv-update-available"), [&] {
                         // The release the check finds (the stand-in offers
                         // this tour none: its manifests need a key of the run).
                         UpdateCheckResult found;
                         found.installed = InstalledVersion{QStringLiteral("1.0.0"), QStringLiteral("1")};
                         ReleaseManifestEntry release;
                         release.versionName = QStringLiteral("1.2.0");
                         release.versionCode = 120;
                         release.notes = QStringLiteral("Новый плеер для телевизора и быстрый поиск по списку.");
                         release.changes = {QStringLiteral("Выбор качества прямо во время просмотра"),
                                            QStringLiteral("Исправлена прокрутка расписания пультом")};
                         found.release = release;
                         UpdatePromptFlow::setCheckerForTesting([found] { return answered(found); });
                         const auto check = tv::tvRootShellHooks().checkForUpdate;
                         QPointer<QQuickItem> shell = shownNamed(QStringLiteral("tvRootShell"));
                         // The shell's own check at its start may still run
                         // (a slow machine): a check asked meanwhile does
                         // nothing, so it is asked again once that one ends.
                         const bool asked = check && shell && spinUntil([&] {
                             if (!update || update->isReady()) update = check(shell, false, {});
                             return !update->isReady();
                         }, 30s);
                         const bool shown = asked && popupShown(QStringLiteral("tvUpdateAvailableDialog"));
                         UpdatePromptFlow::setCheckerForTesting({});
                         return shown;
                     }}});
    }

    // The list's search and sorting, as the remote's buttons open them.
    void tvMyListPopupsTour(const QString& theme) {
        const auto row = [&] { return shownOfType("MyListControlsRow_QML"); };
        popupGroup(theme,
                   [&] { return tvPage(3, "tv_root_my_list_page") && spinUntil([&] { return row() != nullptr; }, 20s); },
                   {{QStringLiteral("dialog-tv-my-list-search"),
                     [&] { return ask(row(), "openTvSearchDialog") && popupShown(QStringLiteral("myListTvSearchDialog")); }},
                    {QStringLiteral("dialog-tv-my-list-sort"),
                     [&] { return ask(row(), "openTvSortDialog") && popupShown(QStringLiteral("myListTvSortDialog")); }}});
    }

    // The TV settings' dialogs, each as its row asks for it.
    void tvSettingsPopupsTour(const QString& theme) {
        QPointer<QObject> settings;
        const auto row = [&](const char* action, const char* dialog) {
            return settings && QMetaObject::invokeMethod(settings, "activate", Q_ARG(QString, QLatin1String(action))) &&
                   popupShown(QLatin1String(dialog));
        };
        popupGroup(theme,
                   [&] {
                       QObject* shell = tvShell();
                       const int from = depth();
                       return shell && QMetaObject::invokeMethod(shell, "settingsItemPressed") && pushed(from) &&
                              spinUntil([&] { return (settings = stateOfType("quorvinel::TvSettingsScreenState")); }, 20s);
                   },
                   {{QStringLiteral("dialog-tv-settings-choice"), [&] { return row("pick:language", "tvSettingsChoiceDialog"); }},
                    {QStringLiteral("dialog-tv-support-report"), [&] { return row("report", "tvSupportReportDialog"); }},
                    {QStringLiteral("dialog-tv-donation"), [&] { return row("donate", "tvDonationDialog"); }}});
    }

    // The TV title page of the demo title, once its state has come.
    QObject* tvTitle() {
        const int from = depth();
        TitleRouteArgs args;
        args.anime = AnimeDetails::fromJson(Json{{"id", 1001}});
        titleClosed = pushAnimeTitleRoute(args);
        QObject* state = nullptr;
        return pushed(from) && spinUntil([&] { return (state = stateOfType("quorvinel::TvAnimeDetailsPageState")); }, 20s)
                   ? state
                   : nullptr;
    }

    // The TV title page's list statuses and a screenshot full screen; the
    // TV player's qualities.
    void tvTitlePopupsTour(const QString& theme) {
        QPointer<QObject> title;
        popupGroup(theme, [&] { return tvPage(0, "tv_root_home_page") && (title = tvTitle()); },
                   {{QStringLiteral("sheet-tv-list-status"),
                     [&] { return ask(title, "requestListStatusSheet") && popupShown(QStringLiteral("tvListStatusSheet")); }},
                    {QStringLiteral("popup-tv-screenshot"), [&] {
                         return clickNamed(QStringLiteral("tvDetailsScreenshot0")) &&
                                popupShown(QStringLiteral("tvScreenshotViewer"));
                     }}});
        QPointer<QObject> player;
        popupGroup(theme,
                   [&] {
                       if (!tvPage(0, "tv_root_home_page") || !(title = tvTitle())) return false;
                       const auto playing = [&] {
                           player = stateOfType("quorvinel::tv::TvBuiltInPlayerScreenState");
                           return player && player->property("playing").toBool() &&
                                  !player->property("qualityLabels").toStringList().isEmpty();
                       };
                       return QMetaObject::invokeMethod(title, "watch") && passAdBreak(playing) && spinUntil(playing, 30s);
                   },
                   {{QStringLiteral("dialog-tv-player-quality"),
                     [&] { return openDeclared(QStringLiteral("tvPlayerQualityDialog")); }}});
        // The voice-over player's qualities, from the title's voice-overs'
        // first episode. The dialog is a layer of the page, not a popup.
        QPointer<QObject> voiceOver;
        popupGroup(theme,
                   [&] {
                       if (!tvPage(0, "tv_root_home_page") || !(title = tvTitle())) return false;
                       QObject* catalog = nullptr;
                       if (!QMetaObject::invokeMethod(title, "voice") || !spinUntil([&] {
                               catalog = stateOfType("quorvinel::tv::TvKodikCatalogScreenState");
                               return catalog && !catalog->property("loading").toBool() &&
                                      !catalog->property("episodes").toList().isEmpty();
                           }, 30s))
                           return false;
                       const auto ready = [&] {
                           QQuickItem* page = shownNamed(QStringLiteral("kodikPlayerScreen"));
                           voiceOver = page ? page->property("screenState").value<QObject*>() : nullptr;
                           return voiceOver && voiceOver->property("pageReady").toBool();
                       };
                       return QMetaObject::invokeMethod(catalog, "openEpisodeAt", Q_ARG(int, 0), Q_ARG(bool, false)) &&
                              passAdBreak(ready) && spinUntil(ready, 30s);
                   },
                   {{QStringLiteral("dialog-tv-voice-over-quality"), [&] {
                         return ask(voiceOver, "pressQuality") &&
                                spinUntil([&] { return shownItem(QStringLiteral("kodikTvQualityCard")); }, 15s);
                     }}});
    }

    // The TV shell's popups, in the interface mode the settings give it;
    // then the mode the window had.
    void tvPopupsTour(const QString& theme) {
        resize(kDesktop);
        dismissNotices(theme, true);
        const ui::AppUiMode before = AppSettings::instance().uiMode();
        AppSettings::instance().setUiMode(ui::AppUiMode::Tv);
        tvHomePopupsTour(theme);
        tvMyListPopupsTour(theme);
        tvSettingsPopupsTour(theme);
        tvTitlePopupsTour(theme);
        AppSettings::instance().setUiMode(before);
        EXPECT_TRUE(spinUntil([&] { return rootState() && rootState()->property("signedIn").toBool(); }, 30s))
            << theme.toStdString() << ": the root screen did not come back after the TV shell";
    }

    // The theme's shots in a grid, four to a row, each named under it.
    QImage contactSheet(const QList<Shot>& list) const {
        constexpr int kColumns = 4, kCell = 400, kLabel = 28, kGap = 12;
        QList<int> rowHeights;
        for (int i = 0; i < list.size(); ++i) {
            if (i % kColumns == 0) rowHeights.append(0);
            const QImage& p = list[i].picture;
            const int h = p.isNull() ? 0 : std::min(kCell, kCell * p.height() / std::max(1, p.width()));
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

    void writeShots(const QString& part) {
        const QString folder = qEnvironmentVariable("QUORVINEL_SHOT_DIR");
        if (folder.isEmpty()) return;
        for (auto it = shots.cbegin(); it != shots.cend(); ++it) {
            const QString prefix = part.isEmpty() ? QStringLiteral("gallery-") : QStringLiteral("gallery-%1-").arg(part);
            const QDir dir(QDir(folder).filePath(prefix + it.key()));
            QDir().mkpath(dir.path());
            for (const Shot& shot : it.value()) shot.picture.save(dir.filePath(shot.name + QStringLiteral(".png")));
            contactSheet(it.value()).save(dir.filePath(QStringLiteral("gallery.png")));
            QFile list(dir.filePath(QStringLiteral("faint-over-pictures.txt")));
            if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate)) continue;
            for (const QString& line : reviewed) {
                if (line.startsWith(it.key() + QLatin1Char('/'))) list.write(line.toUtf8() + '\n');
            }
        }
    }

    // `part` names a tour run beside the screens' one (its shots go to a
    // folder of their own).
    void tourIn(bool dark, const std::function<void(const QString&)>& run = {}, const QString& part = {}) {
        const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        AppThemeController::instance().setAutoByTime(false);
        AppThemeController::instance().setDark(dark);
        if (run)
            run(theme);
        else
            tour(theme);
        writeShots(part);
        for (const QString& note : notes) std::fprintf(stderr, "%s\n", qPrintable(note));
        EXPECT_TRUE(faults.isEmpty()) << theme.toStdString() << ": " << faults.size() << " faults:\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }

    GalleryApp& app = galleryApp();
    standin::StandInService& service = app.service;
    standin::PlayerStandIn& player = app.player;
    QQuickView& window = app.window;
    std::optional<Task<void>> titleClosed;
    std::optional<Task<QVariant>> pageClosed;
    std::optional<Task<std::optional<bool>>> adClosed;
    std::optional<Task<void>> sheetClosed;
    std::optional<Task<void>> update;
    QMap<QString, QList<Shot>> shots;
    QSet<QString> pictured;
    QStringList faults;
    QStringList reviewed;
    QStringList notes;
    QStringList spinningOnPurpose;
    QElapsedTimer clock;
};

// A process a theme: the two tours run side by side where there are cores
// for them, and each is half as long as both in one.
TEST_F(GalleryTest, EveryScreenOpensInTheDarkThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(true);
}

TEST_F(GalleryTest, EveryScreenOpensInTheLightThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(false);
}

TEST_F(GalleryTest, TheSocialPopupsOpenInTheDarkThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(true, [this](const QString& theme) { socialPopupsTour(theme); }, QStringLiteral("social"));
}

TEST_F(GalleryTest, TheSocialPopupsOpenInTheLightThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(false, [this](const QString& theme) { socialPopupsTour(theme); }, QStringLiteral("social"));
}

TEST_F(GalleryTest, TheOfflinePopupsOpenInTheDarkThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(true, [this](const QString& theme) { offlinePopupsTour(theme); }, QStringLiteral("offline"));
}

TEST_F(GalleryTest, TheOfflinePopupsOpenInTheLightThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(false, [this](const QString& theme) { offlinePopupsTour(theme); }, QStringLiteral("offline"));
}

TEST_F(GalleryTest, ThePhonePopupsOpenInTheDarkThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(true, [this](const QString& theme) { phonePopupsTour(theme); }, QStringLiteral("phone"));
}

TEST_F(GalleryTest, ThePhonePopupsOpenInTheLightThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(false, [this](const QString& theme) { phonePopupsTour(theme); }, QStringLiteral("phone"));
}

TEST_F(GalleryTest, TheTvPopupsOpenInTheDarkThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(true, [this](const QString& theme) { tvPopupsTour(theme); }, QStringLiteral("tv"));
}

TEST_F(GalleryTest, TheTvPopupsOpenInTheLightThemeInTheAppsOwnLook) {
    ASSERT_NO_FATAL_FAILURE(start());
    tourIn(false, [this](const QString& theme) { tvPopupsTour(theme); }, QStringLiteral("tv"));
}

}  // namespace
}  // namespace quorvinel
