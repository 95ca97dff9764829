#pragma once

// The title area's start-up: the server's title lookup becomes the app's
// fetchAnimeById, and the test switch --quorvinel-test-open-title=ID[:TAB[:play]]
// opens a title once the root shell is up.

#include <QStringList>

#include <optional>

namespace quorvinel {

struct TestOpenTitle {
    qint64 id = 0;
    int tab = 0;
    bool startWatching = false;
};
// The switch's value; none without the switch or with an unusable id.
std::optional<TestOpenTitle> parseTestOpenTitleSwitch(const QStringList& arguments);

// Waits for the root shell, looks the title up and opens it; does nothing
// without the switch.
void scheduleTestOpenTitle(const QStringList& arguments);

}  // namespace quorvinel
