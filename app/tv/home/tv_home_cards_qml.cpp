#include "tv/home/tv_home_cards_qml.h"

#include "core/texts/translate.h"
#include "tv/home/tv_home_cards.h"

namespace quorvinel::tv {

QString TvHomeCards::badge(const QVariant& title) const {
    if (!title.canConvert<AnimeDetails>()) return translateText(QStringLiteral("Смотреть"));
    return translateText(tvCarouselCardBadge(title.value<AnimeDetails>()));
}

QString TvHomeCards::ratingText(const QVariant& title) const {
    if (!title.canConvert<AnimeDetails>()) return QString();
    const auto rating = title.value<AnimeDetails>().rating();
    return rating ? tvRatingText(*rating) : QString();
}

}  // namespace quorvinel::tv

#include "moc_tv_home_cards_qml.cpp"
