import QtQuick
import Quorvinel.Shell.Title

// "Описание" with its accent bar over the description.
TitleSectionCard {
    id: section
    property string text

    Column {
        width: parent.width
        spacing: 12
        TitleSectionHeader {
            title: qsTr("Описание")
            accentColor: section.accentColor
        }
        AnimeDescriptionBlock {
            width: parent.width
            text: section.text
            accentColor: section.accentColor
        }
    }
}
