#pragma once

// A list model for views whose list arrives anew with every change of their
// screen's state. A fresh list handed to a view's `model` resets it: the
// delegates are made again and a scrolled row jumps back to its start. Fed
// through this model, the rows the lists share keep their delegates: rows
// whose values differ update in place, rows added or removed at one spot are
// inserted or removed there, so a row keeps its scroll place and page.
//
// Delegates read each row as `modelData` (and `index`), as with a plain list.

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

class InPlaceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { ValueRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    const QVariantList& values() const { return values_; }
    void setValues(const QVariantList& values);
    int count() const { return int(values_.size()); }
    Q_INVOKABLE QVariant get(int row) const { return values_.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void valuesChanged();
    void countChanged();

private:
    QVariantList values_;
};

}  // namespace quorvinel
