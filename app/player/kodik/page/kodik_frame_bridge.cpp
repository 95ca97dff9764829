#include "player/kodik/page/kodik_frame_bridge.h"

#include "core/json.h"
#include "player/kodik/page/kodik_player_page.h"

#include <QFile>

namespace quorvinel {
namespace {

QString bridgeBody() {
    static const QString body = [] {
        QFile file(QStringLiteral(":/quorvinel/kodik/kodik_frame_bridge.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical("The voice-over frame bridge is missing from the resources");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return body;
}

QString textLiteral(const QString& text) { return kodikScriptJson(toJson(text)); }

}  // namespace

QString kodikFrameBridgeScript(const KodikFrameBridgeInputs& inputs) {
    Json fragments = Json::array();
    for (const QString& fragment : inputs.hostFragments) {
        const QString key = fragment.trimmed().toLower();
        if (!key.isEmpty()) fragments.push_back(toJson(key));
    }
    const qint64 id = inputs.translationId.value_or(0);
    QString script = QStringLiteral("(function () {\n\"use strict\";\n");
    script += QStringLiteral("var savedSnapshotText = ") + textLiteral(inputs.savedSnapshot.trimmed()) + QStringLiteral(";\n");
    script += QStringLiteral("var targetTranslationIdText = ") + textLiteral(id >= 1 ? QString::number(id) : QString()) +
              QStringLiteral(";\n");
    script += QStringLiteral("var targetTranslationTitleText = ") + textLiteral(inputs.translationTitle.trimmed()) +
              QStringLiteral(";\n");
    script += QStringLiteral("var restoreSessionKey = ") + textLiteral(inputs.restoreKey.trimmed()) + QStringLiteral(";\n");
    script += QStringLiteral("var hideNativeKodikControls = ") +
              (inputs.hideNativeControls ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(";\n");
    script += QStringLiteral("var kodikHostFragments = ") + kodikScriptJson(fragments) + QStringLiteral(";\n");
    script += QStringLiteral("var wrapperHostLabel = ") + textLiteral(inputs.wrapperHostLabel.trimmed().toLower()) +
              QStringLiteral(";\n");
    script += bridgeBody();
    if (!script.endsWith(u'\n')) script += u'\n';
    script += QStringLiteral("})();\n");
    return script;
}

}  // namespace quorvinel
