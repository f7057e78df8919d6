-- Writes through views go to their base tables. Only the writes listed here are
-- possible: any other write to a view fails.

CREATE TRIGGER vw_Subscriber_UpdateStreamPath INSTEAD OF UPDATE OF StreamPath ON vw_Subscriber
BEGIN
    UPDATE Subscriber SET StreamPath = NEW.StreamPath WHERE SubscriberObjectId = OLD.SubscriberObjectId;
END;

CREATE TRIGGER vw_CallHandler_UpdateStreamPath INSTEAD OF UPDATE OF StreamPath ON vw_CallHandler
BEGIN
    UPDATE CallHandler SET StreamPath = NEW.StreamPath WHERE CallHandlerObjectId = OLD.CallHandlerObjectId;
END;

CREATE TRIGGER vw_MessagingRule_UpdateStreamPath INSTEAD OF UPDATE OF StreamPath ON vw_MessagingRule
BEGIN
    UPDATE MessagingRule SET StreamPath = NEW.StreamPath WHERE MessagingRuleObjectId = OLD.MessagingRuleObjectId;
END;

CREATE TRIGGER vw_PersonalDList_UpdateStreamPath INSTEAD OF UPDATE OF StreamPath ON vw_PersonalDList
BEGIN
    UPDATE PersonalDList SET StreamPath = NEW.StreamPath WHERE PersonalDlistObjectId = OLD.PersonalDlistObjectId;
END;

CREATE TRIGGER vw_NotificationRule_UpdateRule INSTEAD OF UPDATE OF
    DlvruleCriteriaId, DlvruleCriteriaText, DlvruleDevice, DlvruleEvent, DlvruleFailRule, DlvruleInitialDelay,
    DlvruleRepeatInterval, DlvruleRepeatNotify, DlvruleSchedule
ON vw_NotificationRule
BEGIN
    UPDATE NotificationRule
    SET DlvruleCriteriaId = NEW.DlvruleCriteriaId, DlvruleCriteriaText = NEW.DlvruleCriteriaText,
        DlvruleDevice = NEW.DlvruleDevice, DlvruleEvent = NEW.DlvruleEvent, DlvruleFailRule = NEW.DlvruleFailRule,
        DlvruleInitialDelay = NEW.DlvruleInitialDelay, DlvruleRepeatInterval = NEW.DlvruleRepeatInterval,
        DlvruleRepeatNotify = NEW.DlvruleRepeatNotify, DlvruleSchedule = NEW.DlvruleSchedule
    WHERE NotificationRuleObjectId = OLD.NotificationRuleObjectId;
END;

-- A deleted handler takes its extensions with it.
CREATE TRIGGER vw_InterviewHandler_Delete INSTEAD OF DELETE ON vw_InterviewHandler
BEGIN
    DELETE FROM DtmfAccessId WHERE ParentObjectId = OLD.InterviewHandlerObjectId;
    DELETE FROM InterviewHandler WHERE InterviewHandlerObjectId = OLD.InterviewHandlerObjectId;
END;

CREATE TRIGGER vw_NameLookupHandler_Delete INSTEAD OF DELETE ON vw_NameLookupHandler
BEGIN
    DELETE FROM DtmfAccessId WHERE ParentObjectId = OLD.NameLookupHandlerObjectId;
    DELETE FROM NameLookupHandler WHERE NameLookupHandlerObjectId = OLD.NameLookupHandlerObjectId;
END;

-- A new class of service gets a new id unless the insert brings one.
CREATE TRIGGER vw_Cos_Insert INSTEAD OF INSERT ON vw_Cos
BEGIN
    INSERT INTO Cos (CosObjectId, Alias, TextName, Uid, Undeletable, ListInDirectoryStatus, MaxMsgLen,
                     MaxGreetingLen, CanRecordName)
    VALUES (IFNULL(NEW.CosObjectId, talvo_new_guid()), NEW.Alias, NEW.TextName, NEW.Uid, NEW.Undeletable,
            NEW.ListInDirectoryStatus, NEW.MaxMsgLen, NEW.MaxGreetingLen, NEW.CanRecordName);
END;

-- A deleted subscriber template takes with it its call handler with the handler's keys,
-- greetings, contact rules and extensions, its notification settings and the rows that
-- make lists its default lists.
CREATE TRIGGER SubscriberTemplate_Delete AFTER DELETE ON SubscriberTemplate
BEGIN
    DELETE FROM MenuEntry WHERE ParentObjectId = OLD.CallHandlerObjectId;
    DELETE FROM MessagingRule WHERE ParentObjectId = OLD.CallHandlerObjectId;
    DELETE FROM ContactRule WHERE ParentObjectId = OLD.CallHandlerObjectId;
    DELETE FROM DtmfAccessId WHERE ParentObjectId = OLD.CallHandlerObjectId;
    DELETE FROM CallHandler WHERE CallHandlerObjectId = OLD.CallHandlerObjectId;
    DELETE FROM NotificationDevice WHERE ParentObjectId = OLD.SubscriberTemplateObjectId;
    DELETE FROM NotificationRule WHERE ParentObjectId = OLD.SubscriberTemplateObjectId;
    DELETE FROM NotificationMwi WHERE ParentObjectId = OLD.SubscriberTemplateObjectId;
    DELETE FROM DefaultDlistMembership WHERE ParentObjectId = OLD.SubscriberTemplateObjectId;
END;
