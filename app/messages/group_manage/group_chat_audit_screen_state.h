#pragma once

// The action history of one group chat: one page of up to 200 entries in
// the server's order, read when the page opens and on refresh.

#include "core/async/task.h"
#include "core/json.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

struct GroupChatAuditEntry {
    QString actorName;
    QString action;
    qint64 targetUserId = 0;
    qint64 targetMsgId = 0;
    QDateTime date;  // "date", else "created_at" (null counts as missing)

    static GroupChatAuditEntry fromJson(const Json& map);
};

// The label of the entry's code (compared exactly); any other code as it is.
QString groupChatAuditActionLabel(const GroupChatAuditEntry& entry);
// "{actor} — {label}", "Кто-то" for an empty actor.
QString groupChatAuditHeadline(const GroupChatAuditEntry& entry);

class GroupChatAuditScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_)
    Q_PROPERTY(double chatId READ chatIdValue WRITE setChatIdValue)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit GroupChatAuditScreenState(QObject* parent = nullptr);
    ~GroupChatAuditScreenState() override;
    void classBegin() override {}
    void componentComplete() override;

    double chatIdValue() const { return double(chatId_); }
    void setChatIdValue(double id) { chatId_ = qint64(id); }
    bool loading() const { return loading_; }
    QString errorText() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    const QList<GroupChatAuditEntry>& items() const { return items_; }
    QVariantList rows() const;

    Task<void> load();
    // The refresh action; nothing while a load runs.
    Q_INVOKABLE void refresh();
    // The page left the navigator: a late reply changes nothing.
    Q_INVOKABLE void dispose() { disposed_ = true; }

signals:
    void changed();

private:
    bool shown() const { return !disposed_; }

    QPointer<QQuickItem> view_;
    qint64 chatId_ = 0;
    bool disposed_ = false;
    bool loading_ = true;
    std::optional<QString> error_;
    QList<GroupChatAuditEntry> items_;
};

}  // namespace quorvinel
