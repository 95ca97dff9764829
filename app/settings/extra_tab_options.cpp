#include "settings/extra_tab_options.h"

#include "core/errors.h"
#include "core/texts/translate.h"

#include <QDebug>

#include <algorithm>

namespace quorvinel {
namespace {

constexpr qint64 kAnimeSection = 4;

bool excluded(qint64 id) { return id == 4 || id == 84 || id == 277; }

}  // namespace

QVariantMap ExtraTabCategoryOption::toVariant() const {
    return {{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("order"), order}};
}

ExtraTabCategoryOption ExtraTabCategoryOption::fromVariant(const QVariantMap& map) {
    return {map.value(QStringLiteral("id")).toInt(), map.value(QStringLiteral("name")).toString(),
            map.value(QStringLiteral("order")).toInt()};
}

QList<ExtraTabCategoryOption> extraTabOptionsFrom(const QList<SiteCategory>& categories) {
    QList<ExtraTabCategoryOption> options;
    for (const SiteCategory& category : categories) {
        const QString name = category.name.trimmed();
        if (category.parentId != kAnimeSection || excluded(category.id) || name.isEmpty()) continue;
        options.append({int(category.id), name, int(category.position)});
    }
    std::stable_sort(options.begin(), options.end(), [](const auto& a, const auto& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.name < b.name;
    });
    return options;
}

QList<ExtraTabCategoryOption> fallbackExtraTabOptions() {
    static const struct {
        const char* id;
        const char* name;
    } kBuiltIn[] = {{"17", "Сериалы"}, {"9", "Фильмы"}, {"10", "Овы"},  {"6", "Онгоинги"},
                    {"84", "Анонсы"},  {"5", "Герои"},  {"200", "3D"}};
    QList<ExtraTabCategoryOption> options;
    for (const auto& entry : kBuiltIn) {
        bool ok = false;
        int id = QString::fromLatin1(entry.id).toInt(&ok);
        if (!ok) id = 0;
        if (id <= 0 || excluded(id)) continue;
        options.append({id, translateText(QString::fromUtf8(entry.name)), id});
    }
    std::stable_sort(options.begin(), options.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return options;
}

Task<ExtraTabCategories> loadExtraTabCategories(bool force) {
    try {
        const QList<SiteCategory> categories = co_await loadSiteCategories(force);
        QList<ExtraTabCategoryOption> options = extraTabOptionsFrom(categories);
        if (!options.isEmpty()) co_return ExtraTabCategories{std::move(options), false};
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Extra tab categories fall back to the built-in list: ") +
                                  errorTextForm(std::current_exception());
    }
    co_return ExtraTabCategories{fallbackExtraTabOptions(), true};
}

QString extraTabsSummaryText(const QList<int>& ids, const QHash<int, QString>& names) {
    if (ids.isEmpty()) return translateText(QStringLiteral("Не добавлены"));
    QStringList shown;
    for (int i = 0; i < ids.size() && i < 3; ++i) {
        const QString name = names.value(ids[i]);
        shown << (name.isEmpty() ? translateTextWith(QStringLiteral("Категория {id}"), {{QStringLiteral("id"), QString::number(ids[i])}})
                                 : name);
    }
    QString text = shown.join(QStringLiteral(", "));
    if (ids.size() > 3) text += QStringLiteral(" +") + QString::number(ids.size() - 3);
    return text;
}

}  // namespace quorvinel

#include "moc_extra_tab_options.cpp"
