#include "core/ui/load_error_texts.h"

#include "core/texts/translate.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

bool namesSignatureRejection(const QString& lower) {
    return lower.contains(u"too many invalid app auth attempts") || lower.contains(u"invalid app auth")
           || (lower.contains(u"app_auth") && lower.contains(u"attempt"));
}

std::optional<QString> optionalText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

}  // namespace

std::optional<QString> friendlyLoadErrorText(const std::optional<QString>& details) {
    if (!details) return std::nullopt;
    const QString trimmed = details->trimmed();
    if (trimmed.isEmpty()) return QString();
    if (namesSignatureRejection(trimmed.toLower())) {
        return translateText(QStringLiteral(
            "Сервер временно отклонил авторизацию приложения. Обычно это проходит после проверки сети, времени "
            "устройства или смены маршрута подключения."));
    }
    return trimmed;
}

bool looksLikeConnectionProblem(const QString& title, const std::optional<QString>& details) {
    const QString text = title.toLower() + QLatin1Char(' ') + (details ? details->toLower() : QString());
    static const char16_t* const kMarks[] = {
        u"не удалось загрузить", u"сервер", u"соединен", u"интернет", u"слишком много", u"ошибка",
        u"не вдалося завантажити", u"підключ", u"помилка",
        u"failed to load", u"server", u"connection", u"internet", u"timeout", u"too many",
        u"api", u"auth",
    };
    return std::any_of(std::begin(kMarks), std::end(kMarks),
                       [&](const char16_t* mark) { return text.contains(QStringView(mark)); });
}

QString appToastDisplayText(const QString& message) {
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty() || !namesSignatureRejection(trimmed.toLower())) return message;
    return translateText(QStringLiteral(
        "Сервер временно отклонил авторизацию приложения. Проверьте интернет, время на устройстве или "
        "попробуйте VPN."));
}

double AppToastCardGeometry::width(double windowWidth) const {
    const double room = std::max(0.0, windowWidth - 2 * sideMargin);
    return std::max(0.0, std::min(maxWidth, room));
}

AppToastCardGeometry appToastCardGeometry(double windowWidth, double topViewPadding) {
    const double width = std::isfinite(windowWidth) && windowWidth > 0 ? windowWidth : 420;
    AppToastCardGeometry geometry;
    if (width >= 720) {
        geometry.sideMargin = 24;
        geometry.maxWidth = 560;
    } else {
        geometry.sideMargin = 12;
        geometry.maxWidth = width - 24;
    }
    geometry.topMargin = topViewPadding > 0 ? 8 : 14;
    return geometry;
}

QString LoadErrorTexts::friendly(const QVariant& details) const {
    return friendlyLoadErrorText(optionalText(details)).value_or(QString());
}

bool LoadErrorTexts::looksLikeConnectionProblem(const QString& title, const QVariant& details) const {
    return quorvinel::looksLikeConnectionProblem(title, optionalText(details));
}

QString LoadErrorTexts::toastText(const QString& message) const { return appToastDisplayText(message); }

double LoadErrorTexts::toastSideMargin(double windowWidth) const {
    return appToastCardGeometry(windowWidth).sideMargin;
}

double LoadErrorTexts::toastWidth(double windowWidth) const {
    const double width = std::isfinite(windowWidth) && windowWidth > 0 ? windowWidth : 420;
    return appToastCardGeometry(width).width(width);
}

double LoadErrorTexts::toastTopMargin(double topViewPadding) const {
    return appToastCardGeometry(420, topViewPadding).topMargin;
}

}  // namespace quorvinel

#include "moc_load_error_texts.cpp"
