#include "ads/ad_link_guard.h"

#include "ads/ad_screen_state.h"
#include "core/async/clock.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace quorvinel {

std::optional<QUrl> adLinkFromPageMessage(const QString& message) {
    const QString text = message.trimmed();
    if (text.isEmpty()) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError) {
        if (!document.isObject()) return std::nullopt;
        const QJsonObject object = document.object();
        if (object.value(QStringLiteral("channel")).toString() != QLatin1String("AdExternalLink")) return std::nullopt;
        QString address = object.value(QStringLiteral("url")).toString();
        if (address.trimmed().isEmpty()) address = object.value(QStringLiteral("href")).toString();
        return adLinkFrom(address);
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return adLinkFrom(text);
}

bool AdLinkGuard::tryBegin(const QUrl& url) {
    if (opening_ || !isAdLinkAllowed(url)) return false;
    const auto now = clock::steadyNow();
    if (last_ && now - *last_ < kMinGap) return false;
    last_ = now;
    opening_ = true;
    return true;
}

}  // namespace quorvinel
