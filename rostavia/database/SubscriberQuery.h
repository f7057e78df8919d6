#pragma once

#include "common/util/Dictionary.h"
#include "rostavia/database/BoundSql.h"
#include "rostavia/startup/classRSV.h"

namespace talvo::rostavia {

// The statement that lists the subscribers of a tree node, from the node's kind, its
// conditions and the connected server's capabilities. An agency node's two
// class-of-service conditions are used up: the caller sets them again before each call.
// A node whose conditions cannot be used gives an empty statement, never a wider one.
BoundSql constructSQLStringForSubscribers(classRSV& tag);

// True when the conditions select by subscriber type themselves.
bool isSubscriberTypeSpecified(const Dictionary& whereClauses);

} // namespace talvo::rostavia
