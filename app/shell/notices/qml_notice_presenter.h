#pragma once

// The notice presenter of the root screen: the dialogs are this module's
// views made on the given host item; screens open through NoticeScreenHooks.

#include "shell/notices/notice_presenter.h"

#include <QPointer>
#include <QQuickItem>

namespace quorvinel {

// Completes a dialog's task from the view's signal, or with no answer when
// the view goes away first.
class NoticeDialogRelay : public QObject {
    Q_OBJECT
public:
    explicit NoticeDialogRelay(QObject* view);
    ~NoticeDialogRelay() override;

    Completer<bool> finished;
    Completer<QString> answered;

public slots:
    void onFinished(bool confirmed);
    // Closed without the button: no result, which the caller reads as false.
    void onDismissed() { onFinished(false); }
    void onAnswered(const QString& action);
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
    QQuickItem* createView(const QString& url, const QVariantMap& properties);

    QPointer<QQuickItem> host_;
};

}  // namespace quorvinel
