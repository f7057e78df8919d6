-- The server's tables. Every column may be Null except the keys; keys get a new
-- GUID when an insert leaves them out. GUIDs are held as text in one canonical
-- form (braced, upper case) and compared without regard to braces and case.

-- One row per server of the dialing domain; the own row is inserted first.
CREATE TABLE Servers (
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE NOT NULL PRIMARY KEY,
    SchemaMajorVersion INTEGER,
    SchemaMinorVersion INTEGER,
    ServerObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ServerObjectId IS NULL OR talvo_is_guid(ServerObjectId))
);

-- '@PrimaryServer' names the dialing domain's primary server, '@ServerName' this server.
CREATE TABLE TalvoSetupParameters (
    Name NVARCHAR(64) COLLATE TALVO_NOCASE NOT NULL PRIMARY KEY,
    Value NVARCHAR(256) COLLATE TALVO_NOCASE
);

-- Every location the directory knows; its extension is a DtmfAccessId row of type 9.
CREATE TABLE GlobalLocation (
    LocationObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (LocationObjectId IS NULL OR talvo_is_guid(LocationObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    TextName NVARCHAR(128) COLLATE TALVO_NOCASE,
    DirectoryId NVARCHAR(64) COLLATE TALVO_NOCASE,
    DialingDomainName NVARCHAR(64) COLLATE TALVO_NOCASE,
    HomeServer NVARCHAR(64) COLLATE TALVO_NOCASE,
    DestinationType INTEGER,
    Undeletable BIT,
    RemoteNodeId NVARCHAR(64) COLLATE TALVO_NOCASE
);

-- Every subscriber of the dialing domain, the own ones included.
CREATE TABLE GlobalSubscriber (
    SubscriberObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (SubscriberObjectId IS NULL OR talvo_is_guid(SubscriberObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    DirectoryId NVARCHAR(64) COLLATE TALVO_NOCASE,
    DisplayName NVARCHAR(128) COLLATE TALVO_NOCASE,
    FirstName NVARCHAR(64) COLLATE TALVO_NOCASE,
    LastName NVARCHAR(64) COLLATE TALVO_NOCASE,
    IsSubscriber BIT,
    SubscriberType INTEGER,
    HomeServer NVARCHAR(64) COLLATE TALVO_NOCASE,
    LocationObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (LocationObjectId IS NULL OR talvo_is_guid(LocationObjectId)),
    RemoteAddress NVARCHAR(128) COLLATE TALVO_NOCASE,
    RemoteNodeId NVARCHAR(64) COLLATE TALVO_NOCASE,
    LegacyMailbox NVARCHAR(64) COLLATE TALVO_NOCASE
);
CREATE INDEX ix_GlobalSubscriber_LocationObjectId ON GlobalSubscriber (LocationObjectId);

-- Every extension of the dialing domain, primary and alternate, as digit text.
CREATE TABLE DtmfAccessId (
    DtmfAccessIdObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (DtmfAccessIdObjectId IS NULL OR talvo_is_guid(DtmfAccessIdObjectId)),
    DtmfAccessId NVARCHAR(40) COLLATE TALVO_NOCASE,
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    ParentObjectIdType INTEGER,
    IsPrimaryId BIT
);
CREATE INDEX ix_DtmfAccessId_ParentObjectId ON DtmfAccessId (ParentObjectId);
CREATE INDEX ix_DtmfAccessId_DtmfAccessId ON DtmfAccessId (DtmfAccessId);

-- Result stays Null until the change writer answers the ticket.
CREATE TABLE DirectorySyncTicket (
    DirectorySyncTicketObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (DirectorySyncTicketObjectId IS NULL OR talvo_is_guid(DirectorySyncTicketObjectId)),
    Ticket GUIDTEXT COLLATE TALVO_GUID CHECK (Ticket IS NULL OR talvo_is_guid(Ticket)),
    Result INTEGER,
    ResultString NVARCHAR(1024) COLLATE TALVO_NOCASE,
    Timestamp DATETIME DEFAULT (talvo_now())
);
CREATE INDEX ix_DirectorySyncTicket_Ticket ON DirectorySyncTicket (Ticket);

-- The own subscribers with all their settings; HomeServer is the mail store.
CREATE TABLE Subscriber (
    SubscriberObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (SubscriberObjectId IS NULL OR talvo_is_guid(SubscriberObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    DisplayName NVARCHAR(128) COLLATE TALVO_NOCASE,
    FirstName NVARCHAR(64) COLLATE TALVO_NOCASE,
    LastName NVARCHAR(64) COLLATE TALVO_NOCASE,
    SubscriberType INTEGER,
    DirectoryId NVARCHAR(64) COLLATE TALVO_NOCASE,
    LocationObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (LocationObjectId IS NULL OR talvo_is_guid(LocationObjectId)),
    CallHandlerObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (CallHandlerObjectId IS NULL OR talvo_is_guid(CallHandlerObjectId)),
    CosObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (CosObjectId IS NULL OR talvo_is_guid(CosObjectId)),
    SmtpAddress NVARCHAR(256) COLLATE TALVO_NOCASE,
    MailboxDn NVARCHAR(512) COLLATE TALVO_NOCASE,
    AddrType NVARCHAR(16) COLLATE TALVO_NOCASE,
    Uid NVARCHAR(64) COLLATE TALVO_NOCASE,
    AddressByExtension INTEGER,
    RemoteAddress NVARCHAR(128) COLLATE TALVO_NOCASE,
    RemoteNodeId NVARCHAR(64) COLLATE TALVO_NOCASE,
    LegacyMailbox NVARCHAR(64) COLLATE TALVO_NOCASE,
    HomeServer NVARCHAR(64) COLLATE TALVO_NOCASE,
    Undeletable BIT,
    StreamPath NVARCHAR(260) COLLATE TALVO_NOCASE,
    SwitchId INTEGER,
    ExitAction INTEGER,
    ExitConversation NVARCHAR(64) COLLATE TALVO_NOCASE,
    ExitObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ExitObjectId IS NULL OR talvo_is_guid(ExitObjectId)),
    ExitObjectIdType INTEGER,
    ConversationName NVARCHAR(64) COLLATE TALVO_NOCASE,
    DtmfPin NVARCHAR(64) COLLATE TALVO_NOCASE,
    Site NVARCHAR(64) COLLATE TALVO_NOCASE,
    TimeLastCall DATETIME,
    LastCallStatus INTEGER,
    SecurityDescriptor NVARCHAR(1024) COLLATE TALVO_NOCASE,
    ListInDirectory BIT,
    Language INTEGER,
    AddressMode INTEGER
);

-- AdministratorObjectId is the subscriber on a primary handler and Null on a template's.
CREATE TABLE CallHandler (
    CallHandlerObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (CallHandlerObjectId IS NULL OR talvo_is_guid(CallHandlerObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    TextName NVARCHAR(128) COLLATE TALVO_NOCASE,
    IsPrimary BIT,
    Undeletable BIT,
    LocationObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (LocationObjectId IS NULL OR talvo_is_guid(LocationObjectId)),
    AdministratorObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AdministratorObjectId IS NULL OR talvo_is_guid(AdministratorObjectId)),
    AdministratorObjectIdType INTEGER,
    RecipientObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (RecipientObjectId IS NULL OR talvo_is_guid(RecipientObjectId)),
    RecipientObjectIdType INTEGER,
    ScheduleObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ScheduleObjectId IS NULL OR talvo_is_guid(ScheduleObjectId)),
    StreamPath NVARCHAR(260) COLLATE TALVO_NOCASE,
    EditMsg BIT,
    MaxMsgLen INTEGER,
    OneKeyDelay INTEGER,
    SendUrgentMsg INTEGER,
    AfterMessageAction INTEGER,
    AfterMessageConversation NVARCHAR(64) COLLATE TALVO_NOCASE,
    AfterMessageObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AfterMessageObjectId IS NULL OR talvo_is_guid(AfterMessageObjectId)),
    AfterMessageObjectIdType INTEGER
);

CREATE TABLE InterviewHandler (
    InterviewHandlerObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (InterviewHandlerObjectId IS NULL OR talvo_is_guid(InterviewHandlerObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    TextName NVARCHAR(128) COLLATE TALVO_NOCASE,
    Undeletable BIT,
    LocationObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (LocationObjectId IS NULL OR talvo_is_guid(LocationObjectId)),
    AdministratorObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AdministratorObjectId IS NULL OR talvo_is_guid(AdministratorObjectId)),
    AdministratorObjectIdType INTEGER,
    RecipientObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (RecipientObjectId IS NULL OR talvo_is_guid(RecipientObjectId)),
    RecipientObjectIdType INTEGER,
    AfterMessageAction INTEGER,
    AfterMessageConversation NVARCHAR(64) COLLATE TALVO_NOCASE,
    AfterMessageObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AfterMessageObjectId IS NULL OR talvo_is_guid(AfterMessageObjectId)),
    AfterMessageObjectIdType INTEGER
);

-- Directory handlers.
CREATE TABLE NameLookupHandler (
    NameLookupHandlerObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (NameLookupHandlerObjectId IS NULL OR talvo_is_guid(NameLookupHandlerObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    TextName NVARCHAR(128) COLLATE TALVO_NOCASE,
    Undeletable BIT,
    LocationObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (LocationObjectId IS NULL OR talvo_is_guid(LocationObjectId)),
    AdministratorObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AdministratorObjectId IS NULL OR talvo_is_guid(AdministratorObjectId)),
    AdministratorObjectIdType INTEGER,
    ExitAction INTEGER,
    ExitConversation NVARCHAR(64) COLLATE TALVO_NOCASE,
    ExitObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ExitObjectId IS NULL OR talvo_is_guid(ExitObjectId)),
    ExitObjectIdType INTEGER
);

-- Caller-input keys 0-9, * and # of a call handler.
CREATE TABLE MenuEntry (
    MenuEntryObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (MenuEntryObjectId IS NULL OR talvo_is_guid(MenuEntryObjectId)),
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    Alias NVARCHAR(8) COLLATE TALVO_NOCASE,
    Locked BIT,
    Action INTEGER,
    ConversationName NVARCHAR(64) COLLATE TALVO_NOCASE,
    DestinationObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (DestinationObjectId IS NULL OR talvo_is_guid(DestinationObjectId)),
    DestinationObjectIdType INTEGER
);
CREATE INDEX ix_MenuEntry_ParentObjectId ON MenuEntry (ParentObjectId);

-- Greetings of a call handler.
CREATE TABLE MessagingRule (
    MessagingRuleObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (MessagingRuleObjectId IS NULL OR talvo_is_guid(MessagingRuleObjectId)),
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    StreamPath NVARCHAR(260) COLLATE TALVO_NOCASE,
    Action INTEGER,
    ConversationName NVARCHAR(64) COLLATE TALVO_NOCASE,
    DestinationObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (DestinationObjectId IS NULL OR talvo_is_guid(DestinationObjectId)),
    DestinationObjectIdType INTEGER,
    IgnoreDigits BIT,
    PlayWhat INTEGER,
    RepromptDelay INTEGER,
    Reprompts INTEGER,
    RuleString NVARCHAR(256) COLLATE TALVO_NOCASE,
    TimeExpires DATETIME,
    PlayPleaseRecordPrompt BIT,
    Enabled BIT
);
CREATE INDEX ix_MessagingRule_ParentObjectId ON MessagingRule (ParentObjectId);

-- Transfer rules of a call handler: Standard, Alternate and OffHours.
CREATE TABLE ContactRule (
    ContactRuleObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (ContactRuleObjectId IS NULL OR talvo_is_guid(ContactRuleObjectId)),
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    StreamPath NVARCHAR(260) COLLATE TALVO_NOCASE,
    ParentAlias NVARCHAR(64) COLLATE TALVO_NOCASE,
    ParentObjectIdType INTEGER,
    Uid NVARCHAR(64) COLLATE TALVO_NOCASE,
    StreamText NVARCHAR(512) COLLATE TALVO_NOCASE,
    TimeExpires DATETIME,
    Active BIT,
    TransferType INTEGER,
    TransferNumber NVARCHAR(64) COLLATE TALVO_NOCASE,
    TransferRings INTEGER
);
CREATE INDEX ix_ContactRule_ParentObjectId ON ContactRule (ParentObjectId);

CREATE TABLE NotificationDevice (
    NotificationDeviceObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (NotificationDeviceObjectId IS NULL OR talvo_is_guid(NotificationDeviceObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    DlvdeviceActive BIT,
    DlvdeviceAfterDialDigits NVARCHAR(64) COLLATE TALVO_NOCASE,
    DlvdeviceBusyRetryInterval INTEGER,
    DlvdeviceConversation NVARCHAR(64) COLLATE TALVO_NOCASE,
    DlvdeviceType INTEGER,
    DlvdeviceDialDelay INTEGER,
    DlvdeviceMaxBody INTEGER,
    DlvdeviceMaxSubject INTEGER,
    DlvdevicePhoneNumber NVARCHAR(64) COLLATE TALVO_NOCASE,
    DlvdeviceRetriesOnBusy INTEGER,
    DlvdeviceRetriesOnRna INTEGER,
    DlvdeviceRingsToWait INTEGER,
    DlvdeviceRnaRetryInterval INTEGER,
    DlvdeviceSendCount INTEGER,
    DlvdeviceSmtpAddress NVARCHAR(256) COLLATE TALVO_NOCASE,
    DlvdeviceWaitConnect INTEGER,
    SwitchId INTEGER,
    DlvdeviceStaticText NVARCHAR(512) COLLATE TALVO_NOCASE,
    MobilityActive BIT
);
CREATE INDEX ix_NotificationDevice_ParentObjectId ON NotificationDevice (ParentObjectId);

CREATE TABLE NotificationRule (
    NotificationRuleObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (NotificationRuleObjectId IS NULL OR talvo_is_guid(NotificationRuleObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    DlvruleCriteriaId INTEGER,
    DlvruleCriteriaText NVARCHAR(256) COLLATE TALVO_NOCASE,
    DlvruleDevice NVARCHAR(64) COLLATE TALVO_NOCASE,
    DlvruleEvent INTEGER,
    DlvruleFailRule NVARCHAR(64) COLLATE TALVO_NOCASE,
    DlvruleInitialDelay INTEGER,
    DlvruleRepeatInterval INTEGER,
    DlvruleRepeatNotify BIT,
    DlvruleSchedule NVARCHAR(64) COLLATE TALVO_NOCASE
);
CREATE INDEX ix_NotificationRule_ParentObjectId ON NotificationRule (ParentObjectId);

-- Message-waiting indicators of a subscriber or a template.
CREATE TABLE NotificationMwi (
    NotificationMwiObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (NotificationMwiObjectId IS NULL OR talvo_is_guid(NotificationMwiObjectId)),
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    MwiExtension NVARCHAR(40) COLLATE TALVO_NOCASE,
    MwiOn BIT,
    MwiUpdateDisplay BIT,
    MwiMediaTypes INTEGER,
    MwiMessageTypes INTEGER,
    MwiPortNumber INTEGER
);
CREATE INDEX ix_NotificationMwi_ParentObjectId ON NotificationMwi (ParentObjectId);

-- Public distribution lists.
CREATE TABLE SystemDList (
    SystemDListObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (SystemDListObjectId IS NULL OR talvo_is_guid(SystemDListObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    DisplayName NVARCHAR(128) COLLATE TALVO_NOCASE,
    DirectoryId NVARCHAR(64) COLLATE TALVO_NOCASE,
    LocationObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (LocationObjectId IS NULL OR talvo_is_guid(LocationObjectId)),
    AdministratorObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AdministratorObjectId IS NULL OR talvo_is_guid(AdministratorObjectId)),
    AdministratorObjectIdType INTEGER
);

CREATE TABLE SystemDlistMember (
    SystemDlistMemberObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (SystemDlistMemberObjectId IS NULL OR talvo_is_guid(SystemDlistMemberObjectId)),
    ObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ObjectId IS NULL OR talvo_is_guid(ObjectId)),
    ObjectType INTEGER,
    DirectoryId NVARCHAR(64) COLLATE TALVO_NOCASE,
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    ParentObjectIdType INTEGER,
    ParentAlias NVARCHAR(64) COLLATE TALVO_NOCASE,
    ParentDirectoryId NVARCHAR(64) COLLATE TALVO_NOCASE,
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    DisplayName NVARCHAR(128) COLLATE TALVO_NOCASE
);

-- ObjectId is the list, ParentObjectId the subscriber template.
CREATE TABLE DefaultDlistMembership (
    DefaultDlistMembershipObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (DefaultDlistMembershipObjectId IS NULL OR talvo_is_guid(DefaultDlistMembershipObjectId)),
    ObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ObjectId IS NULL OR talvo_is_guid(ObjectId)),
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId))
);

-- Private lists; ParentObjectId is the subscriber.
CREATE TABLE PersonalDList (
    PersonalDlistObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (PersonalDlistObjectId IS NULL OR talvo_is_guid(PersonalDlistObjectId)),
    ObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ObjectId IS NULL OR talvo_is_guid(ObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    DisplayName NVARCHAR(128) COLLATE TALVO_NOCASE,
    DtmfAccessId NVARCHAR(40) COLLATE TALVO_NOCASE,
    DtmfName NVARCHAR(64) COLLATE TALVO_NOCASE,
    StreamPath NVARCHAR(260) COLLATE TALVO_NOCASE,
    ParentAlias NVARCHAR(64) COLLATE TALVO_NOCASE,
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    ParentObjectIdType INTEGER,
    Uid NVARCHAR(64) COLLATE TALVO_NOCASE,
    ObjectType INTEGER
);

-- ParentObjectId is the list's PersonalDlistObjectId.
CREATE TABLE PersonalDlistMember (
    PersonalDlistMemberObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (PersonalDlistMemberObjectId IS NULL OR talvo_is_guid(PersonalDlistMemberObjectId)),
    ParentObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ParentObjectId IS NULL OR talvo_is_guid(ParentObjectId)),
    ParentAlias NVARCHAR(64) COLLATE TALVO_NOCASE,
    ParentObjectIdType INTEGER,
    ObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ObjectId IS NULL OR talvo_is_guid(ObjectId)),
    ObjectType INTEGER,
    Uid NVARCHAR(64) COLLATE TALVO_NOCASE,
    DisplayName NVARCHAR(128) COLLATE TALVO_NOCASE,
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE
);

CREATE TABLE SubscriberTemplate (
    SubscriberTemplateObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (SubscriberTemplateObjectId IS NULL OR talvo_is_guid(SubscriberTemplateObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    TextName NVARCHAR(128) COLLATE TALVO_NOCASE,
    CosObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (CosObjectId IS NULL OR talvo_is_guid(CosObjectId)),
    CallHandlerObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (CallHandlerObjectId IS NULL OR talvo_is_guid(CallHandlerObjectId)),
    Undeletable BIT,
    ListInDirectory BIT,
    AddressMode INTEGER,
    ConversationName NVARCHAR(64) COLLATE TALVO_NOCASE,
    SwitchId INTEGER
);

-- Classes of service; the feature columns are copied verbatim into agency classes.
CREATE TABLE Cos (
    CosObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (CosObjectId IS NULL OR talvo_is_guid(CosObjectId)),
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE,
    TextName NVARCHAR(128) COLLATE TALVO_NOCASE,
    Uid NVARCHAR(64) COLLATE TALVO_NOCASE,
    Undeletable BIT,
    ListInDirectoryStatus INTEGER,
    MaxMsgLen INTEGER,
    MaxGreetingLen INTEGER,
    CanRecordName BIT
);

CREATE TABLE Schedule (
    ScheduleObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (ScheduleObjectId IS NULL OR talvo_is_guid(ScheduleObjectId)),
    DisplayName NVARCHAR(128) COLLATE TALVO_NOCASE
);

-- Every id may be Null: a failed creation step leaves it empty.
CREATE TABLE Agency (
    AgencyObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (AgencyObjectId IS NULL OR talvo_is_guid(AgencyObjectId)),
    TextName NVARCHAR(64) COLLATE TALVO_NOCASE,
    AdministratorCOSObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AdministratorCOSObjectId IS NULL OR talvo_is_guid(AdministratorCOSObjectId)),
    AdministratorTemplateObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AdministratorTemplateObjectId IS NULL OR talvo_is_guid(AdministratorTemplateObjectId)),
    ClientCOSObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ClientCOSObjectId IS NULL OR talvo_is_guid(ClientCOSObjectId)),
    ClientTemplateObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ClientTemplateObjectId IS NULL OR talvo_is_guid(ClientTemplateObjectId))
);

-- The numbers are digit text.
CREATE TABLE AgencyExtensionRange (
    AgencyExtensionRangeObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (AgencyExtensionRangeObjectId IS NULL OR talvo_is_guid(AgencyExtensionRangeObjectId)),
    AgencyObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (AgencyObjectId IS NULL OR talvo_is_guid(AgencyObjectId)),
    MinExtensionNumber NVARCHAR(20) COLLATE TALVO_NOCASE,
    MaxExtensionNumber NVARCHAR(20) COLLATE TALVO_NOCASE
);

-- The mail stores this server can see; HomeServer is the mailbox server.
CREATE TABLE MailboxStore (
    Alias NVARCHAR(64) COLLATE TALVO_NOCASE NOT NULL PRIMARY KEY,
    HomeServer NVARCHAR(64) COLLATE TALVO_NOCASE
);

-- Call routing rules.
CREATE TABLE RoutingRule (
    RoutingRuleObjectId GUIDTEXT COLLATE TALVO_GUID NOT NULL PRIMARY KEY DEFAULT (talvo_new_guid()) CHECK (RoutingRuleObjectId IS NULL OR talvo_is_guid(RoutingRuleObjectId)),
    DisplayName NVARCHAR(128) COLLATE TALVO_NOCASE,
    Action INTEGER,
    ActionObjectHeader NVARCHAR(64) COLLATE TALVO_NOCASE,
    ActionObjectType INTEGER,
    ActionObjectId GUIDTEXT COLLATE TALVO_GUID CHECK (ActionObjectId IS NULL OR talvo_is_guid(ActionObjectId))
);
