#pragma once

// AnimeDetails::fromSitePost (declared with the record) reads one raw post;
// isMissingColumnError tells the single-title load that the server lacks the
// extended field list, so the request is repeated once without it.

#include <QString>

#include <exception>

namespace quorvinel {

bool isMissingColumnError(const QString& failureText);
bool isMissingColumnError(const std::exception& failure);
bool isMissingColumnError(std::exception_ptr failure);

}  // namespace quorvinel
