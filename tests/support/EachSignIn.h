#pragma once

#include "tools/testdirectory/TestDirectory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace talvo::test {

using SignIn = testdirectory::TestDirectory::SignIn;

// A directory fixture whose tests run once for each way of signing in to the test
// directory: INSTANTIATE_TEST_SUITE_P(EachSignIn, <suite>, bothSignIns, signInName).
template <typename Fixture>
class EachSignIn : public Fixture, public ::testing::WithParamInterface<SignIn> {
protected:
    EachSignIn() : Fixture(GetParam()) {}
};

inline const auto bothSignIns = ::testing::Values(SignIn::Simple, SignIn::Kerberos);

// The test's name by the "Bind Method" it signs in with.
inline std::string signInName(const ::testing::TestParamInfo<SignIn>& info)
{
    return info.param == SignIn::Kerberos ? "GSSAPI" : "Simple";
}

} // namespace talvo::test

namespace talvo::testdirectory {

inline void PrintTo(TestDirectory::SignIn signIn, std::ostream* out)
{
    *out << (signIn == TestDirectory::SignIn::Kerberos ? "GSSAPI" : "Simple");
}

} // namespace talvo::testdirectory
