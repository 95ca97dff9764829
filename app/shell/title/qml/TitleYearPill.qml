import QtQuick

// The metadata card's year; tappable when the year is a site category.
TitleMetaPill {
    objectName: "mobile-anime-year-pill"
    actionKey: "mobile-anime-year-action"
    iconName: "calendar_today"
}
