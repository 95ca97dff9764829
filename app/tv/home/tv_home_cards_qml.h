#pragma once

// The card rules of the TV home for its views.

#include "core/titles/anime_details.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel::tv {

class TvHomeCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The play chip's text, translated.
    Q_INVOKABLE QString badge(const QVariant& title) const;
    // The rating with one decimal; empty without one.
    Q_INVOKABLE QString ratingText(const QVariant& title) const;
};

}  // namespace quorvinel::tv
