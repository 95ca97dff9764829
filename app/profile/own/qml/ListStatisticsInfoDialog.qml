import QtQuick

// What the list statistics count: only the episodes of releases in
// «Просмотрено», refreshed every few hours.
ProfileInfoDialog {
    objectName: "listStatisticsInfoDialog"
    title: "Информация"
    text: "Для статистики по просмотренным сериям и времени просмотра учитывается только длительность серий тех релизов, которые добавлены в список «Просмотрено». Данные обновляются раз в несколько часов."
}
