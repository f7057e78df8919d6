-- The server's views. SELECT * returns the columns in the order given here. An
-- object's "DtmfAccessId" is its primary extension; objects without one show Null.
-- Views that callers join on unqualified names leave out the columns that would make
-- those names ambiguous (HomeServer on the global subscribers, IsPrimary and
-- SubscriberObjectId on the global locations and the extensions, the range id on the
-- agencies).

CREATE VIEW vw_Subscriber AS
SELECT s.SubscriberObjectId, s.Alias, s.DisplayName, s.FirstName, s.LastName, x.DtmfAccessId,
       s.SubscriberType, s.DirectoryId, s.LocationObjectId, s.CallHandlerObjectId, s.CosObjectId,
       s.SmtpAddress, s.MailboxDn, s.AddrType, s.Uid, s.AddressByExtension, s.RemoteAddress,
       s.RemoteNodeId, s.LegacyMailbox, s.HomeServer, s.Undeletable, s.StreamPath, s.SwitchId,
       s.ExitAction, s.ExitConversation, s.ExitObjectId, s.ExitObjectIdType, s.ConversationName,
       s.DtmfPin, s.Site, s.TimeLastCall, s.LastCallStatus, s.SecurityDescriptor, s.ListInDirectory,
       s.Language, s.AddressMode
FROM Subscriber s
LEFT JOIN DtmfAccessId x ON x.ParentObjectId = s.SubscriberObjectId AND x.IsPrimaryId = 1;

-- The table itself, unfiltered: deleting a GlobalSubscriber row takes it off every list.
CREATE VIEW vw_Subscriber_Global AS
SELECT g.Alias, g.DisplayName, g.FirstName, g.LastName, x.DtmfAccessId, g.SubscriberType,
       g.RemoteAddress, g.RemoteNodeId, g.LegacyMailbox, g.DirectoryId, g.SubscriberObjectId,
       g.LocationObjectId
FROM GlobalSubscriber g
LEFT JOIN DtmfAccessId x ON x.ParentObjectId = g.SubscriberObjectId AND x.IsPrimaryId = 1;

-- The locations this server is home to.
CREATE VIEW vw_Location AS
SELECT l.LocationObjectId, l.Alias, l.TextName, x.DtmfAccessId, l.DialingDomainName, l.HomeServer,
       l.Undeletable
FROM GlobalLocation l
LEFT JOIN DtmfAccessId x ON x.ParentObjectId = l.LocationObjectId AND x.IsPrimaryId = 1
WHERE l.HomeServer = (SELECT Value FROM TalvoSetupParameters WHERE Name = '@ServerName');

CREATE VIEW vw_Location_Global AS
SELECT l.LocationObjectId, l.Alias, x.DtmfAccessId, l.TextName, l.DirectoryId, l.DialingDomainName,
       l.HomeServer, l.DestinationType, l.RemoteNodeId, l.Undeletable
FROM GlobalLocation l
LEFT JOIN DtmfAccessId x ON x.ParentObjectId = l.LocationObjectId AND x.IsPrimaryId = 1;

-- A primary call handler has no extension of its own: it shows its subscriber's.
CREATE VIEW vw_CallHandler AS
SELECT c.CallHandlerObjectId, c.Alias, c.TextName, x.DtmfAccessId, c.IsPrimary, c.Undeletable,
       c.AdministratorObjectId, c.LocationObjectId, c.StreamPath, c.EditMsg, c.MaxMsgLen,
       c.OneKeyDelay, c.SendUrgentMsg, c.AfterMessageAction, c.AfterMessageConversation,
       c.AfterMessageObjectId, c.AfterMessageObjectIdType
FROM CallHandler c
LEFT JOIN DtmfAccessId x ON x.IsPrimaryId = 1
    AND x.ParentObjectId = CASE WHEN c.IsPrimary = 1 THEN c.AdministratorObjectId ELSE c.CallHandlerObjectId END;

CREATE VIEW vw_Callhandler_NonPrimary AS
SELECT CallHandlerObjectId AS CallhandlerObjectId, TextName, LocationObjectId, DtmfAccessId
FROM vw_CallHandler
WHERE IFNULL(IsPrimary, 0) = 0;

CREATE VIEW vw_InterviewHandler AS
SELECT i.InterviewHandlerObjectId, i.Alias, i.TextName, x.DtmfAccessId, i.Undeletable, i.LocationObjectId,
       i.AdministratorObjectId, i.AdministratorObjectIdType, i.RecipientObjectId, i.RecipientObjectIdType,
       i.AfterMessageAction, i.AfterMessageConversation, i.AfterMessageObjectId, i.AfterMessageObjectIdType
FROM InterviewHandler i
LEFT JOIN DtmfAccessId x ON x.ParentObjectId = i.InterviewHandlerObjectId AND x.IsPrimaryId = 1;

CREATE VIEW vw_NameLookupHandler AS
SELECT n.NameLookupHandlerObjectId, n.Alias, n.TextName, x.DtmfAccessId, n.Undeletable, n.LocationObjectId,
       n.AdministratorObjectId, n.ExitAction, n.ExitConversation, n.ExitObjectId, n.ExitObjectIdType
FROM NameLookupHandler n
LEFT JOIN DtmfAccessId x ON x.ParentObjectId = n.NameLookupHandlerObjectId AND x.IsPrimaryId = 1;

CREATE VIEW vw_DistributionList AS
SELECT d.SystemDListObjectId, d.Alias, d.DisplayName, x.DtmfAccessId, d.DirectoryId, d.LocationObjectId,
       d.AdministratorObjectId
FROM SystemDList d
LEFT JOIN DtmfAccessId x ON x.ParentObjectId = d.SystemDListObjectId AND x.IsPrimaryId = 1;

CREATE VIEW vw_DefaultDlistMembership AS
SELECT ObjectId, ParentObjectId FROM DefaultDlistMembership;

CREATE VIEW vw_SubscriberTemplate AS
SELECT SubscriberTemplateObjectId, Alias, TextName, CosObjectId, CallHandlerObjectId FROM SubscriberTemplate;

CREATE VIEW vw_MenuEntry AS
SELECT MenuEntryObjectId, ParentObjectId, Alias, Locked, Action, ConversationName, DestinationObjectId,
       DestinationObjectIdType
FROM MenuEntry;

CREATE VIEW vw_MessagingRule AS
SELECT MessagingRuleObjectId, ParentObjectId, Alias, StreamPath, Action, ConversationName,
       DestinationObjectId, DestinationObjectIdType, IgnoreDigits, PlayWhat, RepromptDelay, Reprompts,
       RuleString, TimeExpires, PlayPleaseRecordPrompt, Enabled
FROM MessagingRule;

CREATE VIEW vw_ContactRule AS
SELECT ContactRuleObjectId, ParentObjectId, Alias, StreamPath, ParentAlias, ParentObjectIdType, Uid,
       StreamText, TimeExpires, Active, TransferType, TransferNumber, TransferRings
FROM ContactRule;

CREATE VIEW vw_NotificationDevice AS
SELECT Alias, ParentObjectId, DlvdeviceActive, DlvdeviceAfterDialDigits, DlvdeviceBusyRetryInterval,
       DlvdeviceConversation, DlvdeviceType, DlvdeviceDialDelay, DlvdeviceMaxBody, DlvdeviceMaxSubject,
       DlvdevicePhoneNumber, DlvdeviceRetriesOnBusy, DlvdeviceRetriesOnRna, DlvdeviceRingsToWait,
       DlvdeviceRnaRetryInterval, DlvdeviceSendCount, DlvdeviceSmtpAddress, DlvdeviceWaitConnect, SwitchId,
       DlvdeviceStaticText, MobilityActive
FROM NotificationDevice;

CREATE VIEW vw_NotificationMWI AS
SELECT NotificationMwiObjectId, ParentObjectId, Alias, MwiExtension, MwiOn, MwiUpdateDisplay, MwiMediaTypes,
       MwiMessageTypes, MwiPortNumber
FROM NotificationMwi;

-- Updated through keyset row sets, so it carries its key after the rule columns.
CREATE VIEW vw_NotificationRule AS
SELECT Alias, ParentObjectId, DlvruleCriteriaId, DlvruleCriteriaText, DlvruleDevice, DlvruleEvent,
       DlvruleFailRule, DlvruleInitialDelay, DlvruleRepeatInterval, DlvruleRepeatNotify, DlvruleSchedule,
       NotificationRuleObjectId
FROM NotificationRule;

CREATE VIEW vw_PersonalDList AS
SELECT PersonalDlistObjectId, ObjectId, Alias, DisplayName, DtmfAccessId, DtmfName, StreamPath, ParentAlias,
       ParentObjectId, ParentObjectIdType, Uid, ObjectType
FROM PersonalDList;

CREATE VIEW vw_PersonalDListMember AS
SELECT ParentObjectId, ObjectId, ObjectType, ParentAlias, ParentObjectIdType, Uid, DisplayName, Alias
FROM PersonalDlistMember;

CREATE VIEW vw_DtmfAccessId AS
SELECT DtmfAccessId, ParentObjectId, ParentObjectIdType, IsPrimaryId FROM DtmfAccessId;

CREATE VIEW vw_Cos AS
SELECT CosObjectId, Alias, TextName, Uid, Undeletable, ListInDirectoryStatus, MaxMsgLen, MaxGreetingLen,
       CanRecordName
FROM Cos;

CREATE VIEW vw_Schedule AS
SELECT ScheduleObjectId, DisplayName FROM Schedule;

CREATE VIEW vw_Agency AS
SELECT AgencyObjectId, TextName, AdministratorCOSObjectId, ClientCOSObjectId FROM Agency;

CREATE VIEW vw_AgencyExtensionRange AS
SELECT AgencyExtensionRangeObjectId, AgencyObjectId, MinExtensionNumber, MaxExtensionNumber
FROM AgencyExtensionRange;

CREATE VIEW vw_MailboxStore AS
SELECT Alias, HomeServer FROM MailboxStore;

CREATE VIEW vw_Rule AS
SELECT RoutingRuleObjectId, DisplayName, Action, ActionObjectHeader, ActionObjectType, ActionObjectId
FROM RoutingRule;
