pragma Singleton
import QtQuick
import QtQuick.Controls

// The one way to open the sign-in sheet: open(host, startInRegistration, signedInCallback).
QtObject {
    property Component sheetComponent: null

    function open(host, startInRegistration, signedInCallback) {
        if (!sheetComponent) sheetComponent = Qt.createComponent(Qt.resolvedUrl("SignInScreen.qml"))
        const sheet = sheetComponent.createObject(host, {
            startInRegistration: !!startInRegistration,
            signedInCallback: signedInCallback || null
        })
        if (!sheet) console.warn(sheetComponent.errorString())
        else (sheet as Popup).open()
        return sheet
    }
}
