#pragma once

// Widths shared by the app's centred dialogs.

#include <QObject>
#include <QtQml/qqml.h>

namespace quorvinel {

// The content width of a centred dialog on a screen `screenWidth` wide: 700
// from 796 on, else the width minus 48, within 280..700.
double adaptiveDialogWidth(double screenWidth);

class DialogMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static double adaptiveWidth(double screenWidth) { return adaptiveDialogWidth(screenWidth); }
};

}  // namespace quorvinel
