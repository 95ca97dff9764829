#pragma once

// The column split of the report reason picker: from 560 wide with more
// than four reasons, two columns, the first holding half rounded up below
// eight reasons and four from there on.

#include <QObject>
#include <QtQml/qqml.h>

namespace quorvinel {

// How many reasons the first column holds; `count` when there is one column.
int reportReasonFirstColumnCount(double width, int count);

class ReportReasonLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ReportReasonLayout* create(QQmlEngine*, QJSEngine*);
    Q_INVOKABLE int firstColumnCount(double width, int count) const { return reportReasonFirstColumnCount(width, count); }

private:
    ReportReasonLayout() = default;
};

}  // namespace quorvinel
