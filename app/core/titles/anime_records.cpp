#include "core/titles/anime_records.h"

namespace quorvinel {
namespace {

template <typename T>
QVariant optionalValue(const std::optional<T>& value) {
    // QML sees a none as null.
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

Json optionalJson(const std::optional<QString>& value) { return value ? toJson(*value) : Json(); }

}  // namespace

Json AnimeEpisodeLink::toMap() const { return Json{{"title", title.toStdString()}, {"link", link.toStdString()}}; }

QVariant AnimeCharacter::imageUrlValue() const { return optionalValue(imageUrl); }

Json AnimeCharacter::toMap() const { return Json{{"name", name.toStdString()}, {"image_url", optionalJson(imageUrl)}}; }

Json AnimeCategory::toMap() const { return Json{{"id", id}, {"name", name.toStdString()}}; }

QVariant FranchiseEntry::postIdValue() const { return optionalValue(postId); }
QVariant FranchiseEntry::urlValue() const { return optionalValue(url); }
QVariant FranchiseEntry::linkedTitleValue() const { return optionalValue(linkedTitle); }
QVariant FranchiseEntry::detailsValue() const { return optionalValue(details); }
QVariant FranchiseEntry::yearValue() const { return optionalValue(year); }

Json FranchiseEntry::toMap() const {
    Json map = Json::object();
    map["id"] = postId ? Json(*postId) : Json();
    map["title"] = title.toStdString();
    map["url"] = optionalJson(url);
    map["linked_title"] = optionalJson(linkedTitle);
    map["details"] = optionalJson(details);
    map["year"] = optionalJson(year);
    return map;
}

}  // namespace quorvinel

#include "moc_anime_records.cpp"
