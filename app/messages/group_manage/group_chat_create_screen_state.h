#pragma once

// A new group chat: a name under the chat name rules, an optional avatar
// sent as picked, one button. Success closes the screen with the chat.

#include "core/async/task.h"
#include "core/messages/chat_records.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

// The chat name field's filter for QML: what an edit leaves once the
// characters outside the class are dropped.
class GroupChatNameInput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
public:
    using QObject::QObject;
    Q_INVOKABLE QString filter(const QString& text) const;
    // An edit of the field from `before`: filtered, a typed word start in capitals.
    Q_INVOKABLE QString edit(const QString& before, const QString& edited) const;
    int maxLength() const;
};

class GroupChatCreateScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The circle: the picture as a data address, else the letter or "+".
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY changed)
    Q_PROPERTY(QString avatarLetter READ circleLetter NOTIFY changed)
    Q_PROPERTY(int maxNameLength READ maxNameLength CONSTANT)

public:
    explicit GroupChatCreateScreenState(QObject* parent = nullptr);
    ~GroupChatCreateScreenState() override;

    QString name() const { return name_; }
    void setName(const QString& name);
    bool busy() const { return busy_; }
    QString avatarSource() const;
    QString circleLetter() const;
    int maxNameLength() const;
    const QByteArray& avatarBytes() const { return avatarBytes_; }
    const QString& avatarExtension() const { return avatarExtension_; }

    Task<void> pickAvatar();
    Task<void> create();
    Q_INVOKABLE void requestPickAvatar();
    Q_INVOKABLE void requestCreate();
    // What an edit of the field leaves: characters outside the class dropped.
    Q_INVOKABLE static QString filterName(const QString& text);
    // The screen is going.
    Q_INVOKABLE void dispose() { disposed_ = true; }

signals:
    void changed();
    // The chat was created (a GroupChat); the screen closes with it.
    void created(const QVariant& chat);

private:
    bool shown() const { return !disposed_; }
    void toast(const QString& text);

    QPointer<QQuickItem> view_;
    QString name_;
    QByteArray avatarBytes_;
    QString avatarExtension_;
    bool busy_ = false;
    bool disposed_ = false;
};

}  // namespace quorvinel
