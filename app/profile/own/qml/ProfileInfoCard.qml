import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The owner's "О себе", signature and city, each with its editor.
ProfileSectionCard {
    id: card
    objectName: "profileInfoCard"
    required property UserProfileScreenState screenState
    property bool inRail: false
    property int aboutLines: 6
    property int signatureLines: 4
    property int cityLines: 2
    readonly property var account: card.screenState.account

    component Divider: Rectangle {
        width: parent.width
        height: 1
        color: AppColors.outlineVariant
    }

    Column {
        width: parent.width
        spacing: 8
        Text {
            visible: card.inRail
            text: qsTr("Информация")
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        ProfileInfoField {
            objectName: "profileInfoAbout"
            width: parent.width
            title: "О себе"
            icon: "person_outline"
            value: card.account !== undefined ? card.account.about : ""
            emptyText: "Пока пусто. Нажми на карандаш, чтобы добавить."
            maximumLines: card.aboutLines
            busy: card.screenState.busy
            onEdit: card.screenState.editAboutText()
        }
        Divider {}
        ProfileInfoField {
            objectName: "profileInfoSignature"
            width: parent.width
            title: "Подпись"
            icon: "draw"
            value: card.account !== undefined ? card.account.signature : ""
            emptyText: "Подпись пока пустая. Нажми на карандаш, чтобы добавить."
            maximumLines: card.signatureLines
            busy: card.screenState.busy
            onEdit: card.screenState.editSignature()
        }
        Divider {}
        ProfileInfoField {
            objectName: "profileInfoCity"
            width: parent.width
            title: "Город"
            icon: "location_on"
            value: card.account !== undefined ? card.account.city : ""
            emptyText: "Город пока не указан. Нажми на карандаш, чтобы добавить."
            maximumLines: card.cityLines
            busy: card.screenState.busy
            onEdit: card.screenState.editCity()
        }
    }
}
