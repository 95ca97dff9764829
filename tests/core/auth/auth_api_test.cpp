#include "core/apiclient/apiclient_test_support.h"
#include "core/auth/auth_api.h"
#include "core/auth/sign_in_device.h"
#include "core/auth/user_api.h"

namespace quorvinel {
namespace {

using test::failureMessage;
using test::jsonReply;
using test::kControllerPath;
using test::kRestPath;
using test::runTask;

class AuthApiTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        SignInDevice::resetForTesting();
        SignInDevice::setDeviceInfoSourceForTesting(
            [] { return Task<DeviceInfo>::fromValue({"WORKSTATION", "Linux", "Debian 12"}); });
    }
    void TearDown() override {
        SignInDevice::setDeviceInfoSourceForTesting({});
        SignInDevice::resetForTesting();
        ApiClientTestBase::TearDown();
    }

    void rest(std::deque<test::TestHttpReply> replies) { mirrors.script(0, std::move(replies), kRestPath); }
    void controller(std::deque<test::TestHttpReply> replies) { mirrors.script(0, std::move(replies), kControllerPath); }
    QList<Json> bodies(const QByteArray& path) const {
        QList<Json> result;
        for (const auto& request : mirrors.servers[0]->requests()) {
            if (request.path == path) result << bodyOf(request);
        }
        return result;
    }
    void signIn(qint64 id, const QString& hash) {
        UserAccount account;
        account.id = id;
        account.name = "me";
        account.userHash = hash;
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
};

TEST_F(AuthApiTest, SignInWithAUserMapFillsTheExtraFieldsFromASecondCall) {
    rest({jsonReply(R"({"status":"success","session_token":" tok1 ","user":{"user_id":"7","name":"kira"}})")});
    controller({jsonReply(R"({"status":"success","xfields":"city|Tver"})")});
    const UserAccount account = runTask(AuthApi::externalAuth("kira", " pw "));
    EXPECT_EQ(account.id, 7);
    EXPECT_EQ(account.userHash, "tok1");

    const Json sent = bodies(kRestPath).at(0);
    EXPECT_EQ(sent, parseJson(QByteArray(R"({"method":"externalAuth","login":"kira","password":" pw ",)"
                                         R"("platform":"windows","device_type":"desktop",)"
                                         R"("device_name":"WORKSTATION • Linux • Debian 12"})")));
    const Json xf = bodies(kControllerPath).at(0);
    EXPECT_EQ(xf["user_id"], "7");
    EXPECT_EQ(xf["user_hash"], "tok1");
    EXPECT_EQ(UserSession::instance().rememberedUserHash(7), QString("tok1"));
}

TEST_F(AuthApiTest, SignInSurvivesAFailedExtraFieldCall) {
    rest({jsonReply(R"({"status":"success","user_hash":"tok2","user":{"user_id":8,"name":"ann"}})")});
    controller({jsonReply(R"({"status":"ok","message":"nope"})")});
    const UserAccount account = runTask(AuthApi::externalAuth("ann", "pw"));
    EXPECT_EQ(account.id, 8);
    EXPECT_EQ(account.userHash, "tok2");
}

TEST_F(AuthApiTest, ASessionMapFetchesTheUserByIdWithTheNewHash) {
    rest({jsonReply(R"({"status":"success","result":"tok3","session":{"user_id":"12"}})"),
          jsonReply(R"({"status":"success","result":[{"user_id":12,"name":"lev","xfields":"a|b"}]})")});
    const UserAccount account = runTask(AuthApi::externalAuth("lev", "pw"));
    EXPECT_EQ(account.id, 12);
    EXPECT_EQ(account.userHash, "tok3");
    const Json lookup = bodies(kRestPath).at(1);
    EXPECT_EQ(lookup, parseJson(QByteArray(R"({"method":"getUsersListById","user_id":12,"user_hash":"tok3"})")));
    EXPECT_EQ(mirrors.count(0, kControllerPath), 0);
}

TEST_F(AuthApiTest, AHashAloneLooksTheLoginUpByNameOrByEmailFirst) {
    struct Case {
        const char* login;
        const char* firstMethod;
        const char* firstKey;
    };
    for (const Case& c : {Case{"mila", "getUsersListByName", "user_name"},
                          Case{"mila@example.org", "getUsersListByEmail", "email"}}) {
        InFlightRequests::resetForTesting();
        const QString user = QString(R"({"user_id":5,"name":"mila","email":"mila@example.org","xfields":"x"})");
        rest({jsonReply(R"({"status":"success","session_token":"tok4"})"),
              jsonReply(("{\"status\":\"success\",\"result\":" + user + "}").toUtf8())});
        const int before = int(bodies(kRestPath).size());
        const UserAccount account = runTask(AuthApi::externalAuth(c.login, "pw"));
        EXPECT_EQ(account.id, 5) << c.login;
        EXPECT_EQ(account.userHash, "tok4") << c.login;
        const Json lookup = bodies(kRestPath).at(before + 1);
        EXPECT_EQ(lookup["method"], c.firstMethod);
        EXPECT_EQ(lookup[c.firstKey], c.login);
    }
}

TEST_F(AuthApiTest, ReplyWithoutAUsableTokenFails) {
    for (const char* reply : {R"({"status":"success","user":{"user_id":1}})",
                              R"({"status":"success","session_token":"  "})",
                              R"({"status":"success","result":{"user_id":1}})"}) {
        rest({jsonReply(reply)});
        EXPECT_EQ(failureMessage(AuthApi::externalAuth("a", "b")), AuthApi::kNoSessionToken) << reply;
    }
}

TEST_F(AuthApiTest, LookupFailuresAndEmptyListsGiveTheLastFailure) {
    rest({jsonReply(R"({"status":"success","result":[]})"),
          jsonReply(R"({"status":"error","message":"Сервис недоступен"})")});
    EXPECT_EQ(failureMessage(AuthApi::findUserByLogin(" a@b.c ", "h")), "Сервис недоступен");
    const QList<Json> sent = bodies(kRestPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0]["email"], "a@b.c");
    EXPECT_EQ(sent[1]["user_name"], "a@b.c");

    EXPECT_EQ(failureMessage(AuthApi::findUserByLogin("  ", "h")), AuthApi::kUnexpectedUserFormat);
}

TEST_F(AuthApiTest, ALookupAnsweringWithAnotherUserIsNoMatch) {
    // The name lookup answers with somebody else; the e-mail lookup finds nobody.
    rest({jsonReply(R"({"status":"success","result":[{"user_id":99,"name":"admin","email":"root@x"}]})"),
          jsonReply(R"({"status":"success","result":[]})")});
    EXPECT_EQ(failureMessage(AuthApi::findUserByLogin("Kira", "h")), AuthApi::kUnexpectedUserFormat);

    // Letter case does not matter; the e-mail names the user as well.
    rest({jsonReply(R"({"status":"success","result":{"user_id":3,"name":"kira","email":"K@X.ORG","xfields":"x"}})")});
    EXPECT_EQ(runTask(AuthApi::findUserByLogin("k@x.org", "h")).id, 3);
}

TEST_F(AuthApiTest, FoundUserWithoutExtraFieldsTakesThemWithTheGivenOrCurrentHash) {
    signIn(4, "cur4");
    rest({jsonReply(R"({"status":"success","result":{"user_id":4,"name":"me"}})")});
    controller({jsonReply(R"({"status":"success","result":{"xfields":"city|Omsk"}})")});
    runTask(AuthApi::findUserByLogin("me", ""));
    EXPECT_EQ(bodies(kControllerPath).at(0)["user_hash"], "cur4");

    // Here a failed extra-field call fails the lookup.
    InFlightRequests::resetForTesting();
    controller({jsonReply(R"({"status":"error","message":"denied"})")});
    EXPECT_FALSE(failureMessage(AuthApi::findUserByLogin("me", "other")).isEmpty());
    EXPECT_EQ(bodies(kControllerPath).at(1)["user_hash"], "other");
}

TEST_F(AuthApiTest, ExtraFieldsNeedExactSuccessAndAHash) {
    EXPECT_EQ(runTask(UserApi::getUserXfields(0, "h")), QString());
    EXPECT_EQ(failureMessage(UserApi::getUserXfields(3, " ")), UserApi::kNoXfieldsRights);
    EXPECT_EQ(mirrors.count(0, kControllerPath), 0);

    controller({jsonReply(R"({"status":"ok","xfields":"a"})"), jsonReply(R"({"status":"ok","message":"stop"})")});
    EXPECT_EQ(failureMessage(UserApi::getUserXfields(3, "h")), UserApi::kXfieldsFailed);
    EXPECT_EQ(failureMessage(UserApi::getUserXfields(3, "h")), "stop");

    struct Case {
        const char* reply;
        const char* expected;
    };
    for (const Case& c : {Case{R"({"status":"success","xfields":"top","result":{"xfields":"inner"}})", "top"},
                          Case{R"({"status":"success","xfields":" ","result":{"xfields":"inner"}})", "inner"},
                          Case{R"({"status":"success","result":"as text"})", "as text"},
                          Case{R"({"status":"success","result":[1]})", ""}}) {
        controller({jsonReply(c.reply)});
        EXPECT_EQ(runTask(UserApi::getUserXfields(3, "h")), QString(c.expected)) << c.reply;
    }
}

TEST_F(AuthApiTest, UserByIdSendsTheBestHashAndTheRefreshFlagOnlyWithIt) {
    rest({jsonReply(R"({"status":"success","result":{"user_id":6,"name":"x","xfields":"f"}})")});
    runTask(UserApi::getUsersListById(6, true));
    EXPECT_EQ(bodies(kRestPath).at(0), parseJson(QByteArray(R"({"method":"getUsersListById","user_id":6})")));

    UserSession::instance().rememberUserHash(6, "rem6");
    InFlightRequests::resetForTesting();
    runTask(UserApi::getUsersListById(6, true));
    EXPECT_EQ(bodies(kRestPath).at(1),
              parseJson(QByteArray(R"({"method":"getUsersListById","user_id":6,"user_hash":"rem6","force_progress_refresh":"1"})")));

    signIn(6, " own6 ");
    InFlightRequests::resetForTesting();
    runTask(UserApi::getUsersListById(6));
    EXPECT_EQ(bodies(kRestPath).at(2)["user_hash"], "own6");

    rest({jsonReply(R"({"status":"success","result":[]})")});
    InFlightRequests::resetForTesting();
    EXPECT_EQ(failureMessage(UserApi::getUsersListById(6)), UserApi::kUserNotFound);
}

TEST_F(AuthApiTest, ResetCallsSendTheIdentifierAsEmailWhenItHoldsAnAt) {
    rest({jsonReply(R"({"status":"success"})")});
    const Json code = runTask(AuthApi::requestPasswordResetCode(" u@x.org "));
    EXPECT_EQ(bodies(kRestPath).at(0),
              parseJson(QByteArray(R"({"method":"requestEmailAuthCode","purpose":"reset","email":"u@x.org","identifier":"u@x.org"})")));
    EXPECT_EQ(code, parseJson(QByteArray(R"({"success":true,"status":"success","message":"Код отправлен","identifier":"u@x.org"})")));

    rest({jsonReply(R"({"status":"success","result":{"message":"Письмо ушло","ttl":600}})")});
    const Json merged = runTask(AuthApi::requestPasswordResetCode("nick"));
    EXPECT_FALSE(bodies(kRestPath).at(1).contains("email"));
    EXPECT_EQ(merged["message"], "Письмо ушло");
    EXPECT_EQ(merged["ttl"], 600);
    EXPECT_EQ(merged["identifier"], "nick");

    rest({jsonReply(R"({"status":"success"})")});
    runTask(AuthApi::resetPasswordWithCode(" 1234 ", "a@b.c", " new pass "));
    runTask(AuthApi::resetPasswordWithCode("1", " nick ", "p"));
    EXPECT_EQ(bodies(kRestPath).at(2),
              parseJson(QByteArray(R"({"method":"resetPasswordWithCode","email":"a@b.c","code":"1234","new_password":" new pass "})")));
    EXPECT_EQ(bodies(kRestPath).at(3)["identifier"], "nick");
    EXPECT_EQ(failureMessage(AuthApi::resetPasswordWithCode("1", " ", "p")), AuthApi::kNeedIdentifier);
    EXPECT_EQ(failureMessage(AuthApi::requestPasswordResetCode("")), AuthApi::kNeedIdentifier);
}

TEST_F(AuthApiTest, RegistrationAndEmailCodesTrimWhatTheyShould) {
    rest({jsonReply(R"({"status":"success"})")});
    runTask(AuthApi::registerWithCode(" 77 ", " a@b.c ", " nick ", " pw "));
    EXPECT_EQ(bodies(kRestPath).at(0),
              parseJson(QByteArray(R"({"method":"externalRegisterWithCode","login":"nick","email":"a@b.c","password":" pw ","code":"77"})")));
    const Json code = runTask(AuthApi::requestEmailCode(" a@b.c ", "register", " ", " nick "));
    EXPECT_EQ(bodies(kRestPath).at(1),
              parseJson(QByteArray(R"({"method":"requestEmailAuthCode","purpose":"register","email":"a@b.c","login":"nick"})")));
    EXPECT_EQ(code, parseJson(QByteArray(R"({"status":"success","message":"Код отправлен"})")));
}

TEST_F(AuthApiTest, LoginAvailability) {
    EXPECT_EQ(failureMessage(AuthApi::checkLoginAvailability("  ")), AuthApi::kNeedLogin);
    rest({jsonReply(R"({"status":"success","result":{"available":true}})"),
          jsonReply(R"({"status":"success","result":"yes","message":"занят"})"),
          jsonReply(R"({"status":"success"})")});
    EXPECT_EQ(runTask(AuthApi::checkLoginAvailability(" nick ", 9))["available"], true);
    EXPECT_EQ(bodies(kRestPath).at(0), parseJson(QByteArray(R"({"method":"checkLoginAvailability","login":"nick","ignore_user_id":9})")));
    InFlightRequests::resetForTesting();
    EXPECT_EQ(runTask(AuthApi::checkLoginAvailability("nick", 0)),
              parseJson(QByteArray(R"({"available":false,"message":"занят"})")));
    EXPECT_FALSE(bodies(kRestPath).at(1).contains("ignore_user_id"));
    InFlightRequests::resetForTesting();
    EXPECT_EQ(runTask(AuthApi::checkLoginAvailability("nick2"))["message"], AuthApi::kLoginCheckFailed.toStdString());
}

}  // namespace
}  // namespace quorvinel
