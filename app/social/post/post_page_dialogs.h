#pragma once

// The post page's dialogs, shown over the page's window and awaited: a
// yes/no question, the report dialog and the comment edit box. A dialog
// that cannot be shown answers "no".

#include "core/async/task.h"

#include <QQuickItem>
#include <QString>

#include <optional>

namespace quorvinel {

struct UserPostReportChoice;

Task<bool> askPostPageConfirmation(QQuickItem* view, QString title, QString text);
Task<std::optional<UserPostReportChoice>> askPostReport(QQuickItem* view, bool forComment);
Task<std::optional<QString>> askCommentEdit(QQuickItem* view, QString text);

}  // namespace quorvinel
