#include "rooms/kodik/watch_room_kodik_page.h"

#include "core/json.h"
#include "core/voiceover/kodik_links.h"
#include "player/kodik/page/kodik_player_page.h"

#include <QFile>

namespace quorvinel {
namespace {

QString roomPageScript() {
    static const QString body = [] {
        QFile file(QStringLiteral(":/quorvinel/rooms/watch_room_kodik_page.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical("The room page script is missing from the resources");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return body;
}

Json roomDomainList(const QStringList& domains) {
    Json list = Json::array();
    for (const QString& domain : domains) {
        const QString key = domain.trimmed().toLower();
        if (!key.isEmpty()) list.push_back(toJson(key));
    }
    return list;
}

const char kRoomPageHead[] = R"HTML(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1.0">
<style>
html, body { width: 100%; height: 100%; margin: 0; padding: 0; background: #000; overflow: hidden;
  -webkit-user-select: none; user-select: none; }
#kodik { position: fixed; inset: 0; width: 100%; height: 100%; border: 0; display: block; z-index: 1; }
.watch-room-tap-shield { position: fixed; inset: 0; z-index: 9; background: transparent; }
.kodik-bottom-mask { position: fixed; left: 0; right: 0; bottom: 0; height: 132px; z-index: 10;
  pointer-events: none;
  background: linear-gradient(to top, rgba(0, 0, 0, 0.98) 0%, rgba(0, 0, 0, 0.74) 45%, rgba(0, 0, 0, 0) 100%); }
body.watch-room-ad-click-through .watch-room-tap-shield,
body.watch-room-ad-click-through .kodik-bottom-mask { display: none; }
</style>
</head>
<body>
)HTML";

}  // namespace

QString watchRoomKodikPageHtml(const WatchRoomKodikPageInputs& inputs) {
    QString html = QString::fromUtf8(kRoomPageHead);
    html += QStringLiteral("<iframe id=\"kodik\" src=\"") + kodikHtmlAttribute(inputs.playerUrl) +
            QStringLiteral("\" allowfullscreen allow=\"autoplay; fullscreen\"></iframe>\n");
    html += QStringLiteral("<div id=\"watch-room-tap-shield\" class=\"watch-room-tap-shield\"></div>\n");
    html += QStringLiteral("<div class=\"kodik-bottom-mask\"></div>\n");
    html += QStringLiteral("<script>\n(function () {\n\"use strict\";\n");
    html += QStringLiteral("var initialCanControl = ") +
            (inputs.canControl ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(";\n");
    html += QStringLiteral("var playerUrl = ") + kodikScriptJson(toJson(inputs.playerUrl)) + QStringLiteral(";\n");
    html += QStringLiteral("var playerHostKey = ") +
            kodikScriptJson(toJson(kodikLinkHostKey(inputs.playerUrl).value_or(QString()))) + QStringLiteral(";\n");
    html += QStringLiteral("var allowedPlayerDomains = ") +
            kodikScriptJson(roomDomainList(inputs.allowedPlayerDomains)) + QStringLiteral(";\n");
    const QString body = roomPageScript();
    html += body;
    if (!body.endsWith(u'\n')) html += u'\n';
    html += QStringLiteral("})();\n</script>\n</body>\n</html>\n");
    return html;
}

}  // namespace quorvinel
