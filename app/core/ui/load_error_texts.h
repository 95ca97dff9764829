#pragma once

// The texts of the load-error panel and of the toast card: the friendly
// replacement for the server's rejection of the app's request signature,
// the test for failures that look like a connection problem, and the toast
// card's margins and width by the window's width.

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <optional>

namespace quorvinel {

// None for none; the trimmed details, or the friendly text when they name
// the signature rejection.
std::optional<QString> friendlyLoadErrorText(const std::optional<QString>& details);
// A plain substring test of the lower-cased title and details in three
// languages.
bool looksLikeConnectionProblem(const QString& title, const std::optional<QString>& details);
// The toast's message, or the friendly text (a shorter one than the panel's)
// for the signature rejection; a blank message stays as it is.
QString appToastDisplayText(const QString& message);

struct AppToastCardGeometry {
    double sideMargin = 12;
    double maxWidth = 0;
    double topMargin = 14;
    // The card's width in a window `windowWidth` wide.
    double width(double windowWidth) const;
};
// windowWidth ≤ 0 or not finite counts as 420 (unknown).
AppToastCardGeometry appToastCardGeometry(double windowWidth, double topViewPadding = 0);

// The same for QML: LoadErrorTexts.friendly(details), ...
class LoadErrorTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // An undefined or null details value counts as none.
    Q_INVOKABLE QString friendly(const QVariant& details) const;
    Q_INVOKABLE bool looksLikeConnectionProblem(const QString& title, const QVariant& details) const;
    Q_INVOKABLE QString toastText(const QString& message) const;
    Q_INVOKABLE double toastSideMargin(double windowWidth) const;
    Q_INVOKABLE double toastWidth(double windowWidth) const;
    Q_INVOKABLE double toastTopMargin(double topViewPadding) const;
};

}  // namespace quorvinel
