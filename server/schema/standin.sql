-- What the stand-in keeps beside the server's own schema.

-- The column that identifies a row of each table and view, for row sets that write
-- back. Views whose columns carry no key are read only and have no entry.
CREATE TABLE _StandInKeys (
    ObjectName NVARCHAR(128) COLLATE TALVO_NOCASE NOT NULL PRIMARY KEY,
    KeyColumn NVARCHAR(128) COLLATE TALVO_NOCASE NOT NULL
);

INSERT INTO _StandInKeys (ObjectName, KeyColumn) VALUES
    ('Servers', 'Alias'),
    ('TalvoSetupParameters', 'Name'),
    ('GlobalLocation', 'LocationObjectId'),
    ('GlobalSubscriber', 'SubscriberObjectId'),
    ('DtmfAccessId', 'DtmfAccessIdObjectId'),
    ('DirectorySyncTicket', 'DirectorySyncTicketObjectId'),
    ('Subscriber', 'SubscriberObjectId'),
    ('CallHandler', 'CallHandlerObjectId'),
    ('InterviewHandler', 'InterviewHandlerObjectId'),
    ('NameLookupHandler', 'NameLookupHandlerObjectId'),
    ('MenuEntry', 'MenuEntryObjectId'),
    ('MessagingRule', 'MessagingRuleObjectId'),
    ('ContactRule', 'ContactRuleObjectId'),
    ('NotificationDevice', 'NotificationDeviceObjectId'),
    ('NotificationRule', 'NotificationRuleObjectId'),
    ('NotificationMwi', 'NotificationMwiObjectId'),
    ('SystemDList', 'SystemDListObjectId'),
    ('SystemDlistMember', 'SystemDlistMemberObjectId'),
    ('DefaultDlistMembership', 'DefaultDlistMembershipObjectId'),
    ('PersonalDList', 'PersonalDlistObjectId'),
    ('PersonalDlistMember', 'PersonalDlistMemberObjectId'),
    ('SubscriberTemplate', 'SubscriberTemplateObjectId'),
    ('Cos', 'CosObjectId'),
    ('Schedule', 'ScheduleObjectId'),
    ('Agency', 'AgencyObjectId'),
    ('AgencyExtensionRange', 'AgencyExtensionRangeObjectId'),
    ('MailboxStore', 'Alias'),
    ('RoutingRule', 'RoutingRuleObjectId'),
    ('vw_Subscriber', 'SubscriberObjectId'),
    ('vw_Subscriber_Global', 'SubscriberObjectId'),
    ('vw_Location', 'LocationObjectId'),
    ('vw_Location_Global', 'LocationObjectId'),
    ('vw_CallHandler', 'CallHandlerObjectId'),
    ('vw_Callhandler_NonPrimary', 'CallhandlerObjectId'),
    ('vw_InterviewHandler', 'InterviewHandlerObjectId'),
    ('vw_NameLookupHandler', 'NameLookupHandlerObjectId'),
    ('vw_DistributionList', 'SystemDListObjectId'),
    ('vw_SubscriberTemplate', 'SubscriberTemplateObjectId'),
    ('vw_MenuEntry', 'MenuEntryObjectId'),
    ('vw_MessagingRule', 'MessagingRuleObjectId'),
    ('vw_ContactRule', 'ContactRuleObjectId'),
    ('vw_NotificationMWI', 'NotificationMwiObjectId'),
    ('vw_NotificationRule', 'NotificationRuleObjectId'),
    ('vw_PersonalDList', 'PersonalDlistObjectId'),
    ('vw_Cos', 'CosObjectId'),
    ('vw_Schedule', 'ScheduleObjectId'),
    ('vw_Agency', 'AgencyObjectId'),
    ('vw_AgencyExtensionRange', 'AgencyExtensionRangeObjectId'),
    ('vw_MailboxStore', 'Alias'),
    ('vw_Rule', 'RoutingRuleObjectId');

-- The server computer's own registry values, as xp_regread answers them. Data holds
-- a text (REG_SZ) or a number (REG_DWORD) as it was stored.
CREATE TABLE _StandInRegistry (
    RootKey NVARCHAR(64) COLLATE TALVO_NOCASE NOT NULL,
    KeyPath NVARCHAR(512) COLLATE TALVO_NOCASE NOT NULL,
    ValueName NVARCHAR(256) COLLATE TALVO_NOCASE NOT NULL,
    Data,
    PRIMARY KEY (RootKey, KeyPath, ValueName)
);
