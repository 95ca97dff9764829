#pragma once

// Whether a link from a title record names an address a player can open: the
// site writes placeholders ("null", "#", script links) and wrapped forms
// ("…video=<link>", "<link>||<label>", stray brackets and quotes).

#include <QString>

namespace quorvinel {

bool isPlayableVideoLink(const QString& link);

}  // namespace quorvinel
