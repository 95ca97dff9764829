import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.AuthGate

// The gate's hero: the kind's badge and title, the headline, the body text,
// the showcase card and, when asked, the sign-in and registration buttons.
Rectangle {
    id: hero
    objectName: "auth-gate-hero-panel"
    required property AuthGatePanelState content
    property bool showButtons: false
    property var signInAction: null
    property var registrationAction: null

    implicitHeight: heroColumn.implicitHeight + 40
    radius: 24
    color: AppColors.card
    border.color: AppColors.outlineVariant

    Column {
        id: heroColumn
        x: 20
        y: 20
        width: hero.width - 40
        spacing: 14

        Row {
            id: titleRow
            width: heroColumn.width
            spacing: 12
            Rectangle {
                width: 44
                height: 44
                radius: 22
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                AppIcon { anchors.centerIn: parent; name: hero.content.icon; size: 24; color: AppColors.primaryText }
            }
            Text {
                width: titleRow.width - 44 - 24 - 24
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(hero.content.title)
                color: AppColors.surfaceForeground
                font.pixelSize: 16
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "auto_awesome"; size: 22; color: AppColors.primaryText }
        }
        Text {
            width: heroColumn.width
            text: qsTr(hero.content.headline)
            color: AppColors.surfaceForeground
            font.pixelSize: 26
            font.weight: Font.Black
            wrapMode: Text.Wrap
        }
        Text {
            width: heroColumn.width
            text: qsTr(hero.content.body)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 15
            wrapMode: Text.Wrap
        }
        AuthGateShowcaseCard {
            width: heroColumn.width
            content: hero.content
        }
        AuthGateActionRow {
            visible: hero.showButtons
            width: heroColumn.width
            signInLabel: hero.content.signInLabel
            registrationLabel: hero.content.registrationLabel
            signInAction: hero.signInAction
            registrationAction: hero.registrationAction
        }
    }
}
