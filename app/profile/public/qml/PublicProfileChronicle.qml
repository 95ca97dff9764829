import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// The account chronicle of the shown user: the chronicle card (a later
// section, placed through `card`), given the registration date, the last
// activity, the online state and the e-mail this viewer may see; until it
// lands, those lines in a section card.
Item {
    id: chronicle
    objectName: "publicProfileChronicle"
    required property PublicProfileState screenState
    property Component card: null
    property real padding: 0
    readonly property var shown: chronicle.screenState.profileValue
    readonly property var lastActivity: {
        // Read first, so the binding follows every rebuild.
        if (chronicle.screenState.buildGeneration < 0) return null;
        return chronicle.screenState.lastActivity();
    }
    readonly property string email: {
        // Read first, so the binding follows every rebuild.
        if (chronicle.screenState.buildGeneration < 0) return "";
        return chronicle.screenState.chronicleEmail();
    }
    readonly property bool online: {
        // Read first, so the binding follows every rebuild.
        if (chronicle.screenState.buildGeneration < 0) return false;
        return chronicle.screenState.onlineNow();
    }

    implicitHeight: (chronicle.card ? loader.implicitHeight : column.implicitHeight + 32) + 2 * chronicle.padding

    Loader {
        id: loader
        x: chronicle.padding
        y: chronicle.padding
        width: chronicle.width - 2 * chronicle.padding
        active: chronicle.card !== null
        sourceComponent: chronicle.card
    }
    PublicProfileSectionCard {
        visible: !chronicle.card
        x: chronicle.padding
        y: chronicle.padding
        width: chronicle.width - 2 * chronicle.padding
        height: column.implicitHeight + 32
        backdrop: {
            // Read first, so the binding follows every rebuild.
            if (chronicle.screenState.buildGeneration < 0) return false;
            return chronicle.screenState.cardsUnderBackdrop();
        }
    }
    Column {
        id: column
        visible: !chronicle.card
        x: chronicle.padding + 16
        y: chronicle.padding + 16
        width: chronicle.width - 2 * chronicle.padding - 32
        spacing: 6
        Text {
            objectName: "chronicleLastActivity"
            text: chronicle.online ? qsTr("Сейчас в сети")
                                   : AppTexts.fill(qsTr("Был в сети {date}"),
                                                   { date: PublicProfileRules.lastSeenLabel(chronicle.lastActivity) })
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
        Text {
            objectName: "chronicleEmail"
            visible: chronicle.email !== ""
            text: chronicle.email
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            textFormat: Text.PlainText
        }
    }
}
