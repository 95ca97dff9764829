#include "support/screen_state_probe.h"

#include "core/boot/app_lifecycle.h"
#include "core/composer/format_menu_state.h"
#include "core/downloads/episode_download_queue.h"
#include "core/lists/anime_list_status.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "core/motion_policy.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/daily_wheel_state_bus.h"
#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_layout_scope.h"
#include "core/ui/desktop_navigation_controller.h"
#include "core/ui/view_insets.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickItem>
#include <QTimer>

#include <cmath>

namespace quorvinel::test {
namespace {

int runningQtTimers(QObject* root) {
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!root || !dispatcher) return 0;
    int count = int(dispatcher->registeredTimers(root).size());
    for (QObject* child : root->findChildren<QObject*>()) count += int(dispatcher->registeredTimers(child).size());
    return count;
}

QString describe(const QVariant& value) {
    if (!value.isValid()) return QStringLiteral("<none>");
    if (value.canConvert<QString>() && value.metaType().id() != QMetaType::QVariantList &&
        value.metaType().id() != QMetaType::QStringList)
        return QStringLiteral("%1 (%2)").arg(value.toString(), QString::fromLatin1(value.typeName()));
    if (value.canConvert<QStringList>()) return u'[' + value.toStringList().join(u", ") + u']';
    return QString::fromLatin1(value.typeName());
}

// QObject::receivers is protected; naming it through a class that makes it
// public gives a pointer to QObject's own member, callable on any object.
struct ReceiverCount : QObject {
    using QObject::receivers;
};
constexpr auto receiversOf = &ReceiverCount::receivers;

QVariant gadgetValue(const QVariant& gadget, const QString& name) {
    const QMetaObject* meta = gadget.metaType().metaObject();
    if (!meta) return {};
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    if (index < 0) return {};
    return meta->property(index).readOnGadget(gadget.constData());
}

}  // namespace

ScreenStateProbe::ScreenStateProbe()
    : watched_{
          {&AppSettings::instance(), QStringLiteral("AppSettings")},
          {&AppThemeController::instance(), QStringLiteral("AppThemeController")},
          {&UserSession::instance(), QStringLiteral("UserSession")},
          {&AppReachability::instance(), QStringLiteral("AppReachability")},
          {&AppLifecycle::instance(), QStringLiteral("AppLifecycle")},
          {&MotionPolicy::instance(), QStringLiteral("MotionPolicy")},
          {&DailyWheelStateBus::instance(), QStringLiteral("DailyWheelStateBus")},
          {&DesktopSidebarRefreshBus::instance(), QStringLiteral("DesktopSidebarRefreshBus")},
          {&MyListRevision::instance(), QStringLiteral("MyListRevision")},
          {&PmThreadEvents::instance(), QStringLiteral("PmThreadEvents")},
          {&PmMuteSettings::instance(), QStringLiteral("PmMuteSettings")},
          {&ConversationsStore::instance(), QStringLiteral("ConversationsStore")},
          {&EpisodeDownloadQueue::instance(), QStringLiteral("EpisodeDownloadQueue")},
          {&MediaFullscreenRegistry::instance(), QStringLiteral("MediaFullscreenRegistry")},
          {&FormatMenuState::instance(), QStringLiteral("FormatMenuState")},
          {&DesktopNavigationController::instance(), QStringLiteral("DesktopNavigationController")},
          {&AppLayoutScopeSignals::instance(), QStringLiteral("AppLayoutScopeSignals")},
          {&ViewInsets::instance(), QStringLiteral("ViewInsets")},
      },
      clock_(std::make_unique<FakeClock>()), server_(std::make_unique<TestHttpServer>()) {
    // On this process's own loopback address: a player probe of another
    // test process, aimed at a port it closed and the kernel handed out again
    // here, was counted as a request of the state being made.
    EXPECT_TRUE(server_->listenOnOwnAddress());
    mirrors_ = std::make_unique<LocalMirrors>(server_->baseUrl());
    PreferencesStore::setReadObserverForTesting([this](const QString& key) { reads_.append(key); });
}

ScreenStateProbe::~ScreenStateProbe() {
    PreferencesStore::setReadObserverForTesting({});
    mirrors_.reset();
    server_.reset();
    clock_.reset();
}

void ScreenStateProbe::watch(QObject* notifier, const QString& name) { watched_.append({notifier, name}); }

QList<int> ScreenStateProbe::receiverCounts() const {
    QList<int> counts;
    for (const Watched& watched : watched_) {
        const QMetaObject* meta = watched.object ? watched.object->metaObject() : nullptr;
        const int methods = meta ? meta->methodCount() : 0;
        for (int i = 0; i < methods; ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal) continue;
            const QByteArray signal = QByteArray::number(QSIGNAL_CODE) + method.methodSignature();
            counts << (watched.object.data()->*receiversOf)(signal.constData());
        }
    }
    return counts;
}

QStringList ScreenStateProbe::signalNames() const {
    QStringList names;
    for (const Watched& watched : watched_) {
        const QMetaObject* meta = watched.object ? watched.object->metaObject() : nullptr;
        const int methods = meta ? meta->methodCount() : 0;
        for (int i = 0; i < methods; ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                names << watched.name + QStringLiteral("::") + QString::fromLatin1(method.name());
        }
    }
    return names;
}

ScreenStateProbe::Work ScreenStateProbe::build(const std::function<QObject*(ScreenStateProbe&)>& make,
                                               const std::function<void(QObject*)>& inspect,
                                               std::chrono::milliseconds settle) {
    Work work;
    const int timersBefore = clock_->pendingTimers();
    const int requestsBefore = int(server_->requests().size());
    reads_.clear();
    // Views of earlier rows go now, not while this build is counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::unique_ptr<QObject> state(make(*this));
    work.preferenceReads = reads_;
    // Counted after the build (a service it made first may listen for good)
    // and after the drop: what the drop ended was the state's.
    const QList<int> listenersBuilt = receiverCounts();
    work.timersStarted = clock_->pendingTimers() - timersBefore + runningQtTimers(state.get());
    if (state && inspect) inspect(state.get());

    // Dropped without its start: nothing it began may run on.
    state.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<int> listenersDropped = receiverCounts();
    spinUntil([&] { return int(server_->requests().size()) > requestsBefore; }, settle);
    work.timersStarted = std::max(work.timersStarted, clock_->pendingTimers() - timersBefore);
    work.requests = int(server_->requests().size()) - requestsBefore;
    for (qsizetype i = requestsBefore; i < server_->requests().size(); ++i) {
        const TestHttpRequest& r = server_->requests()[i];
        work.requestTargets << QStringLiteral("%1 %2 (%3)").arg(QString::fromLatin1(r.method), QString::fromUtf8(r.target),
                                                               QString::fromUtf8(r.headers.value("user-agent")));
    }
    const QStringList names = signalNames();
    for (qsizetype i = 0; i < names.size() && i < listenersBuilt.size() && i < listenersDropped.size(); ++i)
        for (int n = listenersDropped[i]; n < listenersBuilt[i]; ++n) work.connections << names[i];
    return work;
}

void ScreenStateProbe::check(const StateRow& row) {
    SCOPED_TRACE(row.name.toStdString());
    if (row.make) {
        const Work work = build(row.make, [&](QObject* state) {
            for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
                const QVariant actual = valueAt(state, it.key());
                EXPECT_TRUE(sameValue(actual, it.value()))
                    << it.key().toStdString() << ": " << describe(actual).toStdString() << ", expected "
                    << describe(it.value()).toStdString();
            }
            if (row.extra) row.extra(state);
            if (!row.view.url.isValid()) {
                const QStringList missing = missingLabels(state, row.labels);
                EXPECT_TRUE(missing.isEmpty()) << "labels missing: " << missing.join(u", ").toStdString();
            }
        });
        EXPECT_EQ(work.timersStarted, 0) << "the factory started timers";
        EXPECT_TRUE(work.preferenceReads.isEmpty())
            << "the factory read preferences: " << work.preferenceReads.join(u", ").toStdString();
        EXPECT_EQ(work.requests, 0) << "the factory sent requests: "
                                    << work.requestTargets.mid(0, 8).join(u", ").toStdString();
        EXPECT_TRUE(work.connections.isEmpty())
            << "the factory listens to process-wide notifiers: " << work.connections.join(u", ").toStdString();
    }
    if (row.view.url.isValid()) {
        QmlTestLoader loader;
        QObject* view = loader.load(row.view.url, row.view.properties);
        ASSERT_NE(view, nullptr) << loader.warnings().join(u'\n').toStdString();
        if (!row.make) {
            for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
                const QVariant actual = valueAt(view, it.key());
                EXPECT_TRUE(sameValue(actual, it.value()))
                    << it.key().toStdString() << ": " << describe(actual).toStdString() << ", expected "
                    << describe(it.value()).toStdString();
            }
            if (row.extra) row.extra(view);
        }
        const QStringList missing = missingLabels(view, row.labels);
        EXPECT_TRUE(missing.isEmpty()) << "labels missing: " << missing.join(u", ").toStdString();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
    }
}

void ScreenStateProbe::checkAll(const std::vector<StateRow>& rows) {
    for (const StateRow& row : rows) check(row);
}

QVariant ScreenStateProbe::valueAt(QObject* object, const QString& path) {
    QVariant current = QVariant::fromValue(object);
    for (const QString& part : path.split(u'.')) {
        if (!current.isValid()) return {};
        if (QObject* node = current.value<QObject*>(); node && current.metaType().flags() & QMetaType::PointerToQObject) {
            if (node->metaObject()->indexOfProperty(part.toLatin1().constData()) < 0 &&
                !node->dynamicPropertyNames().contains(part.toLatin1()))
                return {};
            current = node->property(part.toLatin1().constData());
        } else if (current.metaType().id() == QMetaType::QVariantMap) {
            const QVariantMap map = current.toMap();
            if (!map.contains(part)) return {};
            current = map.value(part);
        } else if (current.metaType().flags() & QMetaType::IsGadget) {
            current = gadgetValue(current, part);
        } else {
            return {};
        }
    }
    return current;
}

bool ScreenStateProbe::sameValue(const QVariant& actual, const QVariant& expected) {
    if (!actual.isValid()) return !expected.isValid();
    if (!expected.isValid()) return false;
    const int type = expected.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        bool ok = false;
        const double value = actual.toDouble(&ok);
        return ok && std::abs(value - expected.toDouble()) < 1e-9;
    }
    if (type == QMetaType::QStringList) return actual.toStringList() == expected.toStringList();
    if (type == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        if (a.size() != e.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], e[i])) return false;
        return true;
    }
    if (type == QMetaType::Bool && actual.metaType().id() != QMetaType::Bool) return false;
    QVariant converted = actual;
    if (converted.metaType() != expected.metaType() && !converted.convert(expected.metaType())) return false;
    return converted == expected;
}

QStringList ScreenStateProbe::missingLabels(QObject* root, const QStringList& names) {
    QStringList missing;
    auto* rootItem = qobject_cast<QQuickItem*>(root);
    for (const QString& name : names) {
        if (root && root->objectName() == name) continue;
        if (rootItem && findItem(rootItem, name)) continue;
        if (root && root->findChild<QObject*>(name)) continue;
        missing << name;
    }
    return missing;
}

}  // namespace quorvinel::test
