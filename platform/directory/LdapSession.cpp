/*
 * Wraps one libldap connection. The constructor opens it with LDAPv3, no referral chasing and
 * bounded timeouts, then binds either simply, with a password read from a file, or through SASL
 * GSSAPI after fetching the Kerberos service ticket. search runs one synchronous search,
 * optionally paged by the paged results control, and converts each entry into a DirectoryEntry;
 * modify replaces whole attributes; boundIdentity asks the server's who-am-I operation. The
 * unique_ptr types with release functors free what libldap allocates. Each failure goes through
 * fail, which adds the server's diagnostic message to the thrown Failure.
 */
#include "platform/directory/LdapSession.h"

#include "platform/directory/DirectoryErrors.h"
#include "platform/directory/KerberosTicket.h"

#include <QFile>

#include <ldap.h>

#include <cstring>
#include <memory>
#include <vector>

namespace talvo::directory {
namespace {

// Waits for the server at most this long, so that a caller bounded in time is not
// held by a directory that does not answer.
constexpr int networkTimeoutSeconds = 10;
// Bounds each synchronous operation, both through the connection option and through the timeout
// passed to each search.
constexpr int operationTimeoutSeconds = 60;

struct MessageRelease {
    void operator()(LDAPMessage* message) const { ldap_msgfree(message); }
};
using Message = std::unique_ptr<LDAPMessage, MessageRelease>;

struct ControlRelease {
    void operator()(LDAPControl* control) const { ldap_control_free(control); }
};
using Control = std::unique_ptr<LDAPControl, ControlRelease>;

struct ControlsRelease {
    void operator()(LDAPControl** controls) const { ldap_controls_free(controls); }
};
using Controls = std::unique_ptr<LDAPControl*, ControlsRelease>;

struct TextRelease {
    void operator()(char* text) const { ldap_memfree(text); }
};
using LdapText = std::unique_ptr<char, TextRelease>;

struct BerRelease {
    void operator()(BerElement* element) const { ber_free(element, 0); }
};
using Ber = std::unique_ptr<BerElement, BerRelease>;

// The layout of the SASL library's interaction record, which libldap hands to the
// interaction callback.
struct SaslInteraction {
    unsigned long id;
    const char* challenge;
    const char* prompt;
    const char* defaultResult;
    const void* result;
    unsigned length;
};
// An id of zero marks the record that ends the interaction list.
constexpr unsigned long saslListEnd = 0;

// A Kerberos bind asks for nothing a user types: every question takes its default.
int answerWithDefaults(LDAP*, unsigned, void*, void* interactions)
{
    for (auto* interaction = static_cast<SaslInteraction*>(interactions); interaction->id != saslListEnd;
         ++interaction) {
        // Each result points at the default text or at a static empty text, and both outlive the
        // callback, so nothing is allocated.
        const char* answer = interaction->defaultResult != nullptr ? interaction->defaultResult : "";
        interaction->result = answer;
        interaction->length = static_cast<unsigned>(std::strlen(answer));
    }
    return LDAP_SUCCESS;
}

QByteArray readPassword(const QString& path)
{
    QFile file(path);
    // An empty path is refused before any open is tried, with the logon failure's number.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw directoryFailure(errors::logonFailure,
                               QStringLiteral("Cannot read the directory password file \"%1\".").arg(path));
    QByteArray password = file.readAll();
    // Trailing line breaks in the file are not part of the password: "secret\r\n" binds with
    // "secret".
    while (password.endsWith('\n') || password.endsWith('\r'))
        password.chop(1);
    return password;
}

// The host that the URI names, which names the directory's service principal.
QString hostOf(const QString& uri)
{
    LDAPURLDesc* parsed = nullptr;
    if (ldap_url_parse(uri.toUtf8().constData(), &parsed) != LDAP_URL_SUCCESS)
        throw directoryFailure(errors::serverDown, QStringLiteral("\"%1\" is not an LDAP address.").arg(uri));
    // A URI that parses but names no host gives the empty host.
    const QString host = QString::fromUtf8(parsed->lud_host != nullptr ? parsed->lud_host : "");
    ldap_free_urldesc(parsed);
    return host;
}

berval bervalOf(const QByteArray& bytes)
{
    return {static_cast<ber_len_t>(bytes.size()), const_cast<char*>(bytes.constData())};
}

timeval operationTimeout()
{
    return {operationTimeoutSeconds, 0};
}

QByteArray cookieOf(LDAP* ldap, LDAPControl** controls)
{
    LDAPControl* pageResponse = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, controls, nullptr);
    // A reply without a page control leaves the cookie empty, which the caller reads as the last
    // page.
    if (pageResponse == nullptr)
        return {};
    ber_int_t estimate = 0;
    berval cookie{0, nullptr};
    // Read as no cookie, a reply that cannot be decoded would end the listing early.
    const int parsed = ldap_parse_pageresponse_control(ldap, pageResponse, &estimate, &cookie);
    if (parsed != LDAP_SUCCESS)
        throw ldapFailure(parsed);
    const QByteArray bytes(cookie.bv_val, static_cast<qsizetype>(cookie.bv_len));
    ldap_memfree(cookie.bv_val);
    return bytes;
}

DirectoryEntry entryOf(LDAP* ldap, LDAPMessage* message)
{
    DirectoryEntry entry;
    BerElement* element = nullptr;
    berval text{0, nullptr};
    const int readName = ldap_get_dn_ber(ldap, message, &element, &text);
    // The BerElement is owned from here, so it is freed whether the name read succeeds or throws,
    // and also when the attribute loop throws.
    const Ber owner(element);
    if (readName != LDAP_SUCCESS)
        throw ldapFailure(readName);
    entry.distinguishedName = QString::fromUtf8(text.bv_val, static_cast<qsizetype>(text.bv_len));
    berval* values = nullptr;
    // The attributes end with an empty name; a failure to decode one must not end them
    // as quietly.
    for (;;) {
        const int read = ldap_get_attribute_ber(ldap, message, element, &text, &values);
        if (read != LDAP_SUCCESS)
            throw ldapFailure(read);
        if (text.bv_val == nullptr)
            break;
        QList<QByteArray>& stored =
            entry.attributes[QString::fromUtf8(text.bv_val, static_cast<qsizetype>(text.bv_len)).toLower()];
        for (const berval* value = values; value != nullptr && value->bv_val != nullptr; ++value)
            stored.append(QByteArray(value->bv_val, static_cast<qsizetype>(value->bv_len)));
        // The value array is freed after each attribute and reset, so the next read fills a fresh
        // one.
        ber_memfree(values);
        values = nullptr;
    }
    return entry;
}

} // namespace

LdapSession::LdapSession(const QString& uri, const DirectorySettings& settings) : m_uri(uri)
{
    if (ldap_initialize(&m_ldap, uri.toUtf8().constData()) != LDAP_SUCCESS || m_ldap == nullptr)
        throw directoryFailure(errors::serverDown, QStringLiteral("\"%1\" is not an LDAP address.").arg(uri));
    const int version = LDAP_VERSION3;
    const timeval networkTimeout{networkTimeoutSeconds, 0};
    const timeval timeout = operationTimeout();
    ldap_set_option(m_ldap, LDAP_OPT_PROTOCOL_VERSION, &version);
    // A null value is the off setting: referrals are not chased to other servers.
    ldap_set_option(m_ldap, LDAP_OPT_REFERRALS, nullptr);
    ldap_set_option(m_ldap, LDAP_OPT_NETWORK_TIMEOUT, &networkTimeout);
    ldap_set_option(m_ldap, LDAP_OPT_TIMEOUT, &timeout);
    // The destructor does not run when the constructor throws, so a failed bind unbinds here
    // before passing the Failure on.
    try {
        bind(settings);
    } catch (...) {
        ldap_unbind_ext_s(m_ldap, nullptr, nullptr);
        throw;
    }
}

LdapSession::~LdapSession()
{
    ldap_unbind_ext_s(m_ldap, nullptr, nullptr);
}

void LdapSession::bind(const DirectorySettings& settings)
{
    int result = LDAP_SUCCESS;
    if (settings.bindMethod == DirectorySettings::BindMethod::Simple) {
        QByteArray password = readPassword(settings.passwordFile);
        berval credentials = bervalOf(password);
        result = ldap_sasl_bind_s(m_ldap, settings.bindDn.toUtf8().constData(), LDAP_SASL_SIMPLE, &credentials,
                                  nullptr, nullptr, nullptr);
        // The password bytes are overwritten once the bind has used them; the credentials berval
        // points into the same buffer.
        password.fill('\0');
    } else {
        // The service principal is named after the host as the address gives it; the
        // Kerberos library's own settings say whether it is canonicalised further.
        ldap_set_option(m_ldap, LDAP_OPT_X_SASL_NOCANON, LDAP_OPT_ON);
        // The ticket is fetched within its own bound before the interactive bind, so a key
        // distribution centre that does not answer fails after that bound and not after the
        // library's longer wait.
        fetchDirectoryServiceTicket(hostOf(m_uri));
        result = ldap_sasl_interactive_bind_s(m_ldap, nullptr, "GSSAPI", nullptr, nullptr, LDAP_SASL_QUIET,
                                              answerWithDefaults, nullptr);
    }
    if (result != LDAP_SUCCESS)
        fail(result);
}

void LdapSession::fail(int resultCode) const
{
    char* diagnostic = nullptr;
    // The diagnostic text is read before throwing and handed to owner, which frees it as the throw
    // leaves the function.
    ldap_get_option(m_ldap, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diagnostic);
    const LdapText owner(diagnostic);
    throw ldapFailure(resultCode, QString::fromUtf8(diagnostic));
}

LdapSession::Page LdapSession::search(const SearchRequest& request, int pageSize, const QByteArray& cookie)
{
    std::vector<QByteArray> names;
    // Reserving first keeps every UTF-8 copy in place while attributes collects pointers into
    // them; the pointer list then ends with a null.
    names.reserve(static_cast<size_t>(request.attributes.size()));
    std::vector<char*> attributes;
    for (const QString& attribute : request.attributes) {
        names.push_back(attribute.toUtf8());
        attributes.push_back(names.back().data());
    }
    attributes.push_back(nullptr);

    Control pageRequest;
    if (pageSize > 0) {
        berval cookieValue = bervalOf(cookie);
        LDAPControl* control = nullptr;
        // An empty cookie asks for the first page; any other cookie is sent back as the server
        // gave it.
        const int created = ldap_create_page_control(m_ldap, pageSize, cookie.isEmpty() ? nullptr : &cookieValue,
                                                     0, &control);
        if (created != LDAP_SUCCESS)
            fail(created);
        pageRequest.reset(control);
    }
    // When pageSize is 0 the first slot is null, which ends the list at once and sends no control.
    LDAPControl* serverControls[] = {pageRequest.get(), nullptr};

    timeval timeout = operationTimeout();
    LDAPMessage* reply = nullptr;
    const int searched = ldap_search_ext_s(
        m_ldap, request.base.toUtf8().constData(), static_cast<int>(request.scope), request.filter.toUtf8().constData(),
        request.attributes.isEmpty() ? nullptr : attributes.data(), 0, serverControls, nullptr, &timeout,
        LDAP_NO_LIMIT, &reply);
    // The reply is given an owner before the result is checked, since libldap may return a message
    // together with an error.
    const Message owner(reply);
    if (searched != LDAP_SUCCESS)
        fail(searched);

    Page page;
    for (LDAPMessage* entry = ldap_first_entry(m_ldap, reply); entry != nullptr;
         entry = ldap_next_entry(m_ldap, entry))
        page.entries.append(entryOf(m_ldap, entry));

    LDAPControl** replyControls = nullptr;
    // The last argument, 0, leaves the reply for owner to free; the reply's controls, which carry
    // the next cookie, get an owner of their own.
    if (ldap_parse_result(m_ldap, reply, nullptr, nullptr, nullptr, nullptr, &replyControls, 0) != LDAP_SUCCESS)
        fail(LDAP_DECODING_ERROR);
    const Controls controlsOwner(replyControls);
    if (pageSize > 0)
        page.cookie = cookieOf(m_ldap, replyControls);
    return page;
}

void LdapSession::modify(const QString& distinguishedName, const QList<AttributeChange>& changes)
{
    std::vector<QByteArray> texts;
    std::vector<std::vector<berval>> values(static_cast<size_t>(changes.size()));
    std::vector<std::vector<berval*>> valuePointers(static_cast<size_t>(changes.size()));
    std::vector<LDAPMod> mods(static_cast<size_t>(changes.size()));
    std::vector<LDAPMod*> modPointers;
    // Every attribute name and value gets one UTF-8 text; reserving their count keeps the texts in
    // place while mod_type and the bervals point into them.
    qsizetype textCount = changes.size();
    for (const AttributeChange& change : changes)
        textCount += change.values.size();
    texts.reserve(static_cast<size_t>(textCount));

    for (size_t at = 0; at < mods.size(); ++at) {
        const AttributeChange& change = changes.at(static_cast<qsizetype>(at));
        texts.push_back(change.attribute.toUtf8());
        // Replace with an empty value list removes the attribute. Values go as bervals, so they
        // are sent as bytes.
        mods[at].mod_op = LDAP_MOD_REPLACE | LDAP_MOD_BVALUES;
        mods[at].mod_type = texts.back().data();
        for (const QString& value : change.values) {
            texts.push_back(value.toUtf8());
            values[at].push_back(bervalOf(texts.back()));
        }
        // The berval pointers are taken only after values[at] is complete, so no later push_back
        // moves the bervals they point at.
        for (berval& value : values[at])
            valuePointers[at].push_back(&value);
        valuePointers[at].push_back(nullptr);
        mods[at].mod_vals.modv_bvals = valuePointers[at].data();
        modPointers.push_back(&mods[at]);
    }
    modPointers.push_back(nullptr);

    const int modified =
        ldap_modify_ext_s(m_ldap, distinguishedName.toUtf8().constData(), modPointers.data(), nullptr, nullptr);
    if (modified != LDAP_SUCCESS)
        fail(modified);
}

QString LdapSession::boundIdentity() const
{
    berval* identity = nullptr;
    const int asked = ldap_whoami_s(m_ldap, &identity, nullptr, nullptr);
    if (asked != LDAP_SUCCESS)
        fail(asked);
    // A server that answers with no identity gives a null berval, which is read as the empty text.
    const QString text = identity != nullptr
                             ? QString::fromUtf8(identity->bv_val, static_cast<qsizetype>(identity->bv_len))
                             : QString();
    ber_bvfree(identity);
    return text;
}

} // namespace talvo::directory
