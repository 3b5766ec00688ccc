#pragma once

#include "pages/editpairs.h"
#include "pages/featureframe.h"

#include <QList>

#include <array>
#include <optional>

namespace mrv {

// A signed slat angle byte that holds 7F is not set; the page shows the
// invalid text for it.
inline constexpr int kAngleNotSet = 127;

// SlatAngleSettings: maximum, minimum and preferred slat angle in degrees
// (signed bytes, kAngleNotSet for 7F) and the slat turn time in ticks.
struct SlatAngles
{
    int maximum = kAngleNotSet;
    int minimum = kAngleNotSet;
    int preferred = kAngleNotSet;
    int turnTicks = 0;
    bool operator==(const SlatAngles &) const = default;
};
std::optional<SlatAngles> DecodeSlatAngleSettings(const QString &rawHex);
QString EncodeSlatAngleSettings(const SlatAngles &angles);

// RunTimes: the run times up and down in ticks.
struct RunTimeValues
{
    int upTicks = 0;
    int downTicks = 0;
    bool operator==(const RunTimeValues &) const = default;
};
std::optional<RunTimeValues> DecodeRunTimes(const QString &rawHex);
QString EncodeRunTimes(const RunTimeValues &times);

// RunTimeCorrections: follow-up upwards, follow-up downwards and the two
// reversal corrections, in ticks.
using RunTimeCorrectionValues = std::array<int, 4>;
std::optional<RunTimeCorrectionValues> DecodeRunTimeCorrections(const QString &rawHex);
QString EncodeRunTimeCorrections(const RunTimeCorrectionValues &corrections);

// A time box after reconciling its text (seconds) with its up-down (ticks):
// an empty text and the invalid text change nothing; a number is cut to
// maxLength characters, or to one less when the cut text is out of range;
// any other text takes the up-down's value. The ticks are kept within
// 0..maxTicks, and a clamped text shows the limit.
struct TimeBoxState
{
    QString text;
    int ticks = 0;
};
TimeBoxState SyncSecondsWithTicks(const QString &text, int ticks, int maxTicks, int maxLength);

// The angle the preferred-angle edit takes for a text: kPreferredNotSet for
// the invalid text, a number within -128..127 rounded to a whole one, else
// kPreferredRefused (outside the edit's range).
inline constexpr int kPreferredNotSet = -129;
inline constexpr int kPreferredRefused = -130;
int PreferredAngleOfText(const QString &text);

// A time field: a text box in seconds over an up-down in ticks, with the
// tick count last taken from the device or the user. The invalid text
// leaves that count alone, so it is never sent as 0.
class TimePair final : public EditPair
{
    Q_OBJECT

public:
    TimePair(PageFrame &page, int itemPosition, int maxTicks, int maxLength);

    int storedTicks() const { return m_stored; }
    // A value read from the device: stored, shown, not an edit.
    void showTicks(int ticks);

protected:
    void textChanged() override;
    void valueChanged() override;
    QString committedText() const override;

private:
    const int m_maxLength;
    int m_stored = 0;
};

// A slat angle field: -128..127 degrees, the top (127) standing for a value
// that is not set and shown as the invalid text. An entry that is neither
// the invalid text nor a number within the range is refused: it is shown
// red and keeps the focus, and a number out of range gives way to the
// stored angle at once.
class AnglePair final : public EditPair
{
    Q_OBJECT

public:
    AnglePair(PageFrame &page, int itemPosition);

    int storedAngle() const { return m_stored; }
    bool refused() const { return m_refused; }
    // A value read from the device: stored and shown.
    void showAngle(int angle);
    // The check when the box is about to lose the focus: false keeps it.
    bool check();

Q_SIGNALS:
    void refusedChanged(bool refused);

protected:
    void textChanged() override;
    void valueChanged() override;
    QString committedText() const override;

private:
    void setRefused(bool refused);

    int m_stored = kAngleNotSet;
    bool m_refused = false;
};

// What the page needs of its window for the preferred angle, which the
// window's own numeric edit holds.
class PreferredAngleView
{
public:
    virtual ~PreferredAngleView() = default;
    // Puts the text into the edit as if typed.
    virtual void setPreferredAngleText(const QString &text) = 0;
};

// The blind parameters page of a blind actuator: run times, slat turn time,
// four run-time corrections and the maximum, minimum and preferred slat
// angle, in three configuration properties. Write sends the changed ones to
// each ticked actuator in turn; the items whose send failed stay marked, so
// that Write repeats them.
class ActrBlindConfigPage final : public FeaturePageFrame
{
public:
    // The fields of the three values, each with its box.
    enum Field {
        MaxAngleField,
        MinAngleField,
        PreferredAngleField,
        TurnTimeField,
        RunTimeUpField,
        RunTimeDownField,
        FirstCorrectionField // and the three after it
    };
    static constexpr int kAngleItem = 1;
    static constexpr int kRunTimesItem = 2;
    static constexpr int kCorrectionsItem = 3;
    static constexpr int kPreferredAngleTag = 1;
    static constexpr int kMaxTimeTicks = 60000;
    static constexpr int kMaxCorrectionTicks = 255;

    explicit ActrBlindConfigPage(PageHost &host);

    AnglePair &maxAngle() { return m_maxAngle; }
    AnglePair &minAngle() { return m_minAngle; }
    // 0 run time up, 1 run time down, 2 turn time.
    TimePair &time(int index) { return *m_times.at(index); }
    TimePair &correction(int index) { return *m_corrections.at(index); }

    void setPreferredAngleView(PreferredAngleView *view) { m_preferredView = view; }
    QString preferredAngleText() const { return m_preferredText; }
    // The preferred-angle edit's text changed: it is what goes out.
    void preferredAngleTextChanged(const QString &text);
    // The preferred-angle edit's value changed.
    void preferredAngleChanged();
    // The caption of time box i (0 run time up, 1 run time down, 2 turn
    // time) and of correction box i, with the unit.
    static QString timeCaption(int index);
    static QString correctionCaption(int index);

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;
    QString SpinValueToText(qint32 lSpinValue, qint16 iTag) override;
    qint32 TextToSpinValue(const QString &strText, qint16 iTag) override;
    std::optional<QString> refusedEntry() const override;

protected:
    void windowGone() override { m_preferredView = nullptr; }
    QString titleText() const override;
    void InitItems() override;

private:
    void showPreferredAngle(const QString &text);
    SlatAngles displayedAngles() const;

    AnglePair m_maxAngle;
    AnglePair m_minAngle;
    std::array<std::unique_ptr<TimePair>, 3> m_times;
    std::array<std::unique_ptr<TimePair>, 4> m_corrections;
    QString m_preferredText;
    PreferredAngleView *m_preferredView = nullptr;
};

} // namespace mrv
