/*
 * Does the control's directory work over one lazily made DirectoryConnection. Queries run through
 * runQuery, which logs a failure and keeps its description for lastQueryFailure; container rows
 * are then copied into ReadRows and dumped to the log. Reading a user binds the object and fills a
 * user-info dictionary one attribute at a time, skipping those it lacks. Removal binds the user,
 * describes it and asks once, then clears the subscriber attribute. When the global catalog
 * refuses, it retries once through the LDAP path and tells the administrator of any other failure.
 */
#include "importcontrol/control/DirectoryAccess.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/util/Utilities.h"
#include "common/workstation/WSInfo.h"
#include "importcontrol/database/ImportServerAccess.h"
#include "importcontrol/database/UserInfoKeys.h"
#include "platform/MessageBoxService.h"
#include "platform/directory/DirectoryErrors.h"

namespace talvo::importcontrol {
namespace {

using directory::DirectoryConnection;
using directory::DirectoryObject;
using directory::DirectoryRows;
using platform::MessageAnswer;
using platform::MessageBoxRequest;
using platform::MessageBoxService;

// Identifiers of localised texts, loaded through myLoadString, for the removal question and its
// failure messages.
constexpr int appearsToBeSubscriberText = 1000;
constexpr int insufficientRightsText = 1001;
constexpr int removePropertiesFromText = 1009;
constexpr int removePropertiesQuestionText = 1010;
constexpr int confirmRemovalTitle = 1012;
constexpr int accessDeniedTitle = 1014;
constexpr int cannotBeReversedText = 1038;
constexpr int notRemovedText = 1104;
constexpr int notRemovedTitle = 1105;

// The subscript failure of a component asked for after the last.
constexpr int subscriptOutOfRange = 9;

// Rows per page of every one-level query.
constexpr int pageSize = 10;

// The removal logs its progress under the first tag and its failures under the second.
const QString removalTag = QStringLiteral("removeTalvoPropertiesFromUser");
const QString removalWarningTag = QStringLiteral("[ADSI]removeTalvoPropertiesFromUser");

QString errorLine(const Failure& failure)
{
    return QStringLiteral("Err.Number = %1 Err.Description = %2").arg(failure.number()).arg(failure.description());
}

void logError(const Failure& failure, const QString& tag)
{
    oLog().log(errorLine(failure), LogLevel::Error, tag);
}

// Runs one read of a user's attribute: an attribute the user lacks is no error.
void readAttribute(const std::function<void()>& read)
{
    try {
        read();
    } catch (const Failure& failure) {
        // A missing attribute is expected; any other failure is logged under getADUserInfo, and
        // the read is dropped without rethrowing.
        if (failure.number() != directory::errors::propertyNotFound)
            logError(failure, QStringLiteral("getADUserInfo"));
    }
}

// The text of an attribute the object has; empty when it lacks it.
QString optionalText(const DirectoryObject& user, const QString& attribute)
{
    return user.has(attribute) ? attributeText(user.get(attribute)) : QString();
}

// The rows as the log's dump goes through them, from the first to the last.
class RowsDump final : public DumpableRecordset {
public:
    explicit RowsDump(const ReadRows& rows) : m_rows(rows) {}

    bool isOpen() const override { return true; }
    // bof is true only for an empty set, and eof once the position passes the last row, so the
    // dump reads each row from 0 up.
    bool bof() const override { return m_rows.rows.isEmpty(); }
    bool eof() const override { return m_at >= m_rows.rows.size(); }
    int fieldCount() const override { return static_cast<int>(m_rows.columns.size()); }
    QString fieldName(int index) const override { return m_rows.columns.at(index); }
    QVariant fieldValue(int index) const override { return attributeText(m_rows.rows.at(m_at).at(index)); }
    void moveNext() override { ++m_at; }
    void moveFirst() override { m_at = 0; }

private:
    // Held by reference, so the dump must not outlive the rows it was made for.
    const ReadRows& m_rows;
    qsizetype m_at = 0;
};

void tell(const QString& text, const QString& title)
{
    // A one-way critical message: the answer from ask is discarded.
    MessageBoxRequest request;
    request.text = text;
    request.title = title;
    request.icon = platform::MessageIcon::Critical;
    MessageBoxService::ask(request);
}

} // namespace

QVariant ReadRows::value(qsizetype row, const QString& column) const
{
    const qsizetype at = columns.indexOf(column);
    // A column the query did not select gives index -1 and an invalid value; QList::value also
    // gives an invalid value for a row shorter than the column list.
    return at < 0 ? QVariant() : rows.at(row).value(at);
}

QString attributeText(const QVariant& value)
{
    // For a multi-valued attribute read as ["a", "b"] the text is "a; b"; any other value is
    // converted with toString.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral("; ")) : value.toString();
}

Dictionary newUserInfoDictionary()
{
    Dictionary user;
    // Keys are added in this fixed order, with IsSubscriber as the one boolean between the
    // identity keys and the server keys.
    for (const QString& key : {UserInfoKey::Alias, UserInfoKey::FirstName, UserInfoKey::LastName,
                               UserInfoKey::DisplayName, UserInfoKey::Extension, UserInfoKey::SmtpAddress,
                               UserInfoKey::DirectoryId})
        user.add(key, QString());
    user.add(UserInfoKey::IsSubscriber, false);
    for (const QString& key : {UserInfoKey::Server, UserInfoKey::Mailstore, UserInfoKey::Template})
        user.add(key, QString());
    return user;
}

QString getDnComponent(const QString& distinguishedName, const QString& searchText, bool fNext)
{
    oLog().log(distinguishedName, LogLevel::Info, QString());
    // The split is made at each comma. With "informationstore" and fNext,
    // "CN=Store,CN=InformationStore,CN=SRV1" gives "CN=SRV1"; without fNext, "cn=" gives
    // "CN=Store". Both sides are lowered, so the match ignores case.
    const QStringList components = distinguishedName.split(QLatin1Char(','));
    const QString wanted = searchText.toLower();
    for (qsizetype at = 0; at < components.size(); ++at) {
        if (!components.at(at).toLower().contains(wanted))
            continue;
        if (!fNext)
            return components.at(at);
        if (at + 1 >= components.size())
            raiseFailure(subscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return components.at(at + 1);
    }
    return {};
}

QString quoteForQuery(const QString& text)
{
    QString quoted = text;
    // O'Neil becomes O''Neil, so the apostrophe cannot end the quoted path.
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

DirectoryConnection& DirectoryAccess::connection()
{
    // Made at first use and kept for every later query, bind and removal.
    if (!m_connection)
        m_connection.emplace();
    return *m_connection;
}

void DirectoryAccess::openADConnection()
{
    // The old connection is destroyed before the new one is built.
    m_connection.reset();
    m_connection.emplace();
}

std::optional<DirectoryRows> DirectoryAccess::runQuery(const QString& queryText, const QString& tag)
{
    // Cleared first, so lastQueryFailure describes only this call.
    m_lastQueryFailure.clear();
    try {
        // Each query searches one level below the path, in pages of pageSize rows.
        return connection().execute(queryText, {pageSize, directory::SearchScope::OneLevel});
    } catch (const Failure& failure) {
        logError(failure, tag);
        m_lastQueryFailure = failure.description();
        return std::nullopt;
    }
}

std::optional<DirectoryRows> DirectoryAccess::getADUsers(const QString& containerPath)
{
    const QString tag = QStringLiteral("getADUsers");
    Routine routine(tag, ErrorForm::Unbounded);
    // The path is quoted for the FROM clause, and the %1 slot adds the subscriber attribute to the
    // columns.
    const QString query =
        QStringLiteral("SELECT AdsPath, displayName, mailNickname, givenName, sn, telephoneNumber, marroOvluDtmfId, "
                       "marroOvluObjectType, %1 FROM '")
            .arg(subscriberAttribute)
        + quoteForQuery(containerPath)
        + QStringLiteral("' WHERE mailNickname='*' AND objectCategory='user' AND objectCategory='person' AND "
                         "homeMDB='*' ");
    routine.log().log(query, LogLevel::Info, tag);
    return runQuery(query, tag);
}

std::optional<ReadRows> DirectoryAccess::ADTvGetContainers(const QString& containerPath)
{
    const QString tag = QStringLiteral("ADTvGetContainers");
    Routine routine(tag, ErrorForm::Unbounded);
    routine.log().log(QStringLiteral("Context = ") + containerPath, LogLevel::Info, tag);
    const QString query = QStringLiteral("SELECT AdsPath, cn FROM '") + quoteForQuery(containerPath)
                          + QStringLiteral(" ' WHERE objectCategory='organizationalUnit' OR "
                                           "objectCategory='container'");
    routine.log().log(QStringLiteral("LDAP Query = ") + query, LogLevel::Info, tag);
    std::optional<DirectoryRows> found = runQuery(query, tag);
    if (!found)
        return std::nullopt;

    // Each row is copied in the query's column order, so ReadRows::value can find a value by its
    // column name.
    ReadRows containers{found->columns(), {}};
    try {
        while (found->next()) {
            QVariantList row;
            for (qsizetype column = 0; column < containers.columns.size(); ++column)
                row.append(found->value(column));
            containers.rows.append(row);
        }
    } catch (const Failure& failure) {
        logError(failure, tag);
    }
    RowsDump dump(containers);
    // The dump is made even when reading stopped early, so the log shows exactly the rows
    // returned.
    oLog().dumpRecordsets(&dump, tag);
    return containers;
}

Dictionary DirectoryAccess::getADUserInfo(const QString& userPath)
{
    const QString tag = QStringLiteral("getADUserInfo");
    Routine routine(tag, ErrorForm::Unbounded);
    // The dictionary starts at its defaults, so a key whose attribute cannot be read keeps its
    // empty text or false.
    Dictionary user = newUserInfoDictionary();
    std::optional<DirectoryObject> bound;
    try {
        bound.emplace(connection().bindObject(userPath));
    } catch (const Failure& failure) {
        logError(failure, tag);
        return user;
    }
    const DirectoryObject& object = *bound;
    const auto fill = [&](const QString& key, const QString& attribute) {
        // Each attribute is read on its own, so one failing attribute does not stop the others.
        readAttribute([&] { setDictItem(user, key, attributeText(object.get(attribute))); });
    };
    fill(UserInfoKey::Alias, QStringLiteral("mailNickname"));
    fill(UserInfoKey::FirstName, QStringLiteral("givenName"));
    fill(UserInfoKey::LastName, QStringLiteral("sn"));
    fill(UserInfoKey::DisplayName, QStringLiteral("displayName"));
    fill(UserInfoKey::Extension, QStringLiteral("telephoneNumber"));
    fill(UserInfoKey::SmtpAddress, QStringLiteral("mail"));
    readAttribute([&] { setDictItem(user, UserInfoKey::DirectoryId, object.guid()); });
    // The subscriber attribute's value is not used: reading it without a propertyNotFound failure
    // is what sets IsSubscriber to true.
    readAttribute([&] {
        object.get(subscriberAttribute);
        setDictItem(user, UserInfoKey::IsSubscriber, true);
    });
    // Both mailstore and server come from homeMDB: the first component holding cn=, and the
    // component after the one holding informationstore.
    readAttribute([&] {
        setDictItem(user, UserInfoKey::Mailstore,
                    getDnComponent(attributeText(object.get(QStringLiteral("homeMDB"))), QStringLiteral("cn="), false));
    });
    readAttribute([&] {
        setDictItem(user, UserInfoKey::Server, getDnComponent(attributeText(object.get(QStringLiteral("homeMDB"))),
                                                              QStringLiteral("informationstore"), true));
    });
    return user;
}

DirectoryAccess::UserToClear DirectoryAccess::describeUser(const DirectoryObject& user,
                                                          const db::Connection& importServer)
{
    UserToClear described;
    described.displayName = optionalText(user, QStringLiteral("displayName"));
    // A user without objectGUID gets an empty directory id, which still goes to the server lookup.
    described.directoryId = user.has(QStringLiteral("objectGUID")) ? user.guid() : QString();
    described.homeServer = getServerFromSubscriberDirId(described.directoryId, importServer);
    return described;
}

bool DirectoryAccess::confirmRemoval(const UserToClear& user)
{
    MessageBoxRequest question;
    // Without a home server, the question only names the user; a subscriber's question also names
    // its Talvo server. Both end with the cannot-be-reversed text.
    question.text = user.homeServer.isEmpty()
                        ? myLoadString(removePropertiesFromText) + user.displayName + QStringLiteral("?\r\n")
                              + myLoadString(cannotBeReversedText)
                        : user.displayName + myLoadString(appearsToBeSubscriberText) + user.homeServer
                              + QStringLiteral("\r\n") + myLoadString(removePropertiesQuestionText)
                              + QStringLiteral("\r\n") + myLoadString(cannotBeReversedText);
    question.title = myLoadString(confirmRemovalTitle);
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::Exclamation;
    // With No as the default, closing the box by its default button keeps the attribute.
    question.defaultAnswer = MessageAnswer::No;
    return MessageBoxService::ask(question) == MessageAnswer::Yes;
}

bool DirectoryAccess::removeOnce(const QString& userPath, const db::Connection& importServer,
                                 std::optional<UserToClear>& described)
{
    // The user is bound again on each pass, so a retry binds the rewritten LDAP path.
    DirectoryObject user = connection().bindObject(userPath);
    // Only the first pass describes and asks; a retry reuses the answer already given.
    if (!described) {
        described = describeUser(user, importServer);
        if (!confirmRemoval(*described))
            return false;
    }
    oLog().log(QStringLiteral("Removing subscriber properties for %1 DirectoryId = %2 on Talvo server: %3")
                   .arg(described->displayName, described->directoryId, described->homeServer),
               LogLevel::Info, removalTag);
    // The attribute is cleared on the bound object and then written with setInfo; a failure from
    // either call goes to the retry loop.
    user.clear(subscriberAttribute);
    user.setInfo();
    return true;
}

bool DirectoryAccess::removeTalvoPropertiesFromUser(QString& userPath, const db::Connection& importServer)
{
    Routine routine(removalTag, ErrorForm::Unbounded);
    // The user as the first pass found it: the retry neither looks it up nor asks again.
    std::optional<UserToClear> described;
    bool retried = false;
    for (;;) {
        try {
            // Returns true after the write, or false when the administrator declines, in which
            // case nothing is shown.
            return removeOnce(userPath, importServer, described);
        } catch (const Failure& failure) {
            if (failure.number() == directory::errors::unwillingToPerform && !retried) {
                routine.log().log(QStringLiteral("Can not SetInfo on the user object at: ") + userPath
                                      + QStringLiteral(".  Switching to LDAP path and trying again"),
                                  LogLevel::Warning, removalWarningTag);
                userPath.replace(QStringLiteral("GC://"), QStringLiteral("LDAP://"));
                retried = true;
                continue;
            }
            if (failure.number() == directory::errors::unwillingToPerform)
                routine.log().log(QStringLiteral("Can not SetInfo on the user object at: ") + userPath
                                      + QStringLiteral(".  Giving up."),
                                  LogLevel::Error, removalWarningTag);
            if (failure.number() == directory::errors::accessDenied) {
                // A fresh WSInfo reads the current user's name for the log line and the message.
                const QString userName = WSInfo().UserName();
                routine.log().log(errorLine(failure) + QStringLiteral(" User: ") + userName
                                      + QStringLiteral(" doesn't have sufficient rights to modify this user."),
                                  LogLevel::Error, removalWarningTag);
                tell(userName + myLoadString(insufficientRightsText), myLoadString(accessDeniedTitle));
                return false;
            }
            // Any other failure, and a second refusal, is logged and shown with the path and the
            // failure's description.
            logError(failure, removalWarningTag);
            tell(myLoadString(notRemovedText) + userPath + QStringLiteral("\r\n") + failure.description(),
                 myLoadString(notRemovedTitle));
            return false;
        }
    }
}

} // namespace talvo::importcontrol
