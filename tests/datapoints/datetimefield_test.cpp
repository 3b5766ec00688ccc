#include "datapoints/datetimefield.h"

#include "keyboard.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// How the field's calendar goes away after a date was typed into it.
enum class CalendarEnd { DayClicked, ClickOutside, FieldDeleted };

struct EndCase
{
    const char *name;
    CalendarEnd end;
};

void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string caseName(const ::testing::TestParamInfo<EndCase> &info)
{
    return info.param.name;
}

// A date field with its calendar, alone in a window, showing 1 Dec 2020.
class CalendarPopupTest : public ::testing::TestWithParam<EndCase>
{
public:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        field = new mrv::DateTimeField;
        field->setDisplayFormat(QStringLiteral("d MMM yyyy"));
        field->setDateRange(QDate(1997, 1, 1), QDate(2099, 12, 31));
        field->setCalendarPopup(true);
        field->setDate(QDate(2020, 12, 1));
        layout->addWidget(field);
        layout->addStretch();
        window->resize(400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QCalendarWidget *openCalendar()
    {
        auto *arrow = field->findChild<QToolButton *>(QStringLiteral("calendarButton"));
        if (!arrow)
            return nullptr;
        QTest::mouseClick(arrow, Qt::LeftButton);
        auto *calendar = field->findChild<QCalendarWidget *>();
        return calendar && calendar->isVisible() ? calendar : nullptr;
    }

    std::unique_ptr<QWidget> window;
    QPointer<mrv::DateTimeField> field;
};

// A date typed into the calendar is dropped with the calendar, however it
// goes: a day clicked, a click beside it or the field deleted while it is
// open. (What Qt keeps for the typing would otherwise stay behind, which the
// sanitized build reports as a leak.) The field takes the day clicked, and
// keys typed into it afterwards.
TEST_P(CalendarPopupTest, ADateTypedIntoTheCalendarGoesWithIt)
{
    QCalendarWidget *calendar = openCalendar();
    ASSERT_NE(calendar, nullptr);
    testsupport::pressKey(QStringLiteral("2"));
    QDate expected(2020, 12, 1);
    switch (GetParam().end) {
    case CalendarEnd::DayClicked: {
        auto *days = calendar->findChild<QTableView *>();
        ASSERT_NE(days, nullptr);
        // The fourth week's Thursday: 24 Dec 2020 on a calendar that starts
        // its weeks on Sunday, 17 Dec on one that starts them on Monday.
        const QRect day = days->visualRect(days->model()->index(4, 4));
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, day.center());
        expected = calendar->selectedDate();
        EXPECT_NE(expected, QDate(2020, 12, 1));
        break;
    }
    case CalendarEnd::ClickOutside:
        QTest::mouseClick(calendar->window(), Qt::LeftButton, {}, QPoint(-10, -10));
        break;
    case CalendarEnd::FieldDeleted:
        delete field.data();
        window.reset();
        return;
    }
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(field->date(), expected);
    QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton, {}, QPoint(3, 5));
    testsupport::typeKeys(QStringLiteral("9"));
    EXPECT_TRUE(field->commitEntry());
    EXPECT_EQ(field->date(), QDate(expected.year(), expected.month(), 9));
}

INSTANTIATE_TEST_SUITE_P(Ways, CalendarPopupTest,
                         ::testing::Values(EndCase{"DayClicked", CalendarEnd::DayClicked},
                                           EndCase{"ClickOutside", CalendarEnd::ClickOutside},
                                           EndCase{"FieldDeleted", CalendarEnd::FieldDeleted}),
                         caseName);

} // namespace
