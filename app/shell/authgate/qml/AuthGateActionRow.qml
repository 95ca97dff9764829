import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The sign-in (filled) and registration (outlined) buttons, equal in width,
// 10 apart, at least 48 high, always enabled.
Item {
    id: row
    property string signInLabel
    property string registrationLabel
    property var signInAction: null
    property var registrationAction: null

    implicitHeight: 48
    height: implicitHeight

    Button {
        id: signIn
        objectName: "authGateSignInButton"
        width: (row.width - 10) / 2
        height: 48
        padding: 8
        onClicked: {
            const action = row.signInAction
            if (action) action()
        }
        background: Rectangle {
            radius: 14
            color: signIn.down ? Qt.darker(AppColors.primary, 1.15)
                 : signIn.hovered ? Qt.lighter(AppColors.primary, 1.08) : AppColors.primary
        }
        contentItem: Item {}
        FocusRing { objectName: "authGateSignInFocusRing"; shown: signIn.visualFocus; shape: signIn.background }

        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon { id: signInIcon; name: "login"; size: 20; color: AppColors.primaryForeground; anchors.verticalCenter: parent.verticalCenter }
            // A long label shrinks to fit the button instead of being cut.
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(signInMetrics.advanceWidth + 1, signIn.availableWidth - signInIcon.width - 16)
                text: signInMetrics.text
                color: AppColors.primaryForeground
                font: signInMetrics.font
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
        }
        TextMetrics {
            id: signInMetrics
            text: qsTr(row.signInLabel)
            font.pixelSize: 15
            font.weight: Font.Bold
        }
    }
    Button {
        id: register
        objectName: "authGateRegisterButton"
        x: signIn.width + 10
        width: (row.width - 10) / 2
        height: 48
        padding: 8
        onClicked: {
            const action = row.registrationAction
            if (action) action()
        }
        background: Rectangle {
            radius: 14
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b,
                           register.down ? 0.12 : register.hovered ? 0.06 : 0)
            border.color: AppColors.primary
            border.width: 1.5
        }
        contentItem: Item {}
        FocusRing { objectName: "authGateRegisterFocusRing"; shown: register.visualFocus; shape: register.background }

        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon { id: registerIcon; name: "person_add_alt_1"; size: 20; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(registerMetrics.advanceWidth + 1, register.availableWidth - registerIcon.width - 16)
                text: registerMetrics.text
                color: AppColors.primaryText
                font: registerMetrics.font
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
            }
        }
        TextMetrics {
            id: registerMetrics
            text: qsTr(row.registrationLabel)
            font.pixelSize: 15
            font.weight: Font.Bold
        }
    }
}
