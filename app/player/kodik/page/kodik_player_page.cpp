#include "player/kodik/page/kodik_player_page.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

QString pageScriptBody() {
    static const QString body = [] {
        QFile file(QStringLiteral(":/quorvinel/kodik/kodik_player_page.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical("The voice-over page script is missing from the resources");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return body;
}

Json domainList(const QStringList& domains) {
    Json list = Json::array();
    for (const QString& domain : domains) {
        const QString key = domain.trimmed().toLower();
        if (!key.isEmpty()) list.push_back(toJson(key));
    }
    return list;
}

QString boolLiteral(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

KodikPlayerPageInputs KodikPlayerPageInputs::of(const KodikPlayerScreenArguments& arguments,
                                                const QString& playerUrl, double volume) {
    KodikPlayerPageInputs inputs;
    inputs.playerUrl = playerUrl;
    inputs.disableTranslationUrlFallback = !arguments.lockTranslation;
    inputs.windowsEpisodeHandledByUrl = arguments.episode.value_or(0) >= 1;
    inputs.windowsNeedsResumeSeek =
        !arguments.startFromBeginning && arguments.startPositionSeconds.value_or(0) > 2;
    inputs.windowsNeedsAutoplayHold =
        inputs.windowsNeedsResumeSeek ||
        (!arguments.lockTranslation &&
         (arguments.translationId.value_or(0) >= 1 || !arguments.translationTitle.trimmed().isEmpty()));
    inputs.initialVolume = volume;
    return inputs;
}

QString kodikVolumeLiteral(double volume) {
    const double clamped = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
    return QString::number(clamped, 'f', 3);
}

QString kodikScriptJson(const Json& value) {
    QString text = dumpJsonText(value);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<':
            out += QLatin1String("\\u003c");
            break;
        case u'>':
            out += QLatin1String("\\u003e");
            break;
        case u'&':
            out += QLatin1String("\\u0026");
            break;
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString kodikHtmlAttribute(const QString& text) { return text.toHtmlEscaped(); }

QString kodikPlayerPageHtml(const KodikPlayerPageInputs& inputs) {
    QString body = pageScriptBody();
    body.replace(QLatin1String(kKodikVolumeToken), kodikVolumeLiteral(inputs.initialVolume));

    QString html;
    html += QStringLiteral(
        "<!DOCTYPE html>\n"
        "<html>\n"
        "<head>\n"
        "<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, maximum-scale=1.0, "
        "user-scalable=no\">\n"
        "<style>\n"
        "html, body { width: 100%; height: 100%; width: 100vw; height: 100vh; margin: 0; padding: 0; "
        "background: #000; overflow: hidden; -webkit-user-select: none; user-select: none; zoom: 1; "
        "transform: none; }\n"
        "#kodik { position: fixed; inset: 0; width: 100vw; height: 100vh; display: block; border: 0; "
        "outline: none; transform: translateZ(0); }\n"
        "#kodik:focus { border: 0; outline: none; }\n"
        "</style>\n"
        "</head>\n"
        "<body tabindex=\"0\">\n");
    html += QStringLiteral("<iframe id=\"kodik\" tabindex=\"0\" src=\"") + kodikHtmlAttribute(inputs.playerUrl) +
            QStringLiteral("\" allowfullscreen allow=\"autoplay *; fullscreen *\"></iframe>\n");
    html += QStringLiteral("<script>\n(function () {\n");
    html += QStringLiteral("var playerUrl = ") + kodikScriptJson(toJson(inputs.playerUrl)) + QStringLiteral(";\n");
    html += QStringLiteral("var disableTranslationUrlFallback = ") +
            boolLiteral(inputs.disableTranslationUrlFallback) + QStringLiteral(";\n");
    html += QStringLiteral("var hostControlsKodikHotkeys = ") + boolLiteral(inputs.hostControlsKodikHotkeys) +
            QStringLiteral(";\n");
    html += QStringLiteral("var hideNativeKodikControls = ") + boolLiteral(inputs.hideNativeKodikControls) +
            QStringLiteral(";\n");
    html += QStringLiteral("var windowsEpisodeHandledByUrl = ") + boolLiteral(inputs.windowsEpisodeHandledByUrl) +
            QStringLiteral(";\n");
    html += QStringLiteral("var windowsNeedsResumeSeek = ") + boolLiteral(inputs.windowsNeedsResumeSeek) +
            QStringLiteral(";\n");
    html += QStringLiteral("var windowsNeedsAutoplayHold = ") + boolLiteral(inputs.windowsNeedsAutoplayHold) +
            QStringLiteral(";\n");
    html += QStringLiteral("var allowedPlayerDomains = ") + kodikScriptJson(domainList(inputs.allowedPlayerDomains)) +
            QStringLiteral(";\n");
    html += body;
    if (!body.endsWith(u'\n')) html += u'\n';
    html += QStringLiteral("})();\n</script>\n</body>\n</html>\n");
    return html;
}

QString kodikBlankPageHtml() {
    return QStringLiteral("<!DOCTYPE html><html><body style=\"margin:0;background:#000;\"></body></html>");
}

}  // namespace quorvinel
