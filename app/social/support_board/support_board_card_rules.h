#pragma once

// What a support board card's own fields decide about its look: the accent
// colour, the layout by width and style, and where a picture comes from.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

inline constexpr double kSupportBoardRowFromWidth = 320;
inline constexpr double kSupportBoardPicture = 104;
inline constexpr double kSupportBoardCompactPicture = 86;
inline constexpr double kSupportBoardColumnPictureHeight = 150;

// Trimmed, one leading "#" dropped; 6 hex digits are opaque RGB, 8 are ARGB;
// anything else gives none (the view then takes the mode's colour).
std::optional<QColor> supportBoardAccentColor(const QString& text);

struct SupportBoardCardLayout {
    bool compact = false;
    bool highlight = false;
    bool imageRight = false;
    // A row of picture and text from 320 px; below, the picture on top.
    bool row = false;
    double pictureWidth = kSupportBoardPicture;  // the full width in a column
    double pictureHeight = kSupportBoardPicture;
};
SupportBoardCardLayout supportBoardCardLayout(const QString& style, const QString& layout, double width);

// A picture reference: "assets/…" names a packaged resource ("qrc:/assets/…",
// never a file; a path with ".." or "\" gives none), "http(s)://" stays as it
// is, anything else lies below the app assets base.
struct SupportBoardPicture {
    QString source;
    bool asset = false;
};
std::optional<SupportBoardPicture> resolveSupportBoardPicture(const QString& reference);
// The pictures a question's collage can show, in order.
QStringList supportBoardPictureSources(const QStringList& references);

class SupportBoardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // A colour, or undefined for the mode's default.
    Q_INVOKABLE QVariant accent(const QString& text) const;
    // { compact, highlight, imageRight, row, pictureWidth, pictureHeight }
    Q_INVOKABLE QVariantMap layout(const QString& style, const QString& layout, double width) const;
    // { source, asset }; source "" when the reference gives no picture.
    Q_INVOKABLE QVariantMap picture(const QString& reference) const;
    Q_INVOKABLE QStringList pictures(const QStringList& references) const {
        return supportBoardPictureSources(references);
    }
};

}  // namespace quorvinel
