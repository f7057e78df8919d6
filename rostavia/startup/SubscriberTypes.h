#pragma once

#include <QtGlobal>

namespace talvo::rostavia {

// SubscriberType numbers of the subscriber tables and views.
enum SubscriberTypeNumber : qint16 {
    anySubscriberType = -1, // no type filter; never stored
    fullSubscriber = 1,
    internetSubscriber = 2,
    dominoSubscriber = 3,
    amisSubscriber = 5,
    bridgeSubscriber = 7,
    vpimSubscriber = 8,
    trustedInternetSubscriber = 9,
    pellanNetworkingSubscriber = 10,
};

struct SubscriberTypeName {
    SubscriberTypeNumber number;
    int stringId; // the type's plural name
};

// Every type with its name, in the order the lists show them, "any type" first.
inline constexpr SubscriberTypeName subscriberTypeNames[] = {
    {anySubscriberType, 1110},  {fullSubscriber, 1042},           {internetSubscriber, 1048},
    {dominoSubscriber, 1123},   {amisSubscriber, 1016},           {bridgeSubscriber, 1023},
    {vpimSubscriber, 1121},     {trustedInternetSubscriber, 1211}, {pellanNetworkingSubscriber, 1215},
};

} // namespace talvo::rostavia
