/*
 * Prepares each search test on the demo network by emptying the search request's where clauses and
 * setting the canceled flag, and offers helpers that reach the request, find a subscriber type's
 * position in an editor's list by its localized name, and read a stored condition back as bound
 * SQL.
 */
#pragma once

#include "common/localize/Localize.h"
#include "rostavia/mainwindow/SearchEditor.h"
#include "tests/rostavia/querydelete/DemoNetworkFixture.h"

namespace talvo::rostavia::test {

// The program connected to TALVO1 of the demo network, with an empty search request.
class SearchFixture : public DemoNetworkFixture {
protected:
    SearchFixture()
    {
        request().dictWhereClauses().clear();
        programState().fDialogCanceled = true;
    }

    static classRSV& request() { return *programState().oSearchRequest(); }

    static int typeIndexOf(const SearchEditor& editor, int nameNumber)
    {
        // indexOf gives -1 when the localized name is not among the editor's type names.
        return static_cast<int>(editor.subscriberTypeNames().indexOf(myLoadString(nameNumber)));
    }

    static BoundSql storedCondition(const Dictionary& conditions, const QString& key)
    {
        return conditions.item(key).value<BoundSql>();
    }
};

} // namespace talvo::rostavia::test
