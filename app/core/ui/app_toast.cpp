#include "core/ui/app_toast.h"

#include "core/async/clock.h"
#include "core/texts/translate.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace quorvinel {
namespace {

const QUrl kCardUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AppToastCard.qml"));
constexpr double kCardZ = 1000002;

// Process-wide: at most one toast.
struct ToastState {
    quint64 id = 0;  // of the toast shown, 0 for none
    quint64 lastId = 0;
    QPointer<QQuickItem> card;
    std::unique_ptr<QTimer> hideTimer;
    std::optional<Completer<void>> completer;
    std::chrono::milliseconds duration{0};
};

ToastState& state() {
    static ToastState* const toast = new ToastState;
    return *toast;
}

// A C++-made item has no QML context; its nearest QML ancestor has one.
QQmlEngine* engineFor(const QQuickItem* item) {
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (QQmlEngine* engine = qmlEngine(i)) return engine;
    }
    return nullptr;
}

QQuickItem* createCard(QQmlEngine* engine, QQuickItem* overlay, const AppToastData& data) {
    QQmlComponent component(engine, kCardUrl);
    if (!component.isReady()) {
        qWarning().noquote() << "AppToastCard:" << component.errorString();
        return nullptr;
    }
    QObject* object = component.beginCreate(engine->rootContext());
    auto* card = qobject_cast<QQuickItem*>(object);
    if (!card) {
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(card, QQmlEngine::CppOwnership);
    // The window's view lies first in its content; the card frosts it.
    const QList<QQuickItem*> below = overlay->childItems();
    QQuickItem* behind = below.isEmpty() ? nullptr : below.first();
    component.setInitialProperties(card, {
        {QStringLiteral("behind"), QVariant::fromValue(behind)},
        {QStringLiteral("message"), data.message},
        {QStringLiteral("iconSource"), data.icon},
        {QStringLiteral("actionLabel"), data.action ? data.action->label : QString()},
        {QStringLiteral("closeLabel"), translateText(QStringLiteral("Закрыть"))},
        {QStringLiteral("hardEdgeClip"), data.hardEdgeClip},
    });
    // The parent first, so the card's anchors see it from the start.
    card->setParentItem(overlay);
    // Over the popups too: Qt Quick Controls keep them in a layer at z 1000001,
    // where a notice from inside a sheet lay under the sheet.
    card->setZ(kCardZ);
    component.completeCreate();
    return card;
}

class ToastRelay : public QObject {
    Q_OBJECT
public:
    ToastRelay(quint64 id, std::function<void()> action, QObject* parent)
        : QObject(parent), id_(id), action_(std::move(action)) {}

public slots:
    void close() {
        if (state().id == id_) hideAppToast();
    }
    // The action runs first; the toast then goes unless the action already
    // replaced it.
    void act() {
        if (state().id != id_) return;
        const std::function<void()> action = action_;
        if (action) {
            try {
                action();
            } catch (...) {
                Zone::current()->handleError(std::current_exception());
            }
        }
        if (state().id == id_) hideAppToast();
    }

private:
    quint64 id_;
    std::function<void()> action_;
};

}  // namespace

namespace {

// A toast's card goes at once, whether closed or replaced.
void removeCurrentToast() {
    ToastState& s = state();
    s.hideTimer.reset();
    if (QQuickItem* card = s.card) {
        card->setVisible(false);
        card->setParentItem(nullptr);
        // Later: this may run inside one of the card's own signals.
        card->deleteLater();
    }
    s.card.clear();
    s.id = 0;
    s.duration = std::chrono::milliseconds(0);
    if (auto completer = std::exchange(s.completer, std::nullopt)) completer->complete();
}

}  // namespace

void hideAppToast() { removeCurrentToast(); }

AppToastHandle showAppToast(QQuickItem* context, AppToastData data) {
    removeCurrentToast();
    QQuickWindow* window = context ? context->window() : nullptr;
    QQmlEngine* engine = engineFor(context);
    if (!window || !engine) return AppToastHandle(0, Task<void>::ready());

    QQuickItem* card = createCard(engine, window->contentItem(), data);
    if (!card) return AppToastHandle(0, Task<void>::ready());

    ToastState& s = state();
    s.id = ++s.lastId;
    s.card = card;
    s.duration = data.duration;
    s.completer.emplace();
    const Task<void> closed = s.completer->task();

    const quint64 id = s.id;
    // The card's QML signals reach C++ through a relay that dies with it.
    auto* relay = new ToastRelay(id, data.action ? data.action->onPressed : std::function<void()>(), card);
    QObject::connect(card, SIGNAL(closeRequested()), relay, SLOT(close()));
    QObject::connect(card, SIGNAL(actionTriggered()), relay, SLOT(act()));

    s.hideTimer = std::make_unique<QTimer>();
    s.hideTimer->setSingleShot(true);
    QObject::connect(s.hideTimer.get(), &QTimer::timeout, [id] {
        if (state().id == id) hideAppToast();
    });
    s.hideTimer->start(data.duration);
    return AppToastHandle(id, closed);
}

void AppToastHandle::close() const {
    if (id_ != 0 && state().id == id_) hideAppToast();
}

Task<void> AppToastHandle::closed() const { return closed_.isValid() ? closed_ : Task<void>::ready(); }

void showTextToast(const QPointer<QQuickItem>& owner, const QString& text) {
    if (!owner || !owner->window()) return;
    AppToastData data;
    data.message = translateText(text);
    data.duration = std::chrono::seconds(4);
    data.hardEdgeClip = true;
    showAppToast(owner, std::move(data));
}

QQuickItem* currentAppToastCard() { return state().card; }

std::optional<std::chrono::milliseconds> currentAppToastDuration() {
    if (state().id == 0) return std::nullopt;
    return state().duration;
}

void AppToast::showText(QQuickItem* owner, const QString& text) { showTextToast(owner, text); }

void AppToast::hide() { hideAppToast(); }

}  // namespace quorvinel

#include "app_toast.moc"

#include "moc_app_toast.cpp"
