#pragma once

#include "objectcontrol/interface/ControlGlobals.h"
#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"
#include "tests/objectcontrol/pages/ScriptedPicker.h"
#include "tests/objectcontrol/wizard/TestPages.h"

#include <QStringList>

namespace talvo::objectcontrol::test {

inline void expectDecision(const classTVC& actual, const classTVC& expected)
{
    EXPECT_EQ(actual.nCustomAction, expected.nCustomAction);
    EXPECT_EQ(actual.strName, expected.strName);
    EXPECT_EQ(actual.nObjectType, expected.nObjectType);
    EXPECT_EQ(actual.strObjectId, expected.strObjectId);
    EXPECT_EQ(actual.strConversation, expected.strConversation);
}

// The demo network with TALVO1 open as the source and TALVO2 as the destination, the
// control's name tables set, and a scripted picker in place of the dialog.
class PagesFixture : public ControlDatabaseFixture {
protected:
    PagesFixture() { initGlobalVariables(); }

    // The first column (the alias) of every row.
    static QStringList aliasesOf(const SearchRows& rows)
    {
        QStringList aliases;
        for (const ServerRow& row : rows)
            aliases.append(row.value(0).toString());
        return aliases;
    }

    ScriptedPicker picker;
};

} // namespace talvo::objectcontrol::test
