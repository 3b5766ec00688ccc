#include "jvdpage.h"

#include "pages/tables/shadingfile.h"
#include "datapoints/cpcatalogue.h"
#include "datapoints/datapointui.h"
#include "datapoints/lnsobjects.h"
#include "pages/pageservices.h"
#include "platform/regularfile.h"
#include "platform/seams.h"
#include "platform/settings.h"
#include "texts/producttitle.h"
#include "texts/textservice.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace mrv {

namespace {

constexpr int kTextTitle = 984;
constexpr int kTextNoValue = 12;
constexpr int kTextImportTitle = 937;
constexpr int kTextImportFilter = 938;
constexpr int kTextImporting = 939;
constexpr int kTextWindowNotFound = 940;
constexpr int kTextImportDone = 941;
constexpr int kTextImportError = 942;
constexpr int kTextImportFileError = 946;
constexpr int kTextReversedIntervals = 1345;
constexpr int kTextNoRangeInWindow = 1346;
const QString kFolderSetting = QStringLiteral("JvdFolder");
// Progress: twelve ranges read, then twelve converted.
constexpr int kImportSteps = 24;

QString defaultShadeHex()
{
    return QStringLiteral("0003FFFFFFFFFFFFFFFFFC00").repeated(AnnualShade::kRanges);
}

void importMessage(const QString &text)
{
    platform::prompts().messageBox(platform::MsgIcon::Exclamation, ProductTitle(), text, platform::MsgButtons::Ok);
}

} // namespace

JvdPage::JvdPage(PageHost &host)
    : FeaturePageFrame(host, PageKind::ConfigProperties, WriteForm::CpPerTarget)
    , m_timeFormat(QLocale().timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")))
{
}

QString JvdPage::titleText() const
{
    return GetText(kTextTitle);
}

void JvdPage::InitItems()
{
    cpItems().Add(QStringLiteral("1"), cpIdentity(CpKind::AnnualShade), QString(), defaultShadeHex());
}

void JvdPage::ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, bool importAllowed)
{
    FeaturePageFrame::ShowForm(object, bWrite, bRead);
    m_importEnabled = importAllowed && bRead;
    notify();
}

// The diagram starts all shade, so a failed read shows all shade; clearing
// it is no edit.
void JvdPage::Read()
{
    m_hoverDate = m_hoverTime = GetText(kTextNoValue);
    CustomQueryUnload(4);
    m_shade.FillShadeArray(false);
    clearChangedMarks();
    notify();
    FeaturePageFrame::Read();
    m_hoverDate.clear();
    m_hoverTime.clear();
    notify();
}

QString JvdPage::valueAsHex(int iItem, int)
{
    if (iItem == 1)
        return m_shade.GetShadeHex();
    return holdsItem(iItem) ? cpItems().Item(iItem).DefaultRawValue() : QString();
}

// A value of the wrong length is refused and the diagram keeps what it shows.
void JvdPage::showValue(const QString &strValue, int iItem, int)
{
    if (iItem != 1)
        return;
    if (m_shade.ApplyShadeHex(strValue))
        notify();
}

void JvdPage::pressAt(const ShadeLayout &layout, double x, double y)
{
    const std::optional<ShadeLayout::HitCell> cell = layout.hitTest(x, y);
    if (!cell)
        return;
    m_pressPosition = std::pair{std::lround(x), std::lround(y)};
    m_pressedCell = cell;
    m_painting = true;
    m_paintValue = !m_shade.isSun(cell->row, cell->quarter);
}

void JvdPage::moveTo(const ShadeLayout &layout, double x, double y)
{
    const std::optional<ShadeLayout::HitCell> cell = layout.hitTest(x, y);
    if (!cell)
        return;
    showHover(*cell);
    if (m_painting)
        paintCell(*cell);
    notify();
}

void JvdPage::releaseAt(const ShadeLayout &, double x, double y)
{
    if (!m_painting)
        return;
    if (m_pressPosition == std::pair{std::lround(x), std::lround(y)} && m_pressedCell)
        paintCell(*m_pressedCell);
    m_painting = false;
    m_pressPosition.reset();
    m_pressedCell.reset();
    notify();
}

// A painted cell changes a part of the diagram: the rest is what was read,
// so without a read Write has nothing to send it over.
void JvdPage::paintCell(const ShadeLayout::HitCell &cell)
{
    m_shade.setCell(cell.row, cell.quarter, m_paintValue);
    markPartEdited(1, boxCaption(kTextTitle));
}

void JvdPage::showHover(const ShadeLayout::HitCell &cell)
{
    m_hoverDate = shadeRowText(cell.row);
    m_hoverTime = shadeQuarterText(cell.quarter, m_timeFormat);
}

void JvdPage::FillShadeArray(bool sun)
{
    m_shade.FillShadeArray(sun);
    markEdited(1);
    notify();
}

void JvdPage::notify()
{
    if (m_changed)
        m_changed();
}

// The folder of the chosen file is saved once the import is over, whatever
// its outcome: a settings file another program holds is then told after
// what the import said.
void JvdPage::ImportJvd()
{
    const platform::SettingsNoticeAfterWork settingsNotice;
    const std::optional<QString> path = importFileName();
    if (!path)
        return;
    importFrom(*path);
    platform::setSettingValue(platform::kOptionsSection, kFolderSetting,
                              QDir::toNativeSeparators(QFileInfo(*path).absolutePath() + QLatin1Char('/')));
}

std::optional<QString> JvdPage::importFileName()
{
    QString folder = platform::settingValue(platform::kOptionsSection, kFolderSetting);
    if (folder.isEmpty())
        folder = QDir::currentPath();
    const std::optional<QString> path =
        platform::fileDialogs().openFileName(GetText(kTextImportTitle), GetText(kTextImportFilter), folder);
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

// The diagram changes only when the whole file converts; a range the
// window's section lacks imports as all sun and is named in the status, as
// is an interval that shades nothing because it ends before it starts.
void JvdPage::importFrom(const QString &path)
{
    const std::unique_ptr<UiSpan> lock = dataPointUi().busyLock();
    DisplayStatusText(GetText(kTextImporting));
    SetStatusProgressRange(0, kImportSteps);
    DisplayStatusProgress(0);

    const auto fail = [&] {
        DisplayStatusText(GetText(kTextImportError));
        ShowStatusError(true);
        importMessage(GetText(kTextImportFileError, {QStringLiteral("%1"), QDir::toNativeSeparators(path)}));
        DisplayStatusProgress(kImportSteps);
    };

    const std::optional<QByteArray> bytes = platform::readRegularFile(path, kMaxShadingFileSize);
    if (!bytes) {
        fail();
        return;
    }

    const QString window = shadingWindowName(deviceOf(currentObject()).Name(), controllerNumber(currentObject()));
    const ShadingSection section = readShadingSection(*bytes, window);
    if (!section.windowFound) {
        importMessage(GetText(kTextWindowNotFound, {QStringLiteral("%1"), window}));
        DisplayStatusProgress(kImportSteps);
        return;
    }
    if (section.noRangeFound()) {
        // A window line without any range line is no diagram: importing it
        // would make the whole year sunny.
        DisplayStatusText(GetText(kTextImportError));
        ShowStatusError(true);
        importMessage(GetText(kTextNoRangeInWindow, {QStringLiteral("%1"), window}));
        DisplayStatusProgress(kImportSteps);
        return;
    }
    DisplayStatusProgress(AnnualShade::kRanges);
    const std::optional<QString> hex = shadingHex(section.ranges);
    AnnualShade imported;
    if (!hex || !imported.ApplyShadeHex(*hex)) {
        fail();
        return;
    }
    m_shade = imported;
    markEdited(1);
    notify();

    QString status = GetText(kTextImportDone);
    if (!section.missingRanges.isEmpty()) {
        QStringList tags;
        for (const int range : section.missingRanges)
            tags << QStringLiteral("ZB%1").arg(range, 2, 10, QLatin1Char('0'));
        status += QStringLiteral(" (%1: %2)").arg(tags.join(QStringLiteral(", ")), GetText(kTextNoValue));
    }
    const QStringList reversed = reversedIntervals(section.ranges);
    if (!reversed.isEmpty())
        status += QStringLiteral("; ")
                  + GetText(kTextReversedIntervals, {QStringLiteral("%1"), reversed.join(QStringLiteral(", "))});
    DisplayStatusText(status);
    DisplayStatusProgress(kImportSteps);
}

} // namespace mrv
