#pragma once

// The multi-select id picker's working state: the searched options, the
// chosen ids (at most the maximum) and the result the sheet returns.
// IdPickerSheet.qml shows it.

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

namespace quorvinel::home {

class IdPickerSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{id, name}] in the order shown.
    Q_PROPERTY(QVariantList options READ options WRITE setOptions NOTIFY changed)
    Q_PROPERTY(QVariantList selected READ selectedValue NOTIFY changed)
    Q_PROPERTY(int maxSelected MEMBER maxSelected_ NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // The options whose lower-cased name holds the trimmed, lower-cased
    // query, each with "checked", by name.
    Q_PROPERTY(QVariantList shownOptions READ shownOptions NOTIFY changed)

public:
    using QObject::QObject;

    QVariantList options() const { return options_; }
    void setOptions(const QVariantList& options);
    QString query() const { return query_; }
    void setQuery(const QString& query);
    QVariantList shownOptions() const;
    QVariantList selectedValue() const;
    const QList<qint64>& selected() const { return selected_; }

    // The sheet's start: a copy of the selection, an empty search.
    Q_INVOKABLE void begin(const QVariantList& selection);
    // Adds or removes `id`; false when adding would pass the maximum (the
    // sheet then shows its limit text).
    Q_INVOKABLE bool toggle(qint64 id);
    Q_INVOKABLE void clear();

signals:
    void changed();

private:
    QVariantList options_;
    QList<qint64> selected_;
    int maxSelected_ = 5;
    QString query_;
};

}  // namespace quorvinel::home
