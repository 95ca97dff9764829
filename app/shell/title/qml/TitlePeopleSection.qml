import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The title's characters and screenshots, built once the section comes near
// the visible area (at once in the compact form).
LazyRevealBuilder {
    id: section
    objectName: "anime-details-people-section"
    property AnimeDetailsPageState pageState: null
    property var characters: []
    property var screenshots: []
    property color accentColor: "#4A90FF"
    property bool compact: false
    readonly property TitlePeopleCard card: section.content as TitlePeopleCard

    placeholderHeight: section.compact ? 122 : 180
    revealMargin: section.compact ? 180 : 220
    deferred: !section.compact
    builder: Component {
        TitlePeopleCard {}
    }

    Binding {
        target: section.content
        property: "pageState"
        value: section.pageState
        when: section.content !== null
    }
    Binding {
        target: section.content
        property: "characters"
        value: section.characters
        when: section.content !== null
    }
    // The screenshots only after the characters: the section picks its first
    // tab when a list arrives, and screenshots alone would pick theirs.
    Binding {
        target: section.content
        property: "screenshots"
        value: section.card !== null && section.card.characters.length === section.characters.length
               ? section.screenshots : []
        when: section.content !== null
    }
    Binding {
        target: section.content
        property: "accentColor"
        value: section.accentColor
        when: section.content !== null
    }
    Binding {
        target: section.content
        property: "compact"
        value: section.compact
        when: section.content !== null
    }
}
