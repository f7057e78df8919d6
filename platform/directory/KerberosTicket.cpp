/*
 * Fetches a Kerberos service ticket for the directory host on a detached worker thread and waits
 * for it with a time bound. The worker runs startContext, which imports the host-based name
 * ldap@host and starts a GSS-API context so that the library caches the service ticket. It then
 * records the status codes and their text in a shared Answer under that Answer's mutex. The
 * calling thread polls the Answer through the installed clock until it is done or the deadline
 * passes, and failureOf maps a failed status to a Failure.
 */
#include "platform/directory/KerberosTicket.h"

#include "platform/Clock.h"
#include "platform/directory/DirectoryErrors.h"

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_krb5.h>
#include <krb5.h>

#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

namespace talvo::directory {
namespace {

// The clock's sleep between looks at the answer; with the 10-second bound this comes to at most
// about 2000 looks.
constexpr int pollMilliseconds = 5;

// What the library answered; read by the waiting thread once done is set.
struct Answer {
    std::mutex guard;
    bool done = false;
    OM_uint32 major = GSS_S_COMPLETE;
    OM_uint32 minor = 0;
    QString text;

    bool isDone()
    {
        const std::lock_guard lock(guard);
        return done;
    }
};

// The library's text of a status code. Its texts of Kerberos codes carry the detail it
// kept for the thread that failed, so this runs on that thread.
QString statusText(OM_uint32 code, int type)
{
    // gss_display_status may split one code into several messages; the context stays nonzero while
    // more follow, and the messages are joined with "; ".
    QStringList parts;
    OM_uint32 context = 0;
    do {
        OM_uint32 minor = 0;
        gss_buffer_desc text{0, nullptr};
        if (GSS_ERROR(gss_display_status(&minor, code, type, gss_mech_krb5, &context, &text)))
            break;
        parts.append(QString::fromUtf8(static_cast<const char*>(text.value), static_cast<qsizetype>(text.length)));
        gss_release_buffer(&minor, &text);
    } while (context != 0);
    return parts.join(QStringLiteral("; "));
}

// Starts a security context with the service as the directory's sign-in does, which puts
// the service ticket into the user's ticket cache; the context itself is dropped.
void startContext(const QByteArray& service, Answer& answer)
{
    OM_uint32 minor = 0;
    gss_buffer_desc serviceName{static_cast<size_t>(service.size()), const_cast<char*>(service.constData())};
    gss_name_t target = GSS_C_NO_NAME;
    OM_uint32 major = gss_import_name(&minor, &serviceName, GSS_C_NT_HOSTBASED_SERVICE, &target);
    gss_ctx_id_t context = GSS_C_NO_CONTEXT;
    if (!GSS_ERROR(major)) {
        gss_buffer_desc token{0, nullptr};
        major = gss_init_sec_context(&minor, GSS_C_NO_CREDENTIAL, &context, target, gss_mech_krb5, GSS_C_MUTUAL_FLAG,
                                     0, GSS_C_NO_CHANNEL_BINDINGS, GSS_C_NO_BUFFER, nullptr, &token, nullptr, nullptr);
        OM_uint32 ignored = 0;
        gss_release_buffer(&ignored, &token);
    }
    // The mechanism's text is taken while still on the failing thread; when it is empty, the text
    // of the GSS major code is used instead.
    const QString text = GSS_ERROR(major) ? statusText(minor, GSS_C_MECH_CODE) : QString();
    OM_uint32 ignored = 0;
    gss_delete_sec_context(&ignored, &context, GSS_C_NO_BUFFER);
    gss_release_name(&ignored, &target);

    // Every field is written under the lock before done is set, so the waiting thread that sees
    // done reads a complete answer.
    const std::lock_guard lock(answer.guard);
    answer.major = major;
    answer.minor = minor;
    answer.text = text.isEmpty() ? statusText(major, GSS_C_GSS_CODE) : text;
    answer.done = true;
}

Failure failureOf(const QString& host, const Answer& answer)
{
    // The minor status carries the Kerberos error code. An expired or missing ticket is recognised
    // by either the GSS routine error or that code, and both are checked before the realm and
    // reachability codes.
    const auto code = static_cast<krb5_error_code>(answer.minor);
    const OM_uint32 routineError = GSS_ROUTINE_ERROR(answer.major);
    if (routineError == GSS_S_CREDENTIALS_EXPIRED || code == KRB5KRB_AP_ERR_TKT_EXPIRED)
        return directoryFailure(errors::kerberosTicketExpired,
                                QStringLiteral("The Kerberos ticket for signing in to the directory has expired (%1). "
                                               "Renew it with kinit, then try again.")
                                    .arg(answer.text));
    if (routineError == GSS_S_NO_CRED || code == KRB5_FCC_NOFILE || code == KRB5_CC_NOTFOUND)
        return directoryFailure(errors::noKerberosTicket,
                                QStringLiteral("There is no Kerberos ticket for signing in to the directory (%1). "
                                               "Sign in with kinit, then try again.")
                                    .arg(answer.text));
    switch (code) {
    case KRB5KDC_ERR_S_PRINCIPAL_UNKNOWN:
    case KRB5_REALM_UNKNOWN:
    case KRB5_REALM_CANT_RESOLVE:
        return directoryFailure(errors::kerberosTargetUnknown,
                                QStringLiteral("The Kerberos realm of the ticket does not know the directory at %1 "
                                               "(%2). Name the directory by the host name of its service principal "
                                               "ldap/<host>, or sign in to a realm that trusts the directory's realm.")
                                    .arg(host, answer.text));
    case KRB5_KDC_UNREACH:
        return directoryFailure(errors::kdcNotAnswering,
                                QStringLiteral("No Kerberos key distribution centre could be reached to sign in to the "
                                               "directory at %1 (%2).")
                                    .arg(host, answer.text));
    default:
        return directoryFailure(errors::logonFailure, QStringLiteral("Kerberos cannot sign in to the directory at %1: %2")
                                                          .arg(host, answer.text));
    }
}

} // namespace

void fetchDirectoryServiceTicket(const QString& host)
{
    // The thread is left to finish on its own when the bound runs out: the library offers
    // no way to stop it, and it holds nothing but the answer it shares.
    auto answer = std::make_shared<Answer>();
    // The lambda holds its own reference to the Answer and its own copy of the service name, so
    // both outlive this call when the deadline throws first.
    std::thread(
        [answer, service = QStringLiteral("ldap@%1").arg(host).toUtf8()] { startContext(service, *answer); })
        .detach();

    platform::Clock& clock = platform::Clock::instance();
    // The deadline and the sleeps both go through the installed clock rather than the system's, so
    // the bound follows whatever that clock reports.
    const QDateTime deadline = clock.now().addMSecs(kdcAnswerBoundMilliseconds);
    while (!answer->isDone()) {
        if (clock.now() >= deadline)
            throw directoryFailure(errors::kdcNotAnswering,
                                   QStringLiteral("No Kerberos key distribution centre answered within %1 seconds to "
                                                  "sign in to the directory at %2.")
                                       .arg(kdcAnswerBoundMilliseconds / 1000)
                                       .arg(host));
        clock.sleep(pollMilliseconds);
    }
    // Only a GSS error throws; a context that still asks to continue is not an error here, so the
    // call returns normally.
    if (GSS_ERROR(answer->major))
        throw failureOf(host, *answer);
}

} // namespace talvo::directory
