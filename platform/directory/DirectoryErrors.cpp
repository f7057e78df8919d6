/*
 * Turns LDAP result codes into Failures whose source is "Directory". errorNumberOfLdapResult looks
 * each code up in a fixed table and places the mapped system error under 0x8007. ldapFailure
 * combines that number with libldap's text for the code, while directoryFailure takes a number and
 * text as given.
 */
#include "platform/directory/DirectoryErrors.h"

#include <ldap.h>

#include <array>

namespace talvo::directory {
namespace {

const QString failureSource = QStringLiteral("Directory");

// The system error each LDAP result code stands for; the failure's number is that
// error in the form 0x8007xxxx.
struct CodeMapping {
    int resultCode;
    quint32 systemError;
};

// The table is scanned in order and the first match wins. Some codes share a number: the
// partial-results and referral codes, and the server-down and connect-error codes.
constexpr std::array codeMappings{
    CodeMapping{LDAP_OPERATIONS_ERROR, 8224},
    CodeMapping{LDAP_PROTOCOL_ERROR, 8225},
    CodeMapping{LDAP_TIMELIMIT_EXCEEDED, 8226},
    CodeMapping{LDAP_SIZELIMIT_EXCEEDED, 8227},
    CodeMapping{LDAP_ADMINLIMIT_EXCEEDED, 8228},
    CodeMapping{LDAP_COMPARE_FALSE, 8229},
    CodeMapping{LDAP_COMPARE_TRUE, 8230},
    CodeMapping{LDAP_AUTH_METHOD_NOT_SUPPORTED, 8231},
    CodeMapping{LDAP_STRONG_AUTH_REQUIRED, 8232},
    CodeMapping{LDAP_PARTIAL_RESULTS, 8235},
    CodeMapping{LDAP_REFERRAL, 8235},
    CodeMapping{LDAP_UNAVAILABLE_CRITICAL_EXTENSION, 8236},
    CodeMapping{LDAP_CONFIDENTIALITY_REQUIRED, 8237},
    CodeMapping{LDAP_NO_SUCH_ATTRIBUTE, 8202},
    CodeMapping{LDAP_UNDEFINED_TYPE, 8204},
    CodeMapping{LDAP_INAPPROPRIATE_MATCHING, 8238},
    CodeMapping{LDAP_CONSTRAINT_VIOLATION, 8239},
    CodeMapping{LDAP_TYPE_OR_VALUE_EXISTS, 8205},
    CodeMapping{LDAP_INVALID_SYNTAX, 8203},
    CodeMapping{LDAP_NO_SUCH_OBJECT, 8240},
    CodeMapping{LDAP_ALIAS_PROBLEM, 8241},
    CodeMapping{LDAP_INVALID_DN_SYNTAX, 8242},
    CodeMapping{LDAP_IS_LEAF, 8243},
    CodeMapping{LDAP_ALIAS_DEREF_PROBLEM, 8244},
    CodeMapping{LDAP_INAPPROPRIATE_AUTH, 8233},
    CodeMapping{LDAP_INVALID_CREDENTIALS, 1326},
    CodeMapping{LDAP_INSUFFICIENT_ACCESS, 5},
    CodeMapping{LDAP_BUSY, 8206},
    CodeMapping{LDAP_UNAVAILABLE, 8207},
    CodeMapping{LDAP_UNWILLING_TO_PERFORM, 8245},
    CodeMapping{LDAP_LOOP_DETECT, 8246},
    CodeMapping{LDAP_NAMING_VIOLATION, 8247},
    CodeMapping{LDAP_OBJECT_CLASS_VIOLATION, 8212},
    CodeMapping{LDAP_NOT_ALLOWED_ON_NONLEAF, 8213},
    CodeMapping{LDAP_NOT_ALLOWED_ON_RDN, 8214},
    CodeMapping{LDAP_ALREADY_EXISTS, 5010},
    CodeMapping{LDAP_NO_OBJECT_CLASS_MODS, 8215},
    CodeMapping{LDAP_RESULTS_TOO_LARGE, 8248},
    CodeMapping{LDAP_AFFECTS_MULTIPLE_DSAS, 8249},
    CodeMapping{LDAP_OTHER, 31},
    CodeMapping{LDAP_SERVER_DOWN, 8250},
    CodeMapping{LDAP_LOCAL_ERROR, 8251},
    CodeMapping{LDAP_ENCODING_ERROR, 8252},
    CodeMapping{LDAP_DECODING_ERROR, 8253},
    CodeMapping{LDAP_TIMEOUT, 1460},
    CodeMapping{LDAP_AUTH_UNKNOWN, 8234},
    CodeMapping{LDAP_FILTER_ERROR, 8254},
    CodeMapping{LDAP_USER_CANCELLED, 1223},
    CodeMapping{LDAP_PARAM_ERROR, 8255},
    CodeMapping{LDAP_NO_MEMORY, 8},
    CodeMapping{LDAP_CONNECT_ERROR, 8250},
    CodeMapping{LDAP_NOT_SUPPORTED, 8256},
    CodeMapping{LDAP_CONTROL_NOT_FOUND, 8258},
    CodeMapping{LDAP_NO_RESULTS_RETURNED, 8257},
    CodeMapping{LDAP_MORE_RESULTS_TO_RETURN, 234},
    CodeMapping{LDAP_CLIENT_LOOP, 8259},
    CodeMapping{LDAP_REFERRAL_LIMIT_EXCEEDED, 8260},
};

} // namespace

int errorNumberOfLdapResult(int resultCode)
{
    // Success maps to 0 and never reaches the table.
    if (resultCode == LDAP_SUCCESS)
        return 0;
    for (const CodeMapping& mapping : codeMappings)
        if (mapping.resultCode == resultCode)
            return static_cast<int>(0x80070000u | mapping.systemError);
    return unspecifiedFailureNumber;
}

Failure ldapFailure(int resultCode, const QString& diagnostic)
{
    QString description = QString::fromUtf8(ldap_err2string(resultCode));
    // The diagnostic is added only when the server sent one, giving "<code text> (<diagnostic>)".
    if (!diagnostic.isEmpty())
        description += QStringLiteral(" (%1)").arg(diagnostic);
    return Failure(errorNumberOfLdapResult(resultCode), description, failureSource);
}

Failure directoryFailure(int number, const QString& description)
{
    return Failure(number, description, failureSource);
}

} // namespace talvo::directory
