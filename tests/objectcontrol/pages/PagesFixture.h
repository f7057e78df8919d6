#pragma once

#include "objectcontrol/interface/ControlGlobals.h"
#include "objectcontrol/pages/ObjectPicker.h"
#include "tests/objectcontrol/interface/ControlDatabaseFixture.h"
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
// control's name tables set, and a picker of the test's own in place of the dialog:
// it records what it is asked and answers from a script (nothing picked once the
// script runs out).
class PagesFixture : public ControlDatabaseFixture {
protected:
    PagesFixture()
    {
        initGlobalVariables();
        setObjectPickerPresenter([this](const PickRequest& request) -> std::optional<PickedObject> {
            pickRequests.append(request);
            return pickAnswers.isEmpty() ? std::nullopt : pickAnswers.takeFirst();
        });
    }

    ~PagesFixture() override { setObjectPickerPresenter(std::nullopt); }

    // The first column (the alias) of every row.
    static QStringList aliasesOf(const SearchRows& rows)
    {
        QStringList aliases;
        for (const ServerRow& row : rows)
            aliases.append(row.value(0).toString());
        return aliases;
    }

    QList<PickRequest> pickRequests;
    QList<std::optional<PickedObject>> pickAnswers;
};

} // namespace talvo::objectcontrol::test
