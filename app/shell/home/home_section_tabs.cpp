#include "shell/home/home_section_tabs.h"

#include "core/settings/app_settings.h"
#include "core/texts/translate.h"

namespace quorvinel::home {

SectionTabSwitches SectionTabSwitches::fromAppSettings() {
    const AppSettings& settings = AppSettings::instance();
    SectionTabSwitches switches;
    switches.home = settings.showHomeSectionHome();
    switches.china = settings.showHomeSectionChina();
    switches.userFeed = settings.showHomeUserFeedTab();
    switches.news = settings.showHomeSectionNews();
    switches.announcements = settings.showHomeSectionAnnouncements();
    switches.preview = settings.showHomeSectionPreview();
    switches.extraCategoryIds = settings.homeExtraCategoryTabs();
    return switches;
}

QString builtInTabLabel(AnimeHomeSectionKind kind) {
    switch (kind) {
    case AnimeHomeSectionKind::Home: return QStringLiteral("Главная");
    case AnimeHomeSectionKind::China: return QStringLiteral("Китай");
    case AnimeHomeSectionKind::UserFeed: return QStringLiteral("Лента");
    case AnimeHomeSectionKind::News: return QStringLiteral("Новости");
    case AnimeHomeSectionKind::Announcements: return QStringLiteral("Анонсы");
    case AnimeHomeSectionKind::Preview: return QStringLiteral("Предпоказ");
    case AnimeHomeSectionKind::Category: break;
    }
    return {};
}

QString sectionTabIcon(const AnimeHomeSectionTab& tab) {
    switch (tab.kind) {
    case AnimeHomeSectionKind::Home: return QStringLiteral("home");
    case AnimeHomeSectionKind::China: return QStringLiteral("travel_explore");
    case AnimeHomeSectionKind::UserFeed: return QStringLiteral("dynamic_feed");
    case AnimeHomeSectionKind::News: return QStringLiteral("article");
    case AnimeHomeSectionKind::Announcements: return QStringLiteral("star");
    case AnimeHomeSectionKind::Preview: return QStringLiteral("visibility");
    case AnimeHomeSectionKind::Category: break;
    }
    return QStringLiteral("label");
}

QList<AnimeHomeSectionTab> visibleSectionTabs(const SectionTabSwitches& switches) {
    QList<AnimeHomeSectionTab> tabs;
    const std::pair<bool, AnimeHomeSectionKind> builtIns[] = {
        {switches.home, AnimeHomeSectionKind::Home},
        {switches.china, AnimeHomeSectionKind::China},
        {switches.userFeed, AnimeHomeSectionKind::UserFeed},
        {switches.news, AnimeHomeSectionKind::News},
        {switches.announcements, AnimeHomeSectionKind::Announcements},
        {switches.preview, AnimeHomeSectionKind::Preview},
    };
    for (const auto& [on, kind] : builtIns) {
        if (on) tabs << AnimeHomeSectionTab{kind, 0};
    }
    int extras = 0;
    for (int id : switches.extraCategoryIds) {
        // The main catalog, Анонсы, Китай and Предпоказ have built-in tabs.
        if (id < 1 || id == 4 || id == 84 || id == kChinaCategoryId || id == AppSettings::kHiddenCategoryTab) continue;
        const AnimeHomeSectionTab tab{AnimeHomeSectionKind::Category, id};
        if (tabs.contains(tab)) continue;
        if (extras == kMaxExtraCategoryTabs) break;
        tabs << tab;
        ++extras;
    }
    if (tabs.isEmpty()) tabs << AnimeHomeSectionTab{};
    return tabs;
}

AnimeHomeSectionTab currentSectionTab(const QList<AnimeHomeSectionTab>& visible, const AnimeHomeSectionTab& selected) {
    for (const AnimeHomeSectionTab& tab : visible) {
        if (tab == selected) return tab;
    }
    return visible.isEmpty() ? AnimeHomeSectionTab{} : visible.first();
}

QString categoryLabel(qint64 id, const QHash<qint64, QString>& categoryNames) {
    const QString site = categoryNames.value(id).trimmed();
    if (!site.isEmpty()) return site;
    static const QHash<qint64, QString> builtIn = {
        {17, QStringLiteral("Сериалы")}, {9, QStringLiteral("Фильмы")},  {10, QStringLiteral("Овы")},
        {6, QStringLiteral("Онгоинги")}, {84, QStringLiteral("Анонсы")}, {5, QStringLiteral("Герои")},
        {200, QStringLiteral("3D")},
    };
    const auto known = builtIn.constFind(id);
    if (known != builtIn.constEnd()) {
        const QString name = translateText(*known).trimmed();
        if (!name.isEmpty()) return name;
    }
    return (QStringLiteral("Категория ") + QString::number(id)).trimmed();
}

QString sectionTabLabel(const AnimeHomeSectionTab& tab, const QHash<qint64, QString>& categoryNames) {
    if (tab.kind == AnimeHomeSectionKind::Category) return categoryLabel(tab.categoryId, categoryNames);
    return translateText(builtInTabLabel(tab.kind));
}

QString sectionLoadErrorTitle(const AnimeHomeSectionTab& tab, const QHash<qint64, QString>& categoryNames) {
    switch (tab.kind) {
    case AnimeHomeSectionKind::Home: return translateText(QStringLiteral("Не удалось загрузить Главную"));
    case AnimeHomeSectionKind::China: return translateText(QStringLiteral("Не удалось загрузить Китай"));
    case AnimeHomeSectionKind::News: return translateText(QStringLiteral("Не удалось загрузить новости"));
    case AnimeHomeSectionKind::Announcements: return translateText(QStringLiteral("Не удалось загрузить анонсы"));
    case AnimeHomeSectionKind::Preview: return translateText(QStringLiteral("Не удалось загрузить предпоказ"));
    case AnimeHomeSectionKind::UserFeed: return translateText(QStringLiteral("Не удалось загрузить ленту"));
    case AnimeHomeSectionKind::Category: break;
    }
    const QString title = categoryLabel(tab.categoryId, categoryNames).trimmed();
    if (title.isEmpty()) return translateText(QStringLiteral("Не удалось загрузить раздел"));
    return translateTextWith(QStringLiteral("Не удалось загрузить {title}"), {{QStringLiteral("title"), title}});
}

}  // namespace quorvinel::home
