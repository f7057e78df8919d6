/*
 * Performs one blocking GET per call on a network manager of its own. The reply's finished signal,
 * or the single-shot deadline aborting it, ends a local event loop. The state of the reply then
 * decides whether the result holds the body or the error text.
 */
#include "platform/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace talvo::platform {
namespace {

class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return systemProxyForQuery(query);
    }
};

void applyProxy(QNetworkAccessManager& manager, HttpClient::Proxy proxy)
{
    if (proxy == HttpClient::Proxy::Direct)
        manager.setProxy(QNetworkProxy::NoProxy);
    else
        manager.setProxyFactory(new SystemProxyFactory);
}

} // namespace

HttpClient::Result HttpClient::get(const Request& request)
{
    QNetworkAccessManager manager;
    applyProxy(manager, request.proxy);

    QNetworkRequest networkRequest(request.url);
    if (!request.userAgent.isEmpty())
        networkRequest.setHeader(QNetworkRequest::UserAgentHeader, request.userAgent);

    // The reply is declared after the manager, so it is destroyed before it.
    const std::unique_ptr<QNetworkReply> reply(manager.get(networkRequest));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A bound on the whole transfer: a server that trickles bytes is cut off as well.
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    // The reply is the context, so this connection goes with it. Aborting makes the reply finish,
    // which quits the loop, and timedOut tells that case apart from a server error.
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        timedOut = true;
        reply->abort();
    });
    // The loop waits only for finished, so it is entered only while the reply is not yet finished.
    if (!reply->isFinished()) {
        deadline.start(request.timeout);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    Result result;
    if (timedOut) {
        result.errorText = QStringLiteral("No answer from %1 within %2 ms")
                               .arg(request.url.toDisplayString())
                               .arg(request.timeout.count());
    } else if (reply->error() != QNetworkReply::NoError) {
        result.errorText = reply->errorString();
    } else {
        result.ok = true;
        result.body = reply->readAll();
    }
    return result;
}

} // namespace talvo::platform
