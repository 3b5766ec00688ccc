#pragma once

#include "pages/statemachine/descriptionfile.h"
#include "pages/statemachine/outputstatenames.h"
#include "pages/statemachine/transitions.h"

#include <QString>

// The shipped blind controller description as the system's records hold it,
// and its transitions decoded as the transition page would read them.
struct ShippedBlind
{
    ShippedBlind()
    {
        const auto file = mrv::DescriptionFile::read(QStringLiteral(MRV_SOURCE_DIR "/data/interface/BlindController.ini"));
        if (!file)
            return;
        const mrv::DescriptionRecord record = file->descriptionRecord();
        key = record.key;
        records = {{QStringLiteral("TARVIN_Matrix_1"), record.key, record.inputList, record.outputList}};
        for (int i = 0; i < mrv::kTransitionCount; ++i)
            transitions[i] = mrv::decodeTransition(mrv::EncodeDescriptionEntry(
                mrv::DescriptionSection::TransitCondition, file->entry(mrv::DescriptionSection::TransitCondition, i)));
    }

    // The output-state tables filled from it, as the transition page leaves them.
    mrv::OutputStateLooks looks() const
    {
        mrv::LoadOutputStateLooks(records, key);
        return mrv::OutputStateLooks::current();
    }

    QString key;
    mrv::ExtensionList records;
    mrv::TransitionTable transitions;
};
