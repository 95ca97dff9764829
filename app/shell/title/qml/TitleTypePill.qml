import QtQuick

// The metadata card's type: a pill of at most 86, or for films a full-width row.
TitleMetaPill {
    id: pill
    objectName: pill.filmRow ? "mobile-anime-film-type-row" : "mobile-anime-type-pill"
    actionKey: "mobile-anime-type-action"
    typePill: true
    iconName: pill.filmRow ? "movie" : "tv"
    maxWidth: pill.filmRow ? 10000 : 86
}
