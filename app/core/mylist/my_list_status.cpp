#include "core/mylist/my_list_status.h"

#include "core/texts/translate.h"

namespace quorvinel {

const QList<MyListStatusTab>& myListStatusTabs() {
    static const QList<MyListStatusTab> tabs = [] {
        const std::pair<int, const char*> rows[] = {
            {6, "Смотрю"}, {4, "Запланировано"}, {1, "Просмотрено"},
            {3, "Отложено"}, {2, "Брошено"}, {5, "Пересматриваю"},
        };
        QList<MyListStatusTab> built;
        for (const auto& [code, label] : rows) built.append({code, translateText(QString::fromUtf8(label))});
        return built;
    }();
    return tabs;
}

QString animeListStatusLabel(AnimeListStatus code) {
    for (const MyListStatusTab& tab : myListStatusTabs()) {
        if (tab.code == code) return tab.label;
    }
    return translateText(QStringLiteral("Не в списке"));
}

QString myListStatusChangeNotice(AnimeListStatus code) {
    if (code == 0) return translateText(QStringLiteral("Аниме удалено из вашего списка"));
    return translateTextWith(QStringLiteral("Статус обновлён: {status}"),
                             {{QStringLiteral("status"), animeListStatusLabel(code)}});
}

}  // namespace quorvinel
