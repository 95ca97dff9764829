import QtQuick

// A text view showing a Russian source text in the app's language,
// translated again whenever the language changes.
Text {
    property string sourceText
    // The app's translator answers qsTr for any context.
    text: qsTr(sourceText)
}
