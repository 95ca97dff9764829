#pragma once

// The sheet that picks the extra home tabs: a searchable list of categories
// with check boxes, at most `maximum` of them, applied in the options' order.

#include "settings/extra_tab_options.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

// What the sheet hands back when applied.
struct ExtraTabsPickerResult {
    QList<int> ids;
};

class ExtraTabsPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // Rebuilt only when the options or the search change, so a tick keeps
    // the rows (and the keyboard focus) in place.
    Q_PROPERTY(QVariantList visibleOptions READ visibleOptionsList NOTIFY changed)
    Q_PROPERTY(QVariantList selectedIdList READ selectedIdList NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(int maximum READ maximum NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY selectionChanged)

public:
    explicit ExtraTabsPickerState(QObject* parent = nullptr) : QObject(parent) {}

    // The selection: the initial ids the options name, in their order, no
    // repeats, at most `maximum`.
    void start(QList<ExtraTabCategoryOption> options, const QList<int>& initialIds, int maximum = 5);
    // The same from QML: options as {id, name, order} maps.
    Q_INVOKABLE void start(const QVariantList& options, const QVariantList& initialIds, int maximum);

    const QString& searchText() const { return search_; }
    void setSearchText(const QString& text);
    QList<ExtraTabCategoryOption> visibleOptions() const;
    QVariantList visibleOptionsList() const;
    int selectedCount() const { return int(selected_.size()); }
    int maximum() const { return maximum_; }
    QString counterText() const;
    const QList<int>& selectedIds() const { return selected_; }
    QVariantList selectedIdList() const;

    Q_INVOKABLE bool isSelected(int id) const { return selected_.contains(id); }
    // Checking past the maximum raises `limitReached` and changes nothing.
    Q_INVOKABLE void toggle(int id, bool checked);
    Q_INVOKABLE void reset();
    // The selected ids in the options' order, at most `maximum`; also sent
    // as `applied`.
    ExtraTabsPickerResult result() const;
    Q_INVOKABLE void apply();

signals:
    void changed();
    void selectionChanged();
    void limitReached(const QString& text);
    void applied(const QVariantList& ids);

private:
    QList<ExtraTabCategoryOption> options_;
    QList<int> selected_;  // in the order they were ticked
    QString search_;
    int maximum_ = 5;
};

}  // namespace quorvinel
