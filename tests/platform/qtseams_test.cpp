/*
 * Checks platform::qtFilter, which turns the program's "label|patterns|label|patterns" texts into
 * Qt's ";;"-separated file dialog filters. A label that already names its patterns is kept as it
 * stands. A label without patterns, or one naming other patterns, gets " (patterns)" appended. A
 * ";" between patterns becomes a blank.
 */
#include "platform/ui/qtseams.h"

#include <gtest/gtest.h>

namespace {

// The file dialogs' filters from the program's "label|patterns" texts.
struct FilterCase
{
    const char *name;
    const char *pipeFilter;
    const char *qtFilter;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileDialogFilters : public testing::TestWithParam<FilterCase>
{
};

TEST_P(FileDialogFilters, NameEachPatternOnce)
{
    const FilterCase c = GetParam();
    EXPECT_EQ(platform::qtFilter(QString::fromUtf8(c.pipeFilter)), QString::fromUtf8(c.qtFilter));
}

// Each case's name becomes the test's suffix, so it must stay a valid gtest name with no blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, FileDialogFilters,
    testing::Values(
        FilterCase{"LabelsThatNameTheirPatterns", "TARVIN device configuration (*.tdc)|*.tdc|All (*.*)|*.*",
                   "TARVIN device configuration (*.tdc);;All (*.*)"},
        FilterCase{"GermanLabels", "Steuerungsbeschreibung (*.ini)|*.ini|Alle Dateien (*.*)|*.*",
                   "Steuerungsbeschreibung (*.ini);;Alle Dateien (*.*)"},
        FilterCase{"LabelsWithoutPatterns", "Text files|*.txt|All|*.*", "Text files (*.txt);;All (*.*)"},
        FilterCase{"SeveralPatternsInTheLabel", "Shading (*.dat;*.ini)|*.dat;*.ini",
                   "Shading (*.dat *.ini)"},
        FilterCase{"ALabelNamingOtherPatterns", "Data (*.dat)|*.ini", "Data (*.dat) (*.ini)"}),
    [](const testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

} // namespace
