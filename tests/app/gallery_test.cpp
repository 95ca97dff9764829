// The gallery: the whole client against the stand-in, signed in as the demo
// user, every screen opened the way the app opens it, in the dark and the
// light theme and at the phone's size. Each screen is pictured (into
// $QUORVINEL_SHOT_DIR/gallery-<theme>/, with a contact sheet gallery.png per
// theme) and looked at: no control in the toolkit's own style, no text that
// vanishes into its ground (text over pictures is listed for a reviewer in
// the theme's faint-over-pictures.txt). A screen that does not open fails by
// its name. The popups of the messages, the profiles, the rooms, the
// tournaments and the wheel make tours of their own (a process each), run
// beside the screens'.

#include "app_entry.h"
#include "core/ads/remote_ad_rotation.h"
#include "core/ads/remote_ad_service.h"
#include "core/json.h"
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
#include "core/messages/chat_records.h"
#include "core/users/user_profile.h"
#include "messages/hub/messages_hub_hooks.h"
#include "messages/shared/chat_links.h"
#include "messages/shared/conversation_switch.h"
#include "player/engine/episode_video_controller.h"
#include "player_stand_in.h"
#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/title/title_opener.h"
#include "social/post/quiz_leaderboard_sheet.h"
#include "stand_in_service.h"
#include "support/fresh_services.h"
#include "support/look_check.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/running_animations.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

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

    QQuickItem* loadingItem(QQuickItem* item) const {
        if (!item || !item->isVisible()) return nullptr;
        // A picture's own small ring goes by: the picture's status below
        // tells whether it still loads.
        if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool() && item->opacity() > 0 &&
            item->parentItem() && item->parentItem()->objectName() != QLatin1String("appImageLoading"))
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
    // close it by.
    struct PopupVisit {
        QString name;
        std::function<bool()> open;
        QString pageSheet = {};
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
                open = false;
                continue;
            }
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
                   }}});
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
                  {QStringLiteral("sheet-voice-over-launch-settings"), [&] {
                       return clickNamed(QStringLiteral("kodikCatalogLaunchSettings")) &&
                              opened(QStringLiteral("kodikLaunchSettingsSheet"));
                   }}});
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
                  {QStringLiteral("sheet-donation"), [&] {
                       return section("support") && clickNamed(QStringLiteral("donate")) &&
                              opened(QStringLiteral("donation-sheet"));
                   }}});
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
        // Both players, each from the episodes tab as its player choice
        // picks it; the built-in one last, as the choice is remembered.
        visit(theme, QStringLiteral("player-voice-over"), [&] { return playVoiceOver(); });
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
        watchPopupsTour(theme);
        settingsPopupsTour(theme);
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

    // A popup once open and past its opening slide, by its name or, for one
    // a view makes without a name, by its type.
    bool popupShown(const QString& nameOrType) {
        const QString type = nameOrType + QStringLiteral("_QML");
        const auto open = [&] {
            const QList<QObject*> popups = openPopups();
            return std::any_of(popups.begin(), popups.end(), [&](QObject* p) {
                return p->objectName() == nameOrType || QLatin1String(p->metaObject()->className()).startsWith(type);
            });
        };
        if (!spinUntil(open, 15s)) return false;
        QElapsedTimer slide;
        slide.start();
        spinUntil([&] { return slide.elapsed() > 450; }, 2s);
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
                    {QStringLiteral("popup-rooms-settings"), [&] {
                         return ask(shownNamed(QStringLiteral("watch-rooms-scope-bar")), "settingsRequested") &&
                                popupShown(QStringLiteral("watch-rooms-settings-popup"));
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
                                                  {"menu-room-quality", "watch-room-quality-menu"},
                                                  {"menu-room-speed", "watch-room-speed-menu"},
                                                  {"popup-room-episodes", "watch-room-episode-list"},
                                                  {"menu-room-voice", "watch-room-voice-menu"}};
        for (const auto& popup : declared)
            roomShots.append({QLatin1String(popup[0]), [this, popup] { return openDeclared(QLatin1String(popup[1])); }});
        popupGroup(theme, room, roomShots);
    }

    // The tournaments tab: a tournament's round picker, and the creation
    // sheet's character picker over it.
    void tournamentsPopupsTour(const QString& theme) {
        QPointer<QObject> state;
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
                    {QStringLiteral("sheet-tournament-character-picker"), [&] {
                         QObject* create = nullptr;
                         QObject* form = nullptr;
                         return ask(state, "_openCreateSheet") && opened(QStringLiteral("tournament-create-sheet")) &&
                                (create = named(QStringLiteral("tournament-create-sheet"))) &&
                                (form = create->property("form").value<QObject*>()) &&
                                QMetaObject::invokeMethod(form, "setParticipantType", Q_ARG(QString, QStringLiteral("person"))) &&
                                ask(form, "pickFromView") && popupShown(QStringLiteral("tournament-character-picker"));
                     }}});
        if (state) QMetaObject::invokeMethod(state, "_clearSelection");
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
        if (rootState()->property("wheelInline").toBool()) QMetaObject::invokeMethod(rootState(), "closeInlineWheel");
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
        wheelPopupsTour(theme);
        selectTab(0);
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
    QMap<QString, QList<Shot>> shots;
    QSet<QString> pictured;
    QStringList faults;
    QStringList reviewed;
    QStringList notes;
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

}  // namespace
}  // namespace quorvinel
