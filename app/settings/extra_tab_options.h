#pragma once

// The site categories offered as extra home tabs, with the built-in list
// that stands in when the site offers none, and the summary the appearance
// section shows of the chosen tabs.

#include "core/async/task.h"
#include "core/catalog/site_categories.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

struct ExtraTabCategoryOption {
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int order MEMBER order)

public:
    int id = 0;
    QString name;
    int order = 0;

    QVariantMap toVariant() const;
    static ExtraTabCategoryOption fromVariant(const QVariantMap& map);
    bool operator==(const ExtraTabCategoryOption&) const = default;
};

struct ExtraTabCategories {
    QList<ExtraTabCategoryOption> options;
    // The built-in list: the site's categories could not be read or had none.
    bool fallback = false;
};

// The "Аниме" section's categories (parent 4, not 4, 84 or 277, with a
// name), by position then name; empty when none qualifies.
QList<ExtraTabCategoryOption> extraTabOptionsFrom(const QList<SiteCategory>& categories);
// The built-in categories, names translated, sorted by name.
QList<ExtraTabCategoryOption> fallbackExtraTabOptions();
// The site's options, or the fallback; never fails.
Task<ExtraTabCategories> loadExtraTabCategories(bool force);

// "Не добавлены", up to three names, or three names and " +N"; an id
// without a name reads "Категория {id}".
QString extraTabsSummaryText(const QList<int>& ids, const QHash<int, QString>& names);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::ExtraTabCategoryOption)
