/*
 * Tests the actuator's manual operation timing page, with a fake view in place of its four spin
 * edits. The page reads and writes the blind actuators' ManualOperationTiming property. Each text
 * typed into the fake goes through the page's conversion, lands in the fake's maps and calls back
 * onFieldChanged. The page then judges coupled limits, echoes and bars against the times the view
 * holds. Tests therefore set the held times first with holdTiming, or type all four with setTiming
 * in an order that lets each coupling stand.
 */
#include "pages/actuator/actrtiming.h"
#include "pagetest.h"
#include "platform/locale.h"
#include "texts/textservice.h"

#include <map>

using mrv::ActrTimingPage;
using mrv::ManualTiming;
using mrv::TimingBars;
using mrv::TimingField;

namespace {

// Stands in for the four SpinEdits: a text goes through the page's
// conversion, a value outside the field's range (other than its invalid
// position) is refused, and the edit then shows the page's text for it.
class FakeTimingView final : public mrv::TimingView
{
public:
    // Keeps a reference to the page, which must outlive the view; the fixture declares page before
    // view, so it does.
    explicit FakeTimingView(ActrTimingPage &page)
        : m_page(page)
    {
    }
    void setFieldText(TimingField field, const QString &text) override
    {
        const ActrTimingPage::FieldRange range = ActrTimingPage::rangeOf(field);
        // GetText(992) is taken as the invalid text, so typing it sets the field to its range's
        // invalid position without converting.
        const qint32 value = text == mrv::GetText(992) ? range.invalid
                                                        : m_page.TextToSpinValue(text, static_cast<qint16>(field));
        // An out-of-range value is refused outright: the field keeps its old value and text, and
        // onFieldChanged is not called.
        if (value != range.invalid && (value < range.minimum || value > range.maximum))
            return;
        values[field] = value;
        // The stored text is rebuilt from the value, not kept as typed.
        texts[field] = value == range.invalid ? mrv::GetText(992) : m_page.SpinValueToText(value, static_cast<qint16>(field));
        // Called last so the page finds the new value through fieldValue.
        m_page.onFieldChanged(field);
    }
    // Fields never set read as an empty text and, below, as 0.
    QString fieldText(TimingField field) const override { return texts.contains(field) ? texts.at(field) : QString(); }
    qint32 fieldValue(TimingField field) const override { return values.contains(field) ? values.at(field) : 0; }
    void showEchoes(const QString &t1Text, const QString &t2Text) override { echoes = {t1Text, t2Text}; }
    void showBars(const TimingBars &shown) override { bars = shown; }

    std::map<TimingField, qint32> values;
    std::map<TimingField, QString> texts;
    QStringList echoes;
    TimingBars bars;

private:
    ActrTimingPage &m_page;
};

class ActrTimingTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        platform::setDecimalSeparator(QStringLiteral("."));
        attach(page);
        page.setTimingView(&view);
    }
    lns::LonMarkObject officeActuator() const { return object(office, kBlindActuator0); }
    lns::LonMarkObject hallActuator() const { return object(hall, kBlindActuator0); }
    QString onDevice(const lns::AppDevice &device) const
    {
        return QString::fromLatin1(device.simulation()
                                       .propertyOnDevice(object(device, kBlindActuator0).Name(), "ManualOperationTiming")
                                       .toHex()
                                       .toUpper());
    }
    void putOnDevice(const lns::AppDevice &device, const char *hex)
    {
        object(device, kBlindActuator0).ConfigProperties().Item(QStringLiteral("ManualOperationTiming")).setValue(hex);
    }
    void show() { page.ShowForm(officeActuator(), true, true); }
    // The four times typed in, the pulse again once t1 and t2 stand.
    void setTiming(const ManualTiming &t)
    {
        view.setFieldText(TimingField::Pulse, mrv::MillisecondsToFixedText(t.pulse));
        view.setFieldText(TimingField::T2, mrv::MillisecondsToFixedText(t.t2));
        // T2 goes in before T1 because t1 is capped 60 below the held t2, as the 2540 case in
        // EntriesKeepTheCoupledLimits shows.
        view.setFieldText(TimingField::T1, mrv::MillisecondsToFixedText(t.t1));
        view.setFieldText(TimingField::Pause, mrv::MillisecondsToFixedText(t.pause));
        view.setFieldText(TimingField::Pulse, mrv::MillisecondsToFixedText(t.pulse));
    }
    // The times the edits hold when an entry is judged against them.
    void holdTiming(const ManualTiming &t)
    {
        // Sets the values directly, bypassing setFieldText, so onFieldChanged is not called and
        // the texts are left as they were.
        view.values = {{TimingField::T1, t.t1}, {TimingField::Pulse, t.pulse}, {TimingField::T2, t.t2},
                       {TimingField::Pause, t.pause}};
    }

    ActrTimingPage page{host};
    FakeTimingView view{page};
};

// The second t1 is judged against the t2 just read, not the one shown before.
TEST_F(ActrTimingTest, ReadShowsTheFourTimesTheEchoesAndTheBars)
{
    // t1 600 ms in two bytes, the pulse 60 in one, then t2 2600 and the pause 300 in two bytes
    // each.
    putOnDevice(office, "02583C0A28012C");
    // Held values unlike the device's, so a read judged against them would come out different.
    view.values = {{TimingField::T1, 120}, {TimingField::Pulse, 60}, {TimingField::T2, 180}, {TimingField::Pause, 300}};
    show();
    EXPECT_EQ(page.timing(), (ManualTiming{600, 60, 2600, 300}));
    // Half a twip per millisecond: 300 for t1, 300 again, 1000 for the 2000 ms from t1 to t2, and
    // 1300 for t2.
    EXPECT_EQ(view.bars, (TimingBars{300, 300, 1000, 1300}));
    EXPECT_EQ(view.echoes, (QStringList{"0.6", "2.6"}));
    EXPECT_FALSE(page.buttons().write);
    EXPECT_FALSE(page.cpItems().Item(1).Changed());

    putOnDevice(office, "0BB83C0FA0012C");
    // A t1 of 3000 would be capped below the 2600 t2 shown before, so reading 3000 shows it is
    // judged against the new t2 of 4000.
    page.Read();
    EXPECT_EQ(page.timing(), (ManualTiming{3000, 60, 4000, 300}));
    EXPECT_EQ(page.GetDisplayedValueAsHex(1, 0), "0BB83C0FA0012C");

    // A long pulse read is judged against the t1 and t2 just read too.
    holdTiming({600, 60, 700, 300});
    // C8 is a 200 ms pulse; against the held t1 600 and t2 700 it would be cut to 100.
    putOnDevice(office, "0BB8C80FA0012C");
    page.Read();
    EXPECT_EQ(page.timing(), (ManualTiming{3000, 200, 4000, 300}));
}

TEST_F(ActrTimingTest, EntriesKeepTheCoupledLimits)
{
    struct Case
    {
        ManualTiming before;
        TimingField field;
        QString typed;
        qint32 value;
    };
    // With t2 at 2600, t1 is capped 60 below it at 2540, and t2 is floored 60 above t1 at 660.
    // t1's minimum is 120, t2's maximum 4500, the pulse's 255 and the pause's 1500. A non-number
    // falls to the minimum. The pulse must also end by t2, so it is at most t2 minus t1 but never
    // under 60.
    const QList<Case> cases = {
        {{600, 60, 2600, 300}, TimingField::T1, "3", 2540},   {{600, 100, 200, 300}, TimingField::T1, "0.05", 120},
        {{600, 60, 2600, 300}, TimingField::T2, "0.3", 660},  {{600, 60, 2600, 300}, TimingField::T2, "9", 4500},
        {{600, 60, 2600, 300}, TimingField::T2, "abc", 660},  {{600, 60, 2600, 300}, TimingField::Pulse, "0.3", 255},
        {{600, 60, 2600, 300}, TimingField::Pause, "2", 1500},
        // The pulse ends by t2, down to the shortest pulse.
        {{2540, 60, 2600, 300}, TimingField::Pulse, "0.3", 60}, {{600, 60, 700, 300}, TimingField::Pulse, "0.2", 100},
        {{600, 60, 700, 300}, TimingField::Pulse, "0.08", 80},  {{600, 60, 620, 300}, TimingField::Pulse, "0.1", 60},
    };
    // Shown once; each row sets its own held times.
    show();
    for (const Case &c : cases) {
        holdTiming(c.before);
        view.setFieldText(c.field, c.typed);
        EXPECT_EQ(view.fieldValue(c.field), c.value) << c.typed.toStdString();
        EXPECT_TRUE(page.buttons().write);
    }
    // A decimal comma just typed keeps the value.
    holdTiming({600, 60, 2600, 300});
    // With the point as separator, a trailing comma leaves t2 at the held 2600.
    EXPECT_EQ(page.TextToSpinValue(QStringLiteral("2,"), static_cast<qint16>(TimingField::T2)), 2600);
}

TEST_F(ActrTimingTest, FactoryPresetsAreLoadedButNotSent)
{
    putOnDevice(office, "00C83C012C012C");
    show();
    const QString before = onDevice(office);
    // The fields are moved away from kFactoryTiming, which encodes as 02583C0A28012C, so loading
    // the presets is a visible change.
    setTiming({120, 60, 300, 300});
    page.LoadFactoryPresets();
    EXPECT_EQ(page.timing(), mrv::kFactoryTiming);
    EXPECT_TRUE(page.buttons().write);
    EXPECT_TRUE(page.cpItems().Item(1).Changed());
    // Loading marks the page changed, but nothing reaches the device until Write.
    EXPECT_EQ(onDevice(office), before);
}

TEST_F(ActrTimingTest, WriteGoesToEachTickedActuatorAndAFailureKeepsWriteEnabled)
{
    show();
    hall.simulation().setUnreachable(true);
    // The empty LonMarkObject and the unreachable hall actuator do not stop the office one from
    // being written.
    host.ticked = {officeActuator(), lns::LonMarkObject(), hallActuator()};
    setTiming({800, 100, 3000, 500});
    page.Write();
    // 800, 100, 3000 and 500 ms as 0320, 64, 0BB8 and 01F4.
    EXPECT_EQ(onDevice(office), "0320640BB801F4");
    EXPECT_TRUE(page.buttons().write);
    EXPECT_TRUE(page.cpItems().Item(1).Changed());
    EXPECT_EQ(page.timing(), (ManualTiming{800, 100, 3000, 500})) << "the per-target read leaves the edits alone";

    hall.simulation().setUnreachable(false);
    // A second Write, with the hall reachable, reaches it and clears the write button.
    page.Write();
    EXPECT_EQ(onDevice(hall), "0320640BB801F4");
    EXPECT_FALSE(page.buttons().write);
}

// A field edited to its invalid position would go out as a real time (the
// self-hold's as 00FF, 255 ms); the write is refused with a status text
// that names the field. Read so, it goes back as read.
TEST_F(ActrTimingTest, AFieldAtItsInvalidPositionIsNotSent)
{
    putOnDevice(office, "02583C0A28012C");
    show();
    host.ticked = {officeActuator()};
    // For each field in turn, the others start from the factory times and only this one is set to
    // the invalid text.
    for (const TimingField field : {TimingField::T1, TimingField::T2, TimingField::Pulse, TimingField::Pause}) {
        setTiming(mrv::kFactoryTiming);
        view.setFieldText(field, mrv::GetText(992));
        ASSERT_EQ(view.fieldValue(field), ActrTimingPage::rangeOf(field).invalid);
        seams.prompts.boxes.clear();
        page.Write();
        EXPECT_EQ(onDevice(office), "02583C0A28012C") << static_cast<int>(field);
        EXPECT_TRUE(boxTexts().isEmpty()) << static_cast<int>(field);
        // The refusal goes to the host's status line, not a message box, and only its end is
        // checked: GetText(1375) past its first two characters.
        EXPECT_TRUE(host.statusTexts.last().endsWith(mrv::GetText(1375).mid(2))) << static_cast<int>(field);
        EXPECT_TRUE(page.buttons().write);
    }

    // 0077 is a t1 of 119 ms. Only the pause is edited, to 500 ms as 01F4, and the t1 must come
    // back as 0077.
    putOnDevice(office, "00773C0A28012C");
    show();
    view.setFieldText(TimingField::Pause, "0.5");
    page.Write();
    EXPECT_EQ(onDevice(office), "00773C0A2801F4");
}

} // namespace
