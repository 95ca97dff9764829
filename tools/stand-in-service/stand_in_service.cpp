#include "stand_in_service.h"

#include <QDateTime>
#include <QTextStream>

namespace standin {
namespace {

using quorvinel::test::TestHttpReply;
using quorvinel::test::TestHttpRequest;

TestHttpReply jsonAnswer(const Json& body, int status = 200) {
    return TestHttpReply::json(QByteArray::fromStdString(body.dump()), status);
}

}  // namespace

StandInService::StandInService(QByteArray signingKey, QString fixturesFolder, QObject* parent)
    : QObject(parent),
      server_(std::make_unique<quorvinel::test::TestHttpServer>()),
      verifier_(std::move(signingKey)),
      fixtures_(std::move(fixturesFolder)) {
    server_->setHandler([this](const TestHttpRequest& request) { return answer(request); });
}

StandInService::~StandInService() = default;

bool StandInService::listen(quint16 port) { return server_->listen(port); }

int StandInService::rejectedCount() const {
    int count = 0;
    for (const ServedRequest& request : served_) count += request.signatureValid ? 0 : 1;
    return count;
}

QList<Json> StandInService::bodiesOf(const std::string& method) const {
    QList<Json> bodies;
    for (const ServedRequest& request : served_) {
        if (request.signatureValid && request.body.is_object() && request.body.value("method", "") == method) {
            bodies << request.body;
        }
    }
    return bodies;
}

TestHttpReply StandInService::answer(const TestHttpRequest& request) {
    const bool controller = request.path == "/engine/apiController.php";
    const bool rest = request.path == "/rest";
    if (rest && (request.method == "GET" || request.method == "HEAD")) {
        QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << request.method
                            << " /rest (reachability probe)" << Qt::endl;
        return jsonAnswer(Json{{"status", "ok"}, {"service", "stand-in"}});
    }
    if (!(controller || rest) || request.method != "POST") {
        return jsonAnswer(Json{{"status", "error"}, {"message", "rest_endpoint_not_found"}}, 404);
    }

    ServedRequest served;
    served.path = request.path;
    served.body = Json::parse(request.body.toStdString(), nullptr, false);
    if (served.body.is_discarded()) served.body = Json();
    const std::optional<QString> rejection = verifier_.verify(request);
    served.signatureValid = !rejection;
    served.rejection = rejection.value_or(QString());
    served_ << served;
    emit requestServed(served);

    const std::string method = served.body.is_object() ? FixtureReplies::textOf(served.body.value("method", Json())) : "";
    QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << request.path << ' '
                        << QString::fromStdString(method) << ' '
                        << (rejection ? QStringLiteral("REJECTED (") + *rejection + u')' : QStringLiteral("ok"))
                        << Qt::endl;
    if (rejection) return jsonAnswer(Json{{"status", "error"}, {"message", "Bad request signature: " + rejection->toStdString()}}, 401);
    if (!served.body.is_object()) return jsonAnswer(Json{{"status", "error"}, {"message", "Expected a JSON map"}}, 400);
    int delayMs = 0;
    const Json reply = fixtures_.replyFor(served.body, &delayMs);
    TestHttpReply out = TestHttpReply::json(
        QByteArray::fromStdString(reply.dump()).replace("{stand_in_port}", QByteArray::number(server_->port())));
    out.delayMs = delayMs;
    return out;
}

}  // namespace standin
