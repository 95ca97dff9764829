#include "shell/notices/qml_notice_presenter.h"

#include "core/errors.h"
#include "core/net/site_url_normalisation.h"
#include "core/ui/app_toast.h"
#include "core/ui/hidden_incubator.h"
#include "core/ui/scene_float.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTimer>

namespace quorvinel {

void NoticeFocusReturn::opening(QQuickItem& view, QQuickItem* focused) {
    if (open++ == 0) before = focused;
    view.forceActiveFocus();
}

void NoticeFocusReturn::closing(bool restore) {
    if (open > 0 && --open > 0) return;
    if (!restore) {
        before = nullptr;
        return;
    }
    // Back to the item that had the keys, when it can still take them; else
    // to the host, never to a view that is going away.
    QQuickItem* target = before;
    if (!target || !target->window() || !target->isVisible() || !target->isEnabled()) target = host;
    before = nullptr;
    if (target) target->forceActiveFocus(Qt::PopupFocusReason);
}

NoticeDialogRelay::NoticeDialogRelay(QObject* view, std::shared_ptr<NoticeFocusReturn> focus)
    : QObject(view), focus_(std::move(focus)) {
    SceneFloatLayer::instance().changeCoverCount(1);
}

void NoticeDialogRelay::uncover() {
    if (!covering_) return;
    covering_ = false;
    SceneFloatLayer::instance().changeCoverCount(-1);
}

// The view went away without an answer.
NoticeDialogRelay::~NoticeDialogRelay() {
    uncover();
    finished.complete(false);
    answered.complete(QString());
    // Gone with its host (or unanswered): nothing to hand the keys to here.
    if (!dismissed_ && focus_) focus_->closing(false);
}

// Off the screen at once; deleted once the click that closed it is done.
void NoticeDialogRelay::dismiss() {
    QObject* view = parent();
    if (auto* item = qobject_cast<QQuickItem*>(view)) {
        item->setVisible(false);
        item->setParentItem(nullptr);
    }
    uncover();
    if (!dismissed_) {
        dismissed_ = true;
        if (focus_) focus_->closing();
    }
    if (view) view->deleteLater();
}

void NoticeDialogRelay::onFinished(bool confirmed) {
    finished.complete(confirmed);
    dismiss();
}

void NoticeDialogRelay::onAnswered(const QString& action) {
    answered.complete(action);
    dismiss();
}

QmlNoticePresenter::QmlNoticePresenter(QQuickItem* host)
    : host_(host), focus_(std::make_shared<NoticeFocusReturn>()) {
    focus_->host = host;
}

Task<QQuickItem*> QmlNoticePresenter::makeView(QPointer<QQuickItem> host, std::shared_ptr<NoticeFocusReturn> focus,
                                               std::shared_ptr<Task<void>> lastMade, QString url,
                                               QVariantMap properties) {
    if (!host) throw StateException(QStringLiteral("The notice host is gone"));
    QQmlEngine* engine = qmlEngine(host);
    if (!engine) throw StateException(QStringLiteral("The notice host has no QML engine"));
    // Read before the view exists: a view may take the focus as it is made.
    const QPointer<QQuickItem> focused = host->window() ? host->window()->activeFocusItem() : nullptr;
    const Task<void> before = *lastMade;
    Completer<void> made;
    *lastMade = made.task();
    // Whatever becomes of this view, the next one may be made.
    const auto madeOnExit = qScopeGuard([made] { made.complete(); });
    co_await before;
    if (!host) co_return nullptr;

    QPointer<QQmlComponent> component = co_await compileComponent(*engine, QUrl(url), host.data());
    if (!component || !host) co_return nullptr;
    if (!component->isReady()) {
        const QString errors = component->errorString();
        component->deleteLater();
        throw StateException(QStringLiteral("Cannot make ") + url + QStringLiteral(": ") + errors);
    }
    // Made in the host's tree at the dialogs' level, so its anchors and texts
    // settle while it is made; hidden until whole.
    const auto incubator = std::make_shared<HiddenItemIncubator>(
        host, [](QQuickItem& item, QQuickItem&) { item.setZ(1000); });
    // Kept until the event loop turns: the engine resumes this from inside
    // the incubator's own calls.
    const auto keepUntilIdle = qScopeGuard([incubator] { QTimer::singleShot(0, [incubator] {}); });
    incubator->setInitialProperties(properties);
    // A host that goes takes the half-made view with it and ends the making.
    const QMetaObject::Connection hostGone =
        QObject::connect(host, &QObject::destroyed, [weak = std::weak_ptr(incubator)] {
            if (const auto made = weak.lock()) made->clear();
        });
    component->create(*incubator, qmlContext(host));
    co_await incubator->finished();
    QObject::disconnect(hostGone);
    if (component) component->deleteLater();
    QPointer<QQuickItem> item = qobject_cast<QQuickItem*>(incubator->object());
    if (!host) {
        delete item.data();
        co_return nullptr;
    }
    if (!incubator->isReady() || !item) {
        QStringList errors;
        for (const QQmlError& error : incubator->errors()) errors << error.toString();
        delete incubator->object();
        throw StateException(QStringLiteral("Cannot make ") + url + QStringLiteral(": ") + errors.join(u'\n'));
    }
    item->setVisible(true);
    // The keys may have moved while the view was made (a sheet opened
    // meanwhile): they go back to where they are now, unless the view took
    // them as it was made.
    QQuickItem* now = host->window() ? host->window()->activeFocusItem() : nullptr;
    const bool tookThem = now && (now == item || item->isAncestorOf(now));
    focus->opening(*item, now && !tookThem ? QPointer<QQuickItem>(now) : focused);
    co_return item.data();
}

Task<bool> QmlNoticePresenter::showNoticeDialog(NoticeDialogContent content) {
    const std::shared_ptr<NoticeFocusReturn> focus = focus_;
    QVariantMap properties{
        {QStringLiteral("kicker"), content.kicker},
        {QStringLiteral("title"), content.title},
        {QStringLiteral("body"), content.body},
        {QStringLiteral("highlight"), content.highlight},
        {QStringLiteral("bullets"), content.bullets},
        {QStringLiteral("buttonLabel"), content.buttonLabel},
        {QStringLiteral("footer"), content.footer},
        {QStringLiteral("icon"), content.icon},
        {QStringLiteral("pictureAsset"), content.pictureAsset},
        {QStringLiteral("gradientStart"), content.gradientStart},
        {QStringLiteral("gradientEnd"), content.gradientEnd},
        {QStringLiteral("accent"), content.accent},
    };
    QQuickItem* view = co_await makeView(host_, focus, lastMade_, kNoticeDialogUrl, std::move(properties));
    // Gone with its host before it showed: no answer.
    if (!view) co_return false;
    auto* relay = new NoticeDialogRelay(view, focus);
    QObject::connect(view, SIGNAL(finished(bool)), relay, SLOT(onFinished(bool)));
    QObject::connect(view, SIGNAL(dismissed()), relay, SLOT(onDismissed()));

    const Task<bool> closed = relay->finished.task();
    co_return co_await closed;
}

Task<std::optional<FriendRequestNoticeAction>> QmlNoticePresenter::showFriendRequestNoticeDialog(QString avatar,
                                                                                                 QString body,
                                                                                                 QString name,
                                                                                                 QString title) {
    // The avatar comes from the server: only a web address may reach the image.
    const QUrl avatarUrl(normalizeMediaUrl(avatar));
    const bool web = avatarUrl.isValid() && (avatarUrl.scheme() == u"https" || avatarUrl.scheme() == u"http");
    const std::shared_ptr<NoticeFocusReturn> focus = focus_;
    QVariantMap properties{{QStringLiteral("avatar"), web ? avatarUrl.toString() : QString()},
                           {QStringLiteral("body"), body},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("title"), title}};
    QQuickItem* view = co_await makeView(host_, focus, lastMade_, kFriendPromptUrl, std::move(properties));
    if (!view) co_return std::nullopt;
    auto* relay = new NoticeDialogRelay(view, focus);
    QObject::connect(view, SIGNAL(answered(QString)), relay, SLOT(onAnswered(QString)));

    const Task<QString> answer = relay->answered.task();
    const QString action = co_await answer;
    if (action == u"accept") co_return FriendRequestNoticeAction::Accept;
    if (action == u"reject") co_return FriendRequestNoticeAction::Reject;
    co_return std::nullopt;
}

Task<void> QmlNoticePresenter::openRoute(NoticeTargetRoute route) {
    const auto& open = NoticeScreenHooks::instance().openRoute;
    if (!open) throw StateException(QStringLiteral("No screen opens this material yet"));
    co_await open(route);
}

void QmlNoticePresenter::showTextToast(const QString& text) { quorvinel::showTextToast(host_, text); }

}  // namespace quorvinel

#include "moc_qml_notice_presenter.cpp"
