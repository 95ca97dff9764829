#pragma once

// The failures that end a download the user cancelled. Their text forms are
// user texts in the app language at the time of the failure, so a notice
// built from the failure reads as the cancellation itself.

#include "core/errors.h"

namespace quorvinel {

// A cancelled download of an update installer.
class UpdateDownloadCancelled : public AppException {
public:
    UpdateDownloadCancelled();
};

// A cancelled download of an episode.
class EpisodeDownloadCancelled : public AppException {
public:
    EpisodeDownloadCancelled();
};

}  // namespace quorvinel
