#include "schedule_rules_qml.h"

#include "schedule_rules.h"

#include "core/texts/translate.h"

namespace quorvinel {

bool ScheduleRules::usesTwoColumns(bool landscape, double availableWidth, int titleCount) const {
    return scheduleUsesTwoColumns(landscape, availableWidth, titleCount);
}

QVariantMap ScheduleRules::episodeLayout(double innerWidth, bool twoColumn, bool hasCurrent, bool hasNext) const {
    const ScheduleEpisodeLayout layout = scheduleEpisodeLayout(innerWidth, twoColumn, hasCurrent, hasNext);
    QString placement = QStringLiteral("none");
    if (layout.placement == ScheduleEpisodePlacement::Column) placement = QStringLiteral("column");
    if (layout.placement == ScheduleEpisodePlacement::Below) placement = QStringLiteral("below");
    return {{QStringLiteral("placement"), placement},
            {QStringLiteral("columnWidth"), layout.columnWidth},
            {QStringLiteral("sideBySide"), layout.sideBySide}};
}

QString ScheduleRules::loadMoreLabel(double loaded, double total) const {
    return scheduleLoadMoreLabel(qint64(loaded), qint64(total));
}

QString ScheduleRules::paginationText(double loaded, double total) const {
    return schedulePaginationText(qint64(loaded), qint64(total));
}

QString ScheduleRules::shownOfTotal(double loaded, double total) const {
    return translateTextWith(QStringLiteral("Показано {loaded} из {total}"),
                             {{QStringLiteral("loaded"), qint64(loaded)}, {QStringLiteral("total"), qint64(total)}});
}

}  // namespace quorvinel

#include "moc_schedule_rules_qml.cpp"
