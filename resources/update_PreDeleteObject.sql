-- Brings a server's sp_PreDeleteObject to the form the delete wizard calls: the object
-- and its type, then for each of the five decisions its action, conversation,
-- destination object and that object's type.
--
-- The embedded server has that form built in, so nothing is replaced here. The call
-- below checks it instead: it passes every parameter the wizard sends, for an object
-- that exists nowhere and with no decision taken, which changes nothing. A procedure
-- that lacks any of these parameters refuses the call, the run fails, and the server
-- is not counted as patched.
EXEC sp_PreDeleteObject
    @ObjectId = '{00000000-0000-0000-0000-000000000000}', @ObjectType = 1,
    @CallerInputAction = NULL, @CallerInputConversationName = NULL,
    @CallerInputDestObjectId = NULL, @CallerInputDestObjectIdType = NULL,
    @AfterMessageAction = NULL, @AfterMessageConversationName = NULL,
    @AfterMessageDestObjectId = NULL, @AfterMessageDestObjectIdType = NULL,
    @AfterGreetingAction = NULL, @AfterGreetingConversationName = NULL,
    @AfterGreetingDestObjectId = NULL, @AfterGreetingDestObjectIdType = NULL,
    @SubExitAction = NULL, @SubExitConversationName = NULL,
    @SubExitObjectId = NULL, @SubExitObjectIdType = NULL,
    @NameLookupHandlerExitAction = NULL, @NameLookupHandlerExitConversationName = NULL,
    @NameLookupHandlerExitObjectId = NULL, @NameLookupHandlerExitObjectIdType = NULL
GO
