#pragma once

// Makes the download service the work of the app's download queue. Runs
// once when the program loads; tests that run real downloads through the
// queue call it themselves.

namespace quorvinel {

void installEpisodeDownloadQueueRunner();

}  // namespace quorvinel
