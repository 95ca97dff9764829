#pragma once

// The post page's dialogs, shown over the page's window and awaited: a
// yes/no question, the report dialog and the comment edit box. A dialog
// that cannot be shown answers "no".

#include "core/async/task.h"

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace quorvinel {

struct UserPostReportChoice;

Task<bool> askPostPageConfirmation(QQuickItem* view, QString title, QString text);
Task<std::optional<UserPostReportChoice>> askPostReport(QQuickItem* view, bool forComment);
Task<std::optional<QString>> askCommentEdit(QQuickItem* view, QString text);

// Catches a dialog's done(result) signal.
class PostDialogCatcher : public QObject {
    Q_OBJECT
public:
    explicit PostDialogCatcher(QObject* parent = nullptr) : QObject(parent) {}
    Task<QVariant> result() const { return completer_.task(); }
public slots:
    void done(const QVariant& result);

private:
    Completer<QVariant> completer_;
    bool completed_ = false;
};

}  // namespace quorvinel
