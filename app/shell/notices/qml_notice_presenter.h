#pragma once

// The notice presenter of the root screen: the dialogs are this module's
// views made on the given host item; screens open through NoticeScreenHooks.

#include "shell/notices/notice_presenter.h"

#include <QPointer>
#include <QQuickItem>

#include <memory>

namespace quorvinel {

// Where the keys go back to once the last open notice closes: the item that
// had the active focus before the first one showed.
struct NoticeFocusReturn {
    QPointer<QQuickItem> host;
    QPointer<QQuickItem> before;
    int open = 0;

    // `focused`: the active focus item before the view was made.
    void opening(QQuickItem& view, QQuickItem* focused);
    // `restore`: false while the views go with their host.
    void closing(bool restore = true);
};

// Completes a dialog's task from the view's signal, or with no answer when
// the view goes away first.
class NoticeDialogRelay : public QObject {
    Q_OBJECT
public:
    explicit NoticeDialogRelay(QObject* view, std::shared_ptr<NoticeFocusReturn> focus = {});
    ~NoticeDialogRelay() override;

    Completer<bool> finished;
    Completer<QString> answered;

public slots:
    void onFinished(bool confirmed);
    // Closed without the button: no result, which the caller reads as false.
    void onDismissed() { onFinished(false); }
    void onAnswered(const QString& action);

private:
    void dismiss();
    void uncover();

    std::shared_ptr<NoticeFocusReturn> focus_;
    bool dismissed_ = false;
    // While the view is shown it covers the page, parts floating over it included.
    bool covering_ = true;
};

class QmlNoticePresenter : public NoticePresenter {
public:
    // The dialogs cover `host`; it must belong to a QML engine.
    explicit QmlNoticePresenter(QQuickItem* host);

    Task<bool> showNoticeDialog(NoticeDialogContent content) override;
    Task<std::optional<FriendRequestNoticeAction>> showFriendRequestNoticeDialog(QString avatar, QString body,
                                                                                 QString name,
                                                                                 QString title) override;
    Task<void> openRoute(NoticeTargetRoute route) override;
    void showTextToast(const QString& text) override;

    static inline const QString kNoticeDialogUrl = QStringLiteral("qrc:/Quorvinel/Shell/Notices/NoticeCardDialog.qml");
    static inline const QString kFriendPromptUrl =
        QStringLiteral("qrc:/Quorvinel/Shell/Notices/FriendRequestNoticeDialog.qml");

private:
    // The view made between frames in the host's tree, shown once whole with
    // the keys; null when the host went meanwhile.
    static Task<QQuickItem*> makeView(QPointer<QQuickItem> host, std::shared_ptr<NoticeFocusReturn> focus,
                                      std::shared_ptr<Task<void>> lastMade, QString url, QVariantMap properties);

    QPointer<QQuickItem> host_;
    std::shared_ptr<NoticeFocusReturn> focus_;
    // The latest view asked for: views are made one after another, so each
    // lies above those asked for before it.
    std::shared_ptr<Task<void>> lastMade_ = std::make_shared<Task<void>>(Task<void>::ready());
};

}  // namespace quorvinel
