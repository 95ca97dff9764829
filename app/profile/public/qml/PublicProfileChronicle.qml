import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views

// The account chronicle of the shown user: the registration date, the last
// activity, the online state and the e-mail this viewer may see.
Item {
    id: chronicle
    objectName: "publicProfileChronicle"
    required property PublicProfileState screenState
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

    implicitHeight: card.implicitHeight + 2 * chronicle.padding

    AccountChronicleCard {
        id: card
        x: chronicle.padding
        y: chronicle.padding
        width: chronicle.width - 2 * chronicle.padding
        height: implicitHeight
        userId: chronicle.shown ? chronicle.shown.id : 0
        registration: chronicle.shown ? chronicle.shown.registeredAt : null
        lastActivity: chronicle.lastActivity
        onlineNow: chronicle.online
        email: chronicle.email
    }
}
