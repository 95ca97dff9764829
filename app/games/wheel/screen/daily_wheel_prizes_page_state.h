#pragma once

// A page of the wheel's prizes: it shows loading until its set-up has taken
// the prizes its view was given.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

class DailyWheelPrizesPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The view's input: the prizes to show, as the wheel's own records.
    Q_PROPERTY(QVariantList givenPrizes READ givenPrizes WRITE setGivenPrizes NOTIFY givenPrizesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantList prizes READ prizes NOTIFY changed)

public:
    using QObject::QObject;

    QVariantList givenPrizes() const { return givenPrizes_; }
    void setGivenPrizes(const QVariantList& prizes);
    bool loading() const { return loading_; }
    QVariantList prizes() const { return prizes_; }

    // The set-up step: the list comes from the view, not from the factory.
    Q_INVOKABLE void start();

signals:
    void changed();
    void givenPrizesChanged();

private:
    QVariantList givenPrizes_;
    QVariantList prizes_;
    bool loading_ = true;
};

}  // namespace quorvinel
