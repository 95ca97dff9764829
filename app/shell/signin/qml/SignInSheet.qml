pragma Singleton
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The one way to open the sign-in sheet: open(host, startInRegistration,
// signedInCallback, clearBarrier), or openWhenMade with the first three and a
// callback. A clear barrier leaves the page behind undimmed (the TV shell's).
QtObject {
    id: sheets
    property Component sheetComponent: null
    // Sheets being made by openWhenMade.
    property int making: 0
    property IncubationPump pump: IncubationPump {
        running: sheets.making > 0
    }

    function properties(startInRegistration, signedInCallback, clearBarrier) {
        return {
            startInRegistration: !!startInRegistration,
            signedInCallback: signedInCallback || null,
            clearBarrier: !!clearBarrier
        }
    }

    function open(host, startInRegistration, signedInCallback, clearBarrier) {
        if (!sheetComponent) sheetComponent = Qt.createComponent(Qt.resolvedUrl("SignInScreen.qml"))
        const sheet = sheetComponent.createObject(host, sheets.properties(startInRegistration, signedInCallback,
                                                                          clearBarrier))
        if (!sheet) console.warn(sheetComponent.errorString())
        else (sheet as Popup).open()
        return sheet
    }

    // The same sheet made by incubation, a slice each turn, and opened once
    // whole; made(sheet) gets it open, or null when it could not be made.
    // Made in one go, the sheet held the interface thread for its whole tree.
    function openWhenMade(host, startInRegistration, signedInCallback, made) {
        if (!sheetComponent) sheetComponent = Qt.createComponent(Qt.resolvedUrl("SignInScreen.qml"))
        const incubator = sheetComponent.incubateObject(host, sheets.properties(startInRegistration, signedInCallback, false),
                                                        Qt.Asynchronous)
        if (!incubator) {
            console.warn(sheetComponent.errorString())
            made(null)
            return
        }
        const finish = function() {
            const sheet = incubator.status === Component.Ready ? incubator.object : null
            if (!sheet) console.warn(sheetComponent.errorString())
            else (sheet as Popup).open()
            made(sheet)
        }
        if (incubator.status !== Component.Loading) {
            finish()
            return
        }
        sheets.making += 1
        incubator.onStatusChanged = function(status) {
            if (status === Component.Loading)
                return
            sheets.making -= 1
            finish()
        }
    }
}
