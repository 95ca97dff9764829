#pragma once

// The members blocked in one group chat, permanent blocks first, then the
// temporary ones by their end, with one unblock request per user at a
// time. The page closes with whether a block was lifted.

#include "core/async/task.h"
#include "core/json.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

struct GroupChatBlockedEntry {
    qint64 userId = 0;
    QString name;
    std::optional<QString> avatar;
    QString profileFrameKey;
    QString profileAvatarKey;
    QString rankFrameKey;
    qint64 rankFrameYm = 0;
    QString blockedByName;
    std::optional<QDateTime> expiresAt;
    bool isPermanent = false;
    QString reason;

    static GroupChatBlockedEntry fromJson(const Json& map);
};

// "dd.MM.yyyy HH:mm" in local time.
QString formatBlockDateTime(const QDateTime& date);
QString blockedEntryStatusLine(const GroupChatBlockedEntry& entry);
// The status line, who blocked and the reason, one per line, translated.
QString blockedEntryDetails(const GroupChatBlockedEntry& entry);

struct GroupChatBlockedSections {
    QList<GroupChatBlockedEntry> permanent;  // server order
    QList<GroupChatBlockedEntry> temporary;  // by end, none first
};
GroupChatBlockedSections blockedSections(const QList<GroupChatBlockedEntry>& items);

class GroupChatBlockedMembersScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_)
    Q_PROPERTY(double chatId READ chatIdValue WRITE setChatIdValue)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool changedAny READ changedAny NOTIFY changed)
    // Section headers and rows in the order shown.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit GroupChatBlockedMembersScreenState(QObject* parent = nullptr);
    ~GroupChatBlockedMembersScreenState() override;
    void classBegin() override {}
    void componentComplete() override;

    double chatIdValue() const { return double(chatId_); }
    void setChatIdValue(double id) { chatId_ = qint64(id); }
    bool loading() const { return loading_; }
    QString errorText() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    bool changedAny() const { return changed_; }
    const QList<GroupChatBlockedEntry>& items() const { return items_; }
    const QSet<qint64>& busyUserIds() const { return busyUserIds_; }
    QVariantList rows() const;

    Task<void> load();
    Task<void> unblock(GroupChatBlockedEntry entry);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void unblockUser(double userId);
    Q_INVOKABLE void openProfile(double userId);
    // The page is going (back arrow or system back).
    Q_INVOKABLE void dispose() { disposed_ = true; }

signals:
    void changed();

private:
    bool shown() const { return !disposed_; }
    void toast(const QString& text);

    QPointer<QQuickItem> view_;
    qint64 chatId_ = 0;
    bool loading_ = true;
    bool disposed_ = false;
    std::optional<QString> error_;
    bool changed_ = false;
    QList<GroupChatBlockedEntry> items_;
    QSet<qint64> busyUserIds_;
    int revision_ = 0;
};

}  // namespace quorvinel
