/*
 * Describes, per input type, how the input state page shows its edits: which are visible, their
 * ranges, invalid positions and labels, and which frames, pickers, option groups and unit captions
 * appear. inputStateLayout starts from a layout that shows nothing and fills it for the type
 * through small helpers, then gives every value edit without a label its default value label.
 * edit() looks up an edit's layout by tag, and captionText() falls back to inputEditCaption when
 * the layout sets no label. Each shown edit has its invalid position just outside its range.
 */
#include "inputstatelayout.h"

#include "pages/statemachine/inputstateelement.h"

namespace mrv {

namespace {

// Default label texts of values 1 to 3, also their captions.
constexpr int kValueLabels[3] = {49, 50, 51};
constexpr int kBeginLabel = 1151;
constexpr int kEndLabel = 1152;

// A labelText of 0 means no label of its own, so captionText falls back to the tag's caption.
EditLayout shown(qint32 minimum, qint32 maximum, qint32 invalid, int labelText = 0)
{
    EditLayout edit;
    edit.visible = true;
    edit.minimum = minimum;
    edit.maximum = maximum;
    edit.invalid = invalid;
    edit.labelText = labelText;
    return edit;
}

// A source that the type fixes: one position, no wrap.
EditLayout fixedSource()
{
    // Only position 0 and no wrap, so the edit cannot move off the one source.
    EditLayout edit = shown(0, 0, -1);
    edit.wrap = false;
    return edit;
}

// Delay and fade run 0 to 254 with 255 as their invalid position, the byte values the element uses
// for invalid.
void showBothFrames(InputStateLayout &l)
{
    l.delayFrame = l.fadeFrame = l.fadeEdit = true;
    l.fade = shown(0, 254, 255);
    l.delay = shown(0, 254, 255);
    l.setsDelayUnit = l.setsFadeUnit = true;
}

void setRecHeartbeatRange(InputStateLayout &l)
{
    // Set up like the others, but never shown.
    l.recHeartbeat = shown(0, 65534, 65535);
    // 65535 is the invalid position, one above the range.
    l.recHeartbeat.visible = false;
}

void twoValues(InputStateLayout &l, qint32 minimum, qint32 maximum, qint32 invalid, int label1, int label2)
{
    l.value1 = shown(minimum, maximum, invalid, label1);
    l.value2 = shown(minimum, maximum, invalid, label2);
}

} // namespace

const EditLayout &InputStateLayout::edit(qint16 tag) const
{
    // Tags not listed, RecHeartbeat and unknown tags alike, give the heartbeat edit.
    switch (tag) {
    case InputTag::Selector:
        return selector;
    case InputTag::Value1:
        return value1;
    case InputTag::Value2:
        return value2;
    case InputTag::Fade:
        return fade;
    case InputTag::Delay:
        return delay;
    case InputTag::Value3:
        return value3;
    case InputTag::Length:
        return length;
    case InputTag::Index:
        return index;
    case InputTag::Mode:
        return mode;
    default:
        return recHeartbeat;
    }
}

int InputStateLayout::captionText(qint16 tag) const
{
    const int text = edit(tag).labelText;
    // E.g. the time of day begin edit shows its own label instead of the value 1 caption.
    return text > 0 ? text : inputEditCaption(tag);
}

int inputEditCaption(qint16 tag)
{
    switch (tag) {
    case InputTag::Selector: return 43;
    case InputTag::Value1: return kValueLabels[0];
    case InputTag::Value2: return kValueLabels[1];
    case InputTag::Value3: return kValueLabels[2];
    case InputTag::Fade: return 44;
    case InputTag::Delay: return 45;
    case InputTag::Length: return 954;
    case InputTag::Index: return 46;
    case InputTag::Mode: return 47;
    default: return 1295;
    }
}

InputStateLayout inputStateLayout(qint16 type)
{
    InputStateLayout l;
    const QString none;
    // Empty unit captions by default; the default case drops them so the page leaves its captions
    // as they are.
    l.units = std::array<QString, 2>{none, none};
    switch (type) {
    case InputType::Generic:
        // 0 to 65 matches the positions NvSelectorFromName scans.
        l.selector = shown(0, 65, -1);
        l.length = shown(0, 2, -1);
        l.index = shown(0, 6, -1);
        l.signedBox = true;
        twoValues(l, -100000000, 100000000, -100000001, kValueLabels[0], kValueLabels[1]);
        l.value3 = shown(-100000000, 100000000, -100000001, kValueLabels[2]);
        l.mode = shown(0, 3, -1);
        showBothFrames(l);
        setRecHeartbeatRange(l);
        break;
    case InputType::Wind:
        l.selector = shown(0, 1, -1);
        twoValues(l, 0, 65534, 65535, kValueLabels[0], kValueLabels[1]);
        showBothFrames(l);
        setRecHeartbeatRange(l);
        l.units = std::array<QString, 2>{QStringLiteral("m/s"), QStringLiteral("m/s")};
        break;
    case InputType::TerminalLoad:
    case InputType::TerminalLoadAlike:
        l.selector = shown(0, 1, -1);
        // 32767 as the invalid position is the marker that decoding and terminalLoadValue use for
        // an invalid load.
        twoValues(l, -32768, 32766, 32767, 54, 55);
        showBothFrames(l);
        setRecHeartbeatRange(l);
        l.units = std::array<QString, 2>{QStringLiteral("%"), QStringLiteral("%")};
        break;
    case InputType::TimeOfDay:
        l.selector = fixedSource();
        twoValues(l, 0, 0, 0, kBeginLabel, kEndLabel);
        l.value3 = shown(0, 0, 0, kValueLabels[2]);
        // The times are set through the three pickers; the value edits stay hidden with a zero
        // range.
        l.value1.visible = l.value2.visible = l.value3.visible = false;
        l.pickers = {true, true, true};
        l.timerOptions = true;
        break;
    case InputType::Scene:
    case InputType::SceneAlike:
        l.selector = shown(0, 1, -1);
        l.value1 = shown(0, 1, -1, 52);
        // The command edit is shown but cannot be changed by the user, and does not wrap.
        l.value1.enabled = false;
        l.value1.wrap = false;
        l.value2 = shown(0, 255, -1, 53);
        showBothFrames(l);
        break;
    case InputType::Occupancy:
        l.selector = shown(0, 1, -1);
        l.value1 = shown(0, 3, -1, 56);
        showBothFrames(l);
        setRecHeartbeatRange(l);
        break;
    case InputType::Brightness:
        l.selector = shown(0, 1, -1);
        // The invalid position -1 is written as 65535 by encoding.
        twoValues(l, 0, 65500, -1, kValueLabels[0], kValueLabels[1]);
        showBothFrames(l);
        setRecHeartbeatRange(l);
        l.units = std::array<QString, 2>{QStringLiteral("klx"), QStringLiteral("klx")};
        break;
    case InputType::TimeValue3:
        l.selector = fixedSource();
        l.value3 = shown(0, 0, 0, kValueLabels[2]);
        l.value3.visible = false;
        l.pickers = {false, false, true};
        break;
    case InputType::Internal:
        l.selector = fixedSource();
        break;
    case InputType::DayOfWeek:
        l.selector = fixedSource();
        // Days 0 to 6, with 7 just above as the invalid position.
        twoValues(l, 0, 6, 7, kBeginLabel, kEndLabel);
        l.value3 = shown(0, 6, 7, kValueLabels[2]);
        break;
    case InputType::AutoTimer:
        // Only the fade frame, for the unit the auto timer counts in; no edits are shown.
        l.fadeFrame = true;
        l.setsFadeUnit = true;
        break;
    case InputType::WindowContact:
        l.selector = shown(0, 3, -1);
        l.windowOptions = true;
        showBothFrames(l);
        setRecHeartbeatRange(l);
        break;
    case InputType::NotInUse:
        break;
    default:
        // Types without rules show nothing and leave the unit captions.
        l.units.reset();
        break;
    }
    // Gives the value edits still without a label the default one; labels already set, such as
    // begin and end, stay.
    for (auto [edit, label] : {std::pair{&l.value1, kValueLabels[0]}, std::pair{&l.value2, kValueLabels[1]},
                               std::pair{&l.value3, kValueLabels[2]}}) {
        if (edit->labelText == 0)
            edit->labelText = label;
    }
    return l;
}

} // namespace mrv
