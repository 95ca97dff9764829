#pragma once

// Checks that a screen's state starts the way its view makes it: building it
// starts no timer, sends no request, reads no stored preference and listens
// to no process-wide notifier (values of AppSettings, the account, the
// speech recogniser and today's date are read from memory and allowed), its
// properties hold the starting values, and its view carries each control
// label as an objectName.
//
// One table per area: a list of rows, each a factory, the expected values
// and the labels, checked by ScreenStateProbe::checkAll.
//
//     ScreenStateProbe probe;
//     probe.checkAll({
//         {"TopListScreen", [](ScreenStateProbe&) { return new TopListScreenState; },
//          {{"loading", true}, {"page", 1}}},
//         {"TvCategoryListScreen", make<TvCategoryAnimeListScreenState>, {{"page", 1}},
//          {QUrl("qrc:/Quorvinel/Tv/TvCategoryListScreen.qml")}, {"tvCategoryBack"}},
//     });

#include "support/fake_clock.h"
#include "support/local_mirrors.h"
#include "support/qml_test_loader.h"
#include "support/test_http_server.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QQuickItem;

namespace quorvinel::test {

class ScreenStateProbe;

// The QML view that holds a row's labels, with the properties it is given.
struct StateView {
    StateView(QUrl url = {}, QVariantMap properties = {}) : url(std::move(url)), properties(std::move(properties)) {}
    QUrl url;
    QVariantMap properties;
};

// One line of a table: {name, make, values, view, labels, extra}, the
// trailing ones optional.
struct StateRow {
    using Factory = std::function<QObject*(ScreenStateProbe&)>;
    using Extra = std::function<void(QObject* state)>;
    StateRow() = default;
    StateRow(QString name, Factory make, QVariantMap values = {}, StateView view = {}, QStringList labels = {},
             Extra extra = {})
        : name(std::move(name)), make(std::move(make)), values(std::move(values)), view(std::move(view)),
          labels(std::move(labels)), extra(std::move(extra)) {}

    // The view and state, as a test failure names them.
    QString name;
    // Builds the state as its view's factory does (arguments set, nothing
    // started); the probe takes ownership. Null: the row has no C++ state
    // and only its view is checked.
    std::function<QObject*(ScreenStateProbe&)> make;
    // Property (or dotted path through sub-objects and maps) -> starting
    // value. Compared after conversion to the expected value's type; reals
    // within 1e-9.
    QVariantMap values;
    // Where the labels live; without a url, `labels` are looked up as
    // objectNames of the state's own object tree.
    StateView view;
    QStringList labels;
    // Further checks of the fresh state, for what a value cannot say.
    std::function<void(QObject* state)> extra;
};

// The factory of a state built with no arguments.
template <class State>
QObject* make(ScreenStateProbe&) {
    return new State;
}

class ScreenStateProbe {
public:
    // Installs the fake clock, listens on loopback and points the API and
    // player mirrors there, starts counting preference reads and watches the
    // core's process-wide notifiers (settings, theme, session, reachability,
    // lifecycle, motion, the wheel and sidebar buses, …). Set up the services
    // (settings loaded, session) before.
    ScreenStateProbe();
    ~ScreenStateProbe();
    ScreenStateProbe(const ScreenStateProbe&) = delete;
    ScreenStateProbe& operator=(const ScreenStateProbe&) = delete;

    FakeClock& clock() { return *clock_; }
    TestHttpServer& server() { return *server_; }

    // Watches another process-wide notifier (an area's own service) too; a
    // build that connects to one of its signals fails its row.
    void watch(QObject* notifier, const QString& name);

    // One row: builds the state, checks that nothing started and the values,
    // drops it unstarted and checks that nothing runs on, then loads the
    // view (without a QML warning) and checks the labels; a row without a
    // state checks its values on the view. Failures name the row.
    void check(const StateRow& row);
    void checkAll(const std::vector<StateRow>& rows);

    // What a build did; for tests that build a state by hand.
    struct Work {
        int timersStarted = 0;     // on the clock, and Qt timers of the state's tree
        QStringList preferenceReads;
        int requests = 0;          // reached the loopback server
        QStringList requestTargets;  // "METHOD target (user agent)", to tell whose they were
        // "Notifier::signal" for each connection to a watched notifier that
        // the build made and the drop ended (the state's own listeners).
        QStringList connections;
    };
    // How long a dropped state gets to reach the server. A request made in a
    // constructor is on the wire after a few turns of the loop; a busy
    // machine can only make a row's check miss one, never fail a sound row.
    static constexpr std::chrono::milliseconds kSettle{150};

    // Builds with `make`, checks with `inspect` while it lives, drops it and
    // reports the work seen from the build until `settle` after the drop (or
    // the first request, when one comes sooner).
    Work build(const std::function<QObject*(ScreenStateProbe&)>& make,
               const std::function<void(QObject*)>& inspect = {}, std::chrono::milliseconds settle = kSettle);

    // The value at a dotted path of `object`: properties of QObjects, keys
    // of maps, Q_GADGET properties; invalid when there is none.
    static QVariant valueAt(QObject* object, const QString& path);
    // Whether `actual` is `expected` (converted to the expected type).
    static bool sameValue(const QVariant& actual, const QVariant& expected);
    // Labels of `names` that neither `root`'s visual tree nor its object
    // tree holds as an objectName.
    static QStringList missingLabels(QObject* root, const QStringList& names);

private:
    struct Watched {
        QPointer<QObject> object;
        QString name;
    };
    // Receivers of every signal of the watched notifiers, in one order.
    QList<int> receiverCounts() const;
    QStringList signalNames() const;

    // First: the notifiers exist before the clock is faked.
    QList<Watched> watched_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<TestHttpServer> server_;
    std::unique_ptr<LocalMirrors> mirrors_;
    QStringList reads_;
};

}  // namespace quorvinel::test
