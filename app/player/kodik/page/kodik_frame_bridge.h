#pragma once

// The script the web view runs at the creation of every document inside the
// player's frame: it keeps the player's own storage, its keys, its video
// state and its ads in step with the page, and brings back the saved
// voice-over inside the player's selector. Its inputs are written in as
// literals at its head, followed by the fixed body.

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

struct KodikFrameBridgeInputs {
    QString savedSnapshot;        // the player's storage as last saved, JSON text
    std::optional<qint64> translationId;
    QString translationTitle;
    QString restoreKey;           // names the restore flags of one page
    bool hideNativeControls = false;  // TV
    QStringList hostFragments;    // the player service's domains
    QString wrapperHostLabel;     // the first label of the wrapper page's host
};

QString kodikFrameBridgeScript(const KodikFrameBridgeInputs& inputs);

}  // namespace quorvinel
