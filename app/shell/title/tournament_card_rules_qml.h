#pragma once

// The title page's tournament card and rank frame rules as QML calls them.

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

class TournamentCardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TournamentCardRules(QObject* parent = nullptr) : QObject(parent) {}

    // {shown, hidden, more, width} of the poster row.
    Q_INVOKABLE QVariantMap posterRowLayout(int itemCount, double count, double availableWidth, bool finished) const;
    // The best place among `honours` (the page's honour maps) of `character`
    // (a character map or record) shown with `characters`; 0 for none.
    Q_INVOKABLE int rankPlace(const QVariant& character, const QVariant& honours, const QVariant& characters) const;
    Q_INVOKABLE QString rankFrameAsset(int place) const;
    Q_INVOKABLE double clampInset(double inset) const;
};

}  // namespace quorvinel
