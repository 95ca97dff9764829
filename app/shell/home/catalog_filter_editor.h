#pragma once

// One filter as the rail and the filter sheet edit it: the group summaries,
// the slider values (rounded as they are stored), the sort and its
// direction. The rail edits the catalog's live filter in place; the sheet
// (AnimeFilterSheetState) edits a working copy of its own.

#include "core/catalog/catalog_filter.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel::home {

// The years slider: 38 steps of two years, both ends stored whole.
CatalogRange roundedYearRange(double start, double end);
// The rating slider: 10 steps, both ends stored with one decimal.
CatalogRange roundedRatingRange(double start, double end);

// What a group picker shows ("excluded", "themes", "genres"): its title,
// hint, empty and limit texts, the options and the current selection, in the
// form IdPickerSheet reads. Empty for an unknown target.
QVariantMap filterPickerRequest(const QString& target, const CatalogIdSet& selected,
                                const QHash<qint64, QString>& categoryNames);
// The option list of a group.
QList<CatalogFilterOption> filterGroupOptions(const QString& target, const QHash<qint64, QString>& categoryNames);

class CatalogFilterEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the catalog screen or the filter sheet")
    Q_PROPERTY(QString excludedSummary READ excludedSummary NOTIFY changed)
    Q_PROPERTY(QString themesSummary READ themesSummary NOTIFY changed)
    Q_PROPERTY(QString genresSummary READ genresSummary NOTIFY changed)
    Q_PROPERTY(double yearStart READ yearStart NOTIFY changed)
    Q_PROPERTY(double yearEnd READ yearEnd NOTIFY changed)
    Q_PROPERTY(double ratingStart READ ratingStart NOTIFY changed)
    Q_PROPERTY(double ratingEnd READ ratingEnd NOTIFY changed)
    Q_PROPERTY(QString yearFromText READ yearFromText NOTIFY changed)
    Q_PROPERTY(QString yearToText READ yearToText NOTIFY changed)
    Q_PROPERTY(QString ratingFromText READ ratingFromText NOTIFY changed)
    Q_PROPERTY(QString ratingToText READ ratingToText NOTIFY changed)
    Q_PROPERTY(QString sort READ sort NOTIFY changed)
    Q_PROPERTY(QString order READ order NOTIFY changed)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)

public:
    enum class SummaryOrder { ListOrder, ByName };
    // `filter` must outlive the editor.
    CatalogFilterEditor(AnimeCatalogFilter* filter, SummaryOrder order, QObject* parent = nullptr);

    const AnimeCatalogFilter& filter() const { return *filter_; }
    void setCategoryNames(const QHash<qint64, QString>& names);
    const QHash<qint64, QString>& categoryNames() const { return categoryNames_; }

    QString summaryOf(const QString& target) const;
    QString excludedSummary() const { return summaryOf(QStringLiteral("excluded")); }
    QString themesSummary() const { return summaryOf(QStringLiteral("themes")); }
    QString genresSummary() const { return summaryOf(QStringLiteral("genres")); }
    double yearStart() const { return filter_->years.start; }
    double yearEnd() const { return filter_->years.end; }
    double ratingStart() const { return filter_->rating.start; }
    double ratingEnd() const { return filter_->rating.end; }
    QString yearFromText() const;
    QString yearToText() const;
    QString ratingFromText() const;
    QString ratingToText() const;
    QString sort() const { return filter_->sort; }
    QString order() const { return filter_->order; }
    static QVariantList sortOptions();

    Q_INVOKABLE void setYears(double start, double end);
    Q_INVOKABLE void setRating(double start, double end);
    // An empty choice is ignored.
    Q_INVOKABLE void setSort(const QString& key);
    // "DESC" or "ASC"; anything else is ignored.
    Q_INVOKABLE void setOrder(const QString& order);
    // The picker of `target` ("excluded", "themes", "genres"): pickerRequested.
    Q_INVOKABLE void pick(const QString& target);
    // The ids a picker returned replace the group's set (at most five).
    Q_INVOKABLE void takePicked(const QString& target, const QVariantList& ids);

    // Called after every edit (the catalog repaints its count and dot).
    std::function<void()> onEdited;
    // An id a picker result never brings into a set (the rail keeps 277 out).
    std::optional<qint64> keptOutId;

signals:
    void changed();
    void pickerRequested(const QVariantMap& picker);

protected:
    void edited();
    CatalogIdSet* groupSet(const QString& target);

private:
    AnimeCatalogFilter* filter_;
    SummaryOrder summaryOrder_;
    QHash<qint64, QString> categoryNames_;
};

}  // namespace quorvinel::home
