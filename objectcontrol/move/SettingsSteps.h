#pragma once

namespace talvo::objectcontrol {

class WizardRun;

// The steps of a moved subscriber's settings copy, in the order they run. Each carries
// one kind of setting from the source subscriber (ObjectId, SubscriberPCHObjectId) onto
// the subscriber made on the destination (moved_ObjectId, moved_PCHObjectId) and
// answers true when everything it had to carry reached the destination. What the
// destination has no place for (a column, a greeting, a key) is noted as not copied
// and is no failure; a value or a call the destination refuses, or a row that cannot be
// read, is. A failure is logged, and the step goes on with the next row.

// The subscriber's alternate extensions (sp_AddAltDtmfId).
bool copyAlternateExtensions(WizardRun& run);
// The subscriber's own row, with the class of service chosen for the destination, then
// handed to the destination's directory synchronisation (sp_ModifySubscriber); the
// ticket is kept as DirectorySyncTicket_CopySubscriberEntries.
bool copySubscriberEntries(WizardRun& run);
// The primary call handler's message settings, the schedule chosen for the destination
// and its after-message action (sp_ModifyCallhandler).
bool copyCallHandlerEntries(WizardRun& run);
// The transfer rules of the primary call handler.
bool copyContactRuleEntries(WizardRun& run);
// The caller-input keys of the primary call handler (sp_ModifyMenuEntry).
bool copyMenuEntryEntries(WizardRun& run);
// The greetings' settings and after-greeting actions of the primary call handler.
bool copyMessagingRuleEntries(WizardRun& run);
// The notification devices (sp_ModifyNotificationDevice).
bool copyNotificationDeviceEntries(WizardRun& run);
// The message-waiting indicator "MWI-1" (sp_ModifyNotificationMwi).
bool copyNotificationMWIEntries(WizardRun& run);
// The notification rules.
bool copyNotificationRuleEntries(WizardRun& run);
// The private lists, with their members re-pointed to the destination's objects of the
// same directory objects. The lists' recorded names follow with the recorded files.
bool createandcopyPrivateLists(WizardRun& run);

} // namespace talvo::objectcontrol
