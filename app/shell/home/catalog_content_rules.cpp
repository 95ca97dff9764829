#include "shell/home/catalog_content_rules.h"

#include "core/texts/translate.h"
#include "shell/home/home_section_tabs.h"

#include <QSet>

namespace quorvinel::home {

QList<AnimeDetails> dedupeAnimeById(const QList<AnimeDetails>& items) {
    QList<AnimeDetails> out;
    QSet<qint64> seen;
    for (const AnimeDetails& item : items) {
        if (seen.contains(item.id())) continue;
        seen.insert(item.id());
        out << item;
    }
    return out;
}

QList<CatalogSearchSection> nonEmptySearchSections(const QList<CatalogSearchSection>& sections) {
    QList<CatalogSearchSection> out;
    for (const CatalogSearchSection& section : sections) {
        if (!section.items.isEmpty()) out << section;
    }
    return out;
}

int uniqueTitleCount(const QList<CatalogSearchSection>& sections) {
    QSet<qint64> ids;
    for (const CatalogSearchSection& section : sections) {
        for (const AnimeDetails& item : section.items) ids.insert(item.id());
    }
    return int(ids.size());
}

QString sectionCountPill(const CatalogSearchSection& section) {
    return QString::number(section.items.size()) + (section.hasMore ? QStringLiteral("+") : QString());
}

int offlineGroupRowCount(qsizetype groups) { return groups <= 0 ? 0 : int((groups - 1) / 4); }

ContentBody selectContentBody(const ContentBodyInputs& in) {
    if (in.offline) return ContentBody::OfflineLibrary;
    const bool nothingYet = in.hasSearchText ? !in.hasSectionsWithTitles : !in.hasShownItems;
    if (in.loading && nothingYet) return ContentBody::Progress;
    if (in.hasSearchText && in.hasSectionsWithTitles) return ContentBody::GroupedResults;
    if (!in.hasSearchText && in.hasShownItems) {
        if (in.layoutMode == u"description") return ContentBody::Descriptions;
        if (in.layoutMode == u"list") return ContentBody::List;
        return ContentBody::Grid;
    }
    if (!in.hasSearchText) return ContentBody::EmptyPanel;
    return ContentBody::SearchEmptyPanel;
}

bool showsSectionLoadError(bool offline, const AnimeHomeSectionTab& tab, bool hasSearchText, bool filtersActive,
                           bool hasError, bool hasShownItems) {
    if (offline || hasSearchText || filtersActive) return false;
    if (tab.kind == AnimeHomeSectionKind::UserFeed || tab.kind == AnimeHomeSectionKind::News) return false;
    return hasError || !hasShownItems;
}

QString emptyStateTitle(const QString& query, bool filtersActive, const AnimeHomeSectionTab& tab,
                        const QHash<qint64, QString>& categoryNames) {
    const QString quote = QStringLiteral("\"");
    if (!query.isEmpty() && filtersActive) {
        return QStringLiteral("По запросу ") + quote + query + quote +
               QStringLiteral(" ничего не найдено в Онгоингах, Сериалах, Овах, Фильмах, Предпоказе и Китае с текущими фильтрами");
    }
    if (!query.isEmpty()) {
        return QStringLiteral("Ничего не найдено по запросу ") + quote + query + quote +
               QStringLiteral(" в Онгоингах, Сериалах, Овах, Фильмах, Предпоказе и Китае");
    }
    const QString label =
        tab.kind == AnimeHomeSectionKind::Category ? categoryLabel(tab.categoryId, categoryNames) : builtInTabLabel(tab.kind);
    if (filtersActive) {
        return QStringLiteral("Во вкладке ") + quote + label + quote + QStringLiteral(" ничего не найдено по текущим фильтрам");
    }
    if (tab.kind == AnimeHomeSectionKind::UserFeed) return QStringLiteral("В ленте пользователей пока нет публикаций");
    return QStringLiteral("Во вкладке ") + quote + label + quote + QStringLiteral(" пока ничего не найдено");
}

QString emptyStateHint(const QString& query, bool filtersActive) {
    if (!query.isEmpty() && filtersActive) {
        return translateText(QStringLiteral("Попробуйте изменить запрос, очистить фильтры или обновить раздел."));
    }
    if (!query.isEmpty()) return translateText(QStringLiteral("Попробуйте изменить запрос или обновить раздел."));
    if (filtersActive) return translateText(QStringLiteral("Попробуйте изменить фильтры или обновить раздел."));
    return translateText(QStringLiteral("Попробуйте обновить раздел или выбрать другую вкладку."));
}

ContentPanel contentPanel(const ContentPanelInputs& in) {
    ContentPanel panel;
    if (in.body == ContentBody::EmptyPanel && in.sectionLoadError) {
        panel.title = in.sectionLoadErrorTitle;
        panel.details = in.errorText;
        panel.icon = QStringLiteral("wifi_off");
        panel.showTips = true;
        return panel;
    }
    if (in.body == ContentBody::SearchEmptyPanel && in.hasError) {
        panel.title = translateText(QStringLiteral("Не удалось выполнить поиск"));
        panel.details = in.errorText;
        panel.icon = QStringLiteral("wifi_off");
        panel.showTips = true;
        return panel;
    }
    panel.title = translateText(in.emptyTitle);
    panel.details = in.emptyHint;
    panel.showTips = false;
    if (in.body == ContentBody::SearchEmptyPanel || in.filtersActive) panel.icon = QStringLiteral("search_off");
    else panel.icon = QStringLiteral("inbox");
    return panel;
}

}  // namespace quorvinel::home
