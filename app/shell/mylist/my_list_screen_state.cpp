#include "my_list_screen_state.h"

#include "core/boot/app_lifecycle.h"
#include "core/ui/view_insets.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"

namespace quorvinel {
namespace {

const QString kControlsExpandedKey = QStringLiteral("my_list_desktop_controls_expanded_v1");

const char* statusIcon(int code) {
    switch (code) {
    case 6: return "play_circle_outline";
    case 4: return "bookmark_add";
    case 1: return "task_alt";
    case 3: return "pause_circle_outline";
    case 2: return "remove_circle_outline";
    case 5: return "replay_circle_filled";
    default: return "list";
    }
}

}  // namespace

MyListScreenState::MyListScreenState(QObject* parent) : QObject(parent) {}

MyListScreenState::~MyListScreenState() { dispose(); }

void MyListScreenState::start() {
    if (started_ || disposed_) return;
    started_ = true;
    listeners_ << connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state != AppLifecycleState::Resumed) return;
        if (MyListStatusTabState* tab = tabs_.at(std::size_t(selectedIndex_))) tab->refreshVisible();
    });
    listeners_ << connect(&UserSession::instance(), &UserSession::revisionChanged, this, &MyListScreenState::changed);
    listeners_ << connect(&ViewInsets::instance(), &ViewInsets::changed, this, &MyListScreenState::onMetricsChanged);
    (void)loadControlsExpanded();
    emit chipRevealRequested(selectedIndex_, false);
}

void MyListScreenState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    for (const QMetaObject::Connection& listener : std::as_const(listeners_)) disconnect(listener);
    listeners_.clear();
}

void MyListScreenState::setTickersEnabled(bool enabled) {
    if (enabled == tickersEnabled_) return;
    tickersEnabled_ = enabled;
    emit changed();
}

void MyListScreenState::setRouteCurrent(bool current) {
    if (current == routeCurrent_) return;
    routeCurrent_ = current;
    emit changed();
}

void MyListScreenState::onMetricsChanged() {
    if (!shown() || !tickersEnabled_ || !routeCurrent_) return;
    const bool visible = firstViewKeyboardInset() > 0;
    if (visible == keyboardVisible_) return;
    keyboardVisible_ = visible;
    emit changed();
}

bool MyListScreenState::signedIn() const { return UserSession::instance().isSignedIn(); }

void MyListScreenState::registerTab(int index, MyListStatusTabState* tab) {
    if (index >= 0 && index < int(tabs_.size())) tabs_[std::size_t(index)] = tab;
}

void MyListScreenState::selectStatus(int index) {
    if (index < 0 || index >= int(myListStatusTabs().size())) return;
    selectedIndex_ = index;
    emit changed();
    emit chipRevealRequested(index, true);
    emit pageRequested(index);
}

void MyListScreenState::_onPageChanged(int index) {
    if (index == selectedIndex_ || index < 0 || index >= int(myListStatusTabs().size())) return;
    selectedIndex_ = index;
    emit changed();
    emit chipRevealRequested(index, true);
}

void MyListScreenState::onStatusChanged(qint64 titleId, int fromStatus, int toStatus) {
    if (!shown()) return;
    lastChange_ = counter_.next(titleId, fromStatus, toStatus);
    emit changed();
}

void MyListScreenState::setControlsExpanded(bool open) {
    if (shown() && open != controlsExpanded_) {
        controlsExpanded_ = open;
        emit changed();
    }
    [](bool open) -> Task<void> {
        try {
            const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
            co_await store->setBool(kControlsExpandedKey, open);
        } catch (const std::exception& failure) {
            qWarning("My list: the rail's state was not stored: %s", failure.what());
        }
    }(open);
}

Task<void> MyListScreenState::loadControlsExpanded() {
    QPointer<MyListScreenState> self(this);
    bool stored = true;
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        stored = store->getBool(kControlsExpandedKey).value_or(true);
    } catch (const std::exception&) {
        stored = true;
    }
    if (!self || !shown() || stored == controlsExpanded_) co_return;
    controlsExpanded_ = stored;
    emit changed();
}

bool MyListScreenState::usesSidePanel(bool controlled, bool desktop, double width, double height) {
    return controlled && desktop && width >= 1040 && height >= 620;
}

bool MyListScreenState::controlsAbove(bool sidePanel, bool controlled, bool landscape, bool notPhone) {
    return !sidePanel && !controlled && (landscape || notPhone);
}

bool MyListScreenState::compactControls(double width, double height) { return width > height || width < 420; }

QVariantList MyListScreenState::tabs() const {
    QVariantList list;
    for (const MyListStatusTab& tab : myListStatusTabs()) {
        list << QVariantMap{{QStringLiteral("code"), tab.code},
                            {QStringLiteral("label"), tab.label},
                            {QStringLiteral("icon"), QString::fromLatin1(statusIcon(tab.code))}};
    }
    return list;
}

}  // namespace quorvinel

#include "moc_my_list_screen_state.cpp"
