#include "objectcontrol/pages/ObjectPicker.h"

#include "common/error/ErrorHandler.h"

namespace talvo::objectcontrol {
namespace {

ObjectPicker*& installedPicker()
{
    static ObjectPicker* picker = nullptr;
    return picker;
}

} // namespace

void setObjectPicker(ObjectPicker* picker)
{
    installedPicker() = picker;
}

ObjectPicker& objectPicker()
{
    if (installedPicker() == nullptr)
        raiseFailure(unspecifiedFailureNumber, QStringLiteral("The control has no object picker in place."));
    return *installedPicker();
}

} // namespace talvo::objectcontrol
