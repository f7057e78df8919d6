#pragma once

#include "objectcontrol/pages/ObjectPicker.h"

#include <QList>

#include <optional>

namespace talvo::objectcontrol::test {

// Stands in for the picker's dialog while it lives: records what the pages ask for and
// answers from the script, nothing picked once the script runs out.
class ScriptedPicker {
public:
    ScriptedPicker()
    {
        setObjectPickerPresenter([this](const PickRequest& request) -> std::optional<PickedObject> {
            requests.append(request);
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
    }
    ~ScriptedPicker() { setObjectPickerPresenter(std::nullopt); }
    ScriptedPicker(const ScriptedPicker&) = delete;
    ScriptedPicker& operator=(const ScriptedPicker&) = delete;

    QList<PickRequest> requests;
    QList<std::optional<PickedObject>> answers;
};

} // namespace talvo::objectcontrol::test
