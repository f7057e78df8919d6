/*
 * Checks that webAdministrationAddress uses the lower-cased server as host, keeps the prefix
 * exactly as given, percent-encodes the value and appends NavWidth=205, and returns an empty
 * address for a server that is empty or no bare host name.
 */
#include "rostavia/mainwindow/WebAdministration.h"

#include <gtest/gtest.h>

namespace talvo::rostavia::test {
namespace {

TEST(WebAdministrationTest, AddressesEncodeTheirVariableParts)
{
    const struct {
        const char* server;
        const char* value;
        const char* prefix;
        const char* address;
    } cases[] = {
        {"TALVO1", "{0A1B}", "%01%0709%3A",
         "http://talvo1/Web/SA/FrameASP/LocFrame.asp?Id=%01%0709%3A%7B0A1B%7D&NavWidth=205"},
        {"TALVO1", "a&NavWidth=1#x", "", "http://talvo1/Web/SA/FrameASP/LocFrame.asp?Id=a%26NavWidth%3D1%23x&NavWidth=205"},
        {"evil.example/x?y", "1", "", ""},
        {"", "1", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(webAdministrationAddress(QLatin1String(c.server), QStringLiteral("LocFrame.asp"),
                                           QStringLiteral("Id"), QLatin1String(c.value), QLatin1String(c.prefix)),
                  QLatin1String(c.address))
            << c.server << " " << c.value;
}

} // namespace
} // namespace talvo::rostavia::test
