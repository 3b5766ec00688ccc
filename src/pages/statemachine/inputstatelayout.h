#pragma once

#include <QString>

#include <array>
#include <optional>

namespace mrv {

// How a numeric edit of the input state page is set up for the shown input.
struct EditLayout
{
    bool visible = false;
    qint32 minimum = 0;
    qint32 maximum = 0;
    qint32 invalid = 0; // the position that shows the invalid-value text
    bool enabled = true;
    bool wrap = true;
    int labelText = 0; // text number of the label (also of a picker in its place); 0 keeps it
};

// What the input state page shows for an input type. The widget applies it
// after hiding every control: each visible edit gets its range and invalid
// position, is enabled, takes its text and its wrap.
struct InputStateLayout
{
    EditLayout selector, value1, value2, value3, fade, delay, length, index, mode, recHeartbeat;
    bool signedBox = false;
    // The time pickers, each in the place of the value edit of its row.
    std::array<bool, 3> pickers{};
    bool timerOptions = false;
    bool windowOptions = false;
    bool delayFrame = false;
    bool fadeFrame = false;
    bool fadeEdit = false; // the fade edit inside its frame
    // Whether the display sets the unit options from the element.
    bool setsDelayUnit = false;
    bool setsFadeUnit = false;
    // The captions of the two unit labels; nullopt keeps them.
    std::optional<std::array<QString, 2>> units;

    const EditLayout &edit(qint16 tag) const;
    // The text number of the caption the edit shows for this input.
    int captionText(qint16 tag) const;
};

// The text number of the caption an edit has before an input lays it out.
int inputEditCaption(qint16 tag);

InputStateLayout inputStateLayout(qint16 type);

} // namespace mrv
