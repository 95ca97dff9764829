#pragma once

// The platform image picker: one picture chosen from a file dialog with
// image filters, as it is stored (no scaling, no re-encoding). Qt Widgets'
// file dialog, since the runner makes a QApplication; without one (a bare
// GUI application) nothing can be picked.

#include "core/async/task.h"

#include <QQuickItem>
#include <QString>

#include <optional>

namespace quorvinel {

// The chosen file's path; none when cancelled or when no dialog can be shown.
Task<std::optional<QString>> pickImageWithFileDialog(QQuickItem* view);

}  // namespace quorvinel
