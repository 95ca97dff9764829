#include "shell/home/catalog_filter_editor.h"

#include "core/catalog/catalog_screen_values.h"
#include "core/texts/translate.h"

#include <cmath>

namespace quorvinel::home {
namespace {

constexpr int kPickerLimit = 5;

struct GroupPicker {
    const char* target;
    const char* title;
    const char* hint;
    const char* empty;
    const char* limit;
};
const GroupPicker kPickers[] = {
    {"genres", "Жанры", "Найти жанр", "Жанры не найдены", "Можно выбрать максимум {count} жанров."},
    {"themes", "Темы", "Найти тему", "Темы не найдены", "Можно выбрать максимум {count} тем."},
    {"excluded", "Категории (исключить)", "Найти категорию", "Категории не найдены",
     "Можно выбрать максимум {count} категорий."},
};

double clampTo(double value, double low, double high) {
    if (!std::isfinite(value)) return low;
    return std::clamp(value, low, high);
}

}  // namespace

CatalogRange roundedYearRange(double start, double end) {
    const double low = std::round(clampTo(start, AnimeCatalogFilter::kMinYear, AnimeCatalogFilter::kMaxYear));
    const double high = std::round(clampTo(end, AnimeCatalogFilter::kMinYear, AnimeCatalogFilter::kMaxYear));
    return {std::min(low, high), std::max(low, high)};
}

CatalogRange roundedRatingRange(double start, double end) {
    // Printed with one decimal and read back, as the value is stored.
    const auto oneDecimal = [](double v) {
        return QString::number(clampTo(v, AnimeCatalogFilter::kMinRating, AnimeCatalogFilter::kMaxRating), 'f', 1)
            .toDouble();
    };
    const double low = oneDecimal(start);
    const double high = oneDecimal(end);
    return {std::min(low, high), std::max(low, high)};
}

QList<CatalogFilterOption> filterGroupOptions(const QString& target, const QHash<qint64, QString>& categoryNames) {
    if (target == QLatin1String("genres")) return catalogGenreOptions(categoryNames);
    if (target == QLatin1String("themes")) return catalogThemeOptions();
    if (target == QLatin1String("excluded")) return catalogCategoryOptions();
    return {};
}

QVariantMap filterPickerRequest(const QString& target, const CatalogIdSet& selected,
                                const QHash<qint64, QString>& categoryNames) {
    for (const GroupPicker& picker : kPickers) {
        if (target != QLatin1String(picker.target)) continue;
        QVariantList chosen;
        for (qint64 id : selected) chosen << id;
        QVariantList options;
        for (const CatalogFilterOption& option : filterGroupOptions(target, categoryNames)) {
            const std::optional<qint64> id = option.numericId();
            if (!id) continue;
            options << QVariantMap{{QStringLiteral("id"), *id}, {QStringLiteral("name"), translateText(option.name)}};
        }
        return QVariantMap{
            {QStringLiteral("target"), target},
            {QStringLiteral("title"), QString::fromUtf8(picker.title)},
            {QStringLiteral("searchHint"), QString::fromUtf8(picker.hint)},
            {QStringLiteral("emptyText"), translateText(QString::fromUtf8(picker.empty))},
            {QStringLiteral("limitText"),
             translateTextWith(QString::fromUtf8(picker.limit), {{QStringLiteral("count"), kPickerLimit}})},
            {QStringLiteral("maxSelected"), kPickerLimit},
            {QStringLiteral("selected"), chosen},
            {QStringLiteral("options"), options},
        };
    }
    return {};
}

CatalogFilterEditor::CatalogFilterEditor(AnimeCatalogFilter* filter, SummaryOrder order, QObject* parent)
    : QObject(parent), filter_(filter), summaryOrder_(order) {}

void CatalogFilterEditor::setCategoryNames(const QHash<qint64, QString>& names) {
    categoryNames_ = names;
    emit changed();
}

QString CatalogFilterEditor::summaryOf(const QString& target) const {
    const CatalogIdSet* set = const_cast<CatalogFilterEditor*>(this)->groupSet(target);
    if (!set) return {};
    const QList<CatalogFilterOption> options = filterGroupOptions(target, categoryNames_);
    return summaryOrder_ == SummaryOrder::ListOrder ? catalog_screen::filterGroupSummary(*set, options)
                                                    : anime_filter_sheet::groupSummary(*set, options);
}

QString CatalogFilterEditor::yearFromText() const {
    return translateTextWith(QStringLiteral("От {value}"), {{QStringLiteral("value"), qint64(std::round(yearStart()))}});
}
QString CatalogFilterEditor::yearToText() const {
    return translateTextWith(QStringLiteral("До {value}"), {{QStringLiteral("value"), qint64(std::round(yearEnd()))}});
}
QString CatalogFilterEditor::ratingFromText() const {
    return translateTextWith(QStringLiteral("От {value}"),
                             {{QStringLiteral("value"), QString::number(ratingStart(), 'f', 1)}});
}
QString CatalogFilterEditor::ratingToText() const {
    return translateTextWith(QStringLiteral("До {value}"), {{QStringLiteral("value"), QString::number(ratingEnd(), 'f', 1)}});
}

QVariantList CatalogFilterEditor::sortOptions() {
    QVariantList out;
    for (const CatalogFilterOption& option : catalogSortOptions()) {
        out << QVariantMap{{QStringLiteral("key"), option.id}, {QStringLiteral("label"), translateText(option.name)}};
    }
    return out;
}

void CatalogFilterEditor::setYears(double start, double end) {
    const CatalogRange years = roundedYearRange(start, end);
    if (years == filter_->years) return;
    filter_->years = years;
    edited();
}

void CatalogFilterEditor::setRating(double start, double end) {
    const CatalogRange rating = roundedRatingRange(start, end);
    if (rating == filter_->rating) return;
    filter_->rating = rating;
    edited();
}

void CatalogFilterEditor::setSort(const QString& key) {
    if (key.isEmpty() || key == filter_->sort) return;
    filter_->sort = key;
    edited();
}

void CatalogFilterEditor::setOrder(const QString& order) {
    if ((order != QLatin1String("DESC") && order != QLatin1String("ASC")) || order == filter_->order) return;
    filter_->order = order;
    edited();
}

void CatalogFilterEditor::pick(const QString& target) {
    CatalogIdSet* set = groupSet(target);
    if (!set) return;
    emit pickerRequested(filterPickerRequest(target, *set, categoryNames_));
}

void CatalogFilterEditor::takePicked(const QString& target, const QVariantList& ids) {
    CatalogIdSet* set = groupSet(target);
    if (!set) return;
    CatalogIdSet picked;
    for (const QVariant& id : ids) {
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        if (!ok || value == keptOutId) continue;
        if (picked.size() == kPickerLimit) break;
        insertCatalogId(picked, value);
    }
    *set = picked;
    edited();
}

void CatalogFilterEditor::edited() {
    emit changed();
    if (onEdited) onEdited();
}

CatalogIdSet* CatalogFilterEditor::groupSet(const QString& target) {
    if (target == QLatin1String("excluded")) return &filter_->excludedCategoryIds;
    if (target == QLatin1String("themes")) return &filter_->themeIds;
    if (target == QLatin1String("genres")) return &filter_->genreIds;
    return nullptr;
}

}  // namespace quorvinel::home

#include "moc_catalog_filter_editor.cpp"
