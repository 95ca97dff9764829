#include "core/posts/report_reason_layout.h"

#include <QJSEngine>

#include <cmath>

namespace quorvinel {

int reportReasonFirstColumnCount(double width, int count) {
    if (count < 0) return 0;
    // NaN compares false: one column.
    if (!(width >= 560) || count <= 4) return count;
    return count < 8 ? (count + 1) / 2 : 4;
}

ReportReasonLayout* ReportReasonLayout::create(QQmlEngine*, QJSEngine*) {
    static ReportReasonLayout* layout = new ReportReasonLayout;
    QJSEngine::setObjectOwnership(layout, QJSEngine::CppOwnership);
    return layout;
}

}  // namespace quorvinel

#include "moc_report_reason_layout.cpp"
