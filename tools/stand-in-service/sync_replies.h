#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace standin {

// Device sync of the stand-in's accounts, kept in memory:
// "getDeviceSyncState" reads the account's records and deletions changed
// after "since_revision" (everything without it); "syncDeviceProgress"
// stores one numbered batch and answers with the changes since its base
// revision. A record replaces the held one of its key unless that one is
// newer; a deletion removes a record not newer than it. Every accepted
// change raises the revision by one. A batch must carry the next client
// sequence of the calling install ("X-App-Install-Id"): "client_seq_gap"
// above it, "stale_client_seq" at or below it, except the same batch sent
// again, which is answered without a change. Replies hold at most 100
// records and deletions a page, in revision order. "setDeviceSyncPreferences"
// switches sync and automatic sync and answers the state since "cursor".
//
// The demo account (1) has sync and automatic sync on and two records
// (titles 1001 and 1002); the others start with sync off. Calls name an
// account by "user_id" and "user_hash". The fault switches "error",
// "error-silent", "non-json", "auth-rejected" and "no-rest" fail a call
// before it reaches the accounts; "reset_required" marks the next reply to
// each install as a reset (once per install), "ignored" reports one ignored change per upload, "stale-revision"
// answers with revision "0", "unconfirmed-seq" answers an upload with the
// sequence before its own and "stuck-cursor" pages for ever without
// moving the cursor on.
class DeviceSyncStandIn {
public:
    using Clock = std::function<qint64()>;

    DeviceSyncStandIn();

    void setClock(Clock clock);
    // Back to the starting records.
    void reset();
    // The server losing every device's batch count (a restore of its
    // database): the next batch of a device is then ahead of it.
    void forgetClientSequences();

    static constexpr size_t kPageSize = 100;

    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches, const std::string& installId = {});

    static bool isSyncMethod(const std::string& method);

private:
    struct Entry {
        Json item;  // null: deleted
        qint64 atMs = 0;
        qint64 revision = 0;
    };
    struct Account {
        bool enabled = false;
        bool autoSync = false;
        qint64 revision = 0;
        std::map<std::string, qint64> lastClientSeq;  // by install id
        std::map<std::string, Entry> entries;         // by sync key
        std::map<std::string, std::set<std::string>> batches;
        std::map<std::string, qint64> seenAtMs;  // the installs that called, for the device list
        std::set<std::string> resetSent;         // installs told to reset once
        Json otherDevices = Json::array();       // fixture devices that never call
    };

    qint64 now() const;
    Json stateSince(Account& account, qint64 since, qint64 ignored, const std::string& installId,
                    const QSet<QString>& switches);
    Json upload(Account& account, const Json& request, const std::string& installId, const QSet<QString>& switches);
    bool store(Account& account, const std::string& key, Json item, qint64 atMs);

    Clock clock_;
    std::map<qint64, Account> accounts_;
};

}  // namespace standin
