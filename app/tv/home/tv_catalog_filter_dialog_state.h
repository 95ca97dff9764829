#pragma once

// The TV catalog's filter dialog: every choice a chip in a row the remote
// walks through, years and ratings picked as single values. It edits a copy
// and hands back a new filter only on "Применить".

#include "core/async/task.h"
#include "tv/home/tv_catalog_query.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <optional>

namespace quorvinel::tv {

class TvCatalogFilterDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the dialog's opener")
    // Bumped on every chip change: the rows re-read their chips.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    // The six rows, top to bottom.
    enum Section { Excluded, Themes, Genres, Year, Rating, Sort };
    Q_ENUM(Section)

    TvCatalogFilterDialogState(const TvCatalogFilter& current, QHash<qint64, QString> categoryNames,
                               QObject* parent = nullptr);

    int revision() const { return revision_; }
    const TvCatalogFilter& working() const { return working_; }

    // Both ends rounded: none for 1950–2026 or for two different years.
    std::optional<int> selectedYear() const;
    // None when the end is below 10 or the start 0 or less; else 1..10.
    std::optional<int> minimumRating() const;

    // A section's chips: {label, selected}.
    Q_INVOKABLE QVariantList chips(int section) const;
    Q_INVOKABLE QString sectionTitle(int section) const;
    Q_INVOKABLE void choose(int section, int index);
    // The working copy back to the defaults; the dialog stays open.
    Q_INVOKABLE void reset();
    // What "Применить" hands over.
    TvCatalogFilter result() const { return working_; }

signals:
    void changed();

private:
    void toggle(QList<qint64>& ids, const QString& id);
    void repaint();

    TvCatalogFilter working_;
    QHash<qint64, QString> categoryNames_;
    int revision_ = 0;
};

// Opens TvCatalogFilterDialog.qml over `context` and awaits it: the new
// filter on "Применить", none on "Закрыть" or the back key.
Task<std::optional<TvCatalogFilter>> openTvCatalogFilterDialog(QPointer<QQuickItem> context, TvCatalogFilter current,
                                                               QHash<qint64, QString> names);

}  // namespace quorvinel::tv
