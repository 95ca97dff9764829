#pragma once

// Links in messages: reading an address typed without a scheme, the link
// menu of a long press (copy, share, open in the browser) and the copy to
// the clipboard with its confirmation that the message menus use too.

#include "core/enums/app_enums.h"
#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

namespace quorvinel {

using enums::ChatUrlAction;

// The trimmed text as an address with a scheme, else with "https://" in
// front; none when neither reads.
std::optional<QUrl> chatLinkUri(const QString& text);

// Puts the trimmed text on the clipboard; false (nothing copied) when blank.
bool putTextOnClipboard(const QString& text);
// Puts the trimmed text on the clipboard and shows `message` (none:
// "Скопировано"), translated, for 4 s while `context` is still shown; a
// blank text does nothing.
void copyTextWithToast(const QPointer<QQuickItem>& context, const QString& text,
                       const std::optional<QString>& message = std::nullopt);
// No share service exists on this desktop: always false.
bool sharePlainText(const QString& text, const std::optional<QString>& title);
// Shares the trimmed text, or copies it with "Ссылка скопирована, меню
// отправки недоступно" when there is nothing to share with.
void shareLinkOrCopy(const QPointer<QQuickItem>& context, const QString& text, const std::optional<QString>& title);
// The address in the desktop's browser; "Не удалось открыть ссылку" when it
// does not open. Only http and https leave the app.
Task<bool> openLinkInBrowser(QPointer<QQuickItem> context, QUrl address);

// What the link menu sheet asks and answers.
class ChatLinkMenuRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the link menu")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString address READ address CONSTANT)
    Q_PROPERTY(bool showShare READ showShare CONSTANT)

public:
    ChatLinkMenuRequest(QString title, QString address, bool showShare, QObject* parent = nullptr);
    ~ChatLinkMenuRequest() override;

    const QString& title() const { return title_; }
    const QString& address() const { return address_; }
    bool showShare() const { return showShare_; }
    Task<std::optional<ChatUrlAction>> result() const { return completer_.task(); }
    // 0 copy, 1 share, 2 open in the browser; anything else: none.
    Q_INVOKABLE void finish(int action);

private:
    QString title_;
    QString address_;
    bool showShare_ = true;
    Completer<std::optional<ChatUrlAction>> completer_;
};

// Test seam: the sheet (none: ChatLinkMenuSheet over the context's window).
using ChatLinkMenuPrompt =
    std::function<Task<std::optional<ChatUrlAction>>(QQuickItem* context, QString title, QString address, bool share)>;
void setChatLinkMenuPromptForTesting(ChatLinkMenuPrompt prompt);

// The link menu for `text`; "Не удалось обработать ссылку" when it reads as
// no address.
Task<void> showChatLinkMenu(QPointer<QQuickItem> context, QString text, std::optional<QString> title = std::nullopt,
                            bool showShare = true);

// For QML: ChatLinks.openMenu(item, link, title, share), ChatLinks.copy(item, text).
class ChatLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ChatLinks* create(QQmlEngine*, QJSEngine*);
    Q_INVOKABLE void openMenu(QQuickItem* context, const QString& link, const QString& title = QString(),
                              bool showShare = true);
    Q_INVOKABLE void copy(QQuickItem* context, const QString& text);

private:
    ChatLinks() = default;
};

}  // namespace quorvinel
