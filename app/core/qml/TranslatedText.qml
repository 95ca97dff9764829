import QtQuick
import Quorvinel.Core

// A text view showing a Russian source text in the app's language,
// translated again whenever the language changes.
Text {
    property string sourceText
    text: AppTexts.language, AppTexts.tr(sourceText)
}
