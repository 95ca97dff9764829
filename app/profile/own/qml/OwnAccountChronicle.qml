import QtQuick
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The account chronicle of the signed-in user, from their own account.
AccountChronicleCard {
    id: chronicle
    objectName: "owner-account-chronicle"
    required property UserProfileScreenState screenState
    readonly property var account: chronicle.screenState.account

    height: implicitHeight
    userId: chronicle.account ? chronicle.account.id : 0
    registration: chronicle.account ? chronicle.account.registeredAt : null
    lastActivity: chronicle.account ? chronicle.account.lastOnlineAt : null
    // The signed-in user is here: online unless the account says otherwise.
    onlineNow: chronicle.account ? chronicle.account.isOnline !== false : false
    // Only an e-mail the account chose to show.
    email: chronicle.account && chronicle.account.showEmail === true ? chronicle.account.email.trim() : ""
}
