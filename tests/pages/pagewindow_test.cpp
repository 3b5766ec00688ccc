#include "datapoints/datapointstate.h"
#include "conversions/mutils.h"
#include "pages/featureframe.h"
#include "pages/pagewindow.h"
#include "treewindowfixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace mrv;
using treetest::DemoNetwork;
using treetest::TreeWindowTest;

namespace {

constexpr int kLightSwitch0 = 2;
constexpr int kNvIndex = 4; // nviSwitchFb_1

// A page over one network variable of the shown object's device.
class ProbePage final : public FeaturePageFrame
{
public:
    explicit ProbePage(PageHost &host)
        : FeaturePageFrame(host, PageKind::NetworkVariables, WriteForm::NvSend)
    {
    }
    QString valueAsHex(int, int) override { return shown; }
    void showValue(const QString &strValue, int, int) override { shown = NormalizeHexString(strValue); }
    QString shown;

protected:
    QString titleText() const override { return QStringLiteral("Probe"); }
    void InitItems() override { nvItems().Add(QStringLiteral("1"), kNvIndex, 2, QStringLiteral("RAW_HEX"), {}, {}, false); }
};

class ProbeWindow final : public PageWindow
{
public:
    explicit ProbeWindow(fMain &main)
        : PageWindow(main)
    {
        probe = &keepPage<ProbePage>([](PageHost &host) { return std::make_unique<ProbePage>(host); });
        addAutoPollBox(QStringLiteral("chkAllAutoPoll"), 0);
        translate();
    }
    ProbePage *probe = nullptr;
};

class PageWindowTest : public TreeWindowTest
{
protected:
    ProbeWindow &open(const QString &name)
    {
        ProbeWindow &page = window->loadPage<ProbeWindow>(name);
        page.probe->ShowForm(DemoNetwork::object(demo->first, kLightSwitch0), true, true);
        return page;
    }
    void update(const QString &value)
    {
        window->NvMonitorUpdate(kNvIndex, value, lns::MonitorInfo{kNvIndex, demo->first.Handle()});
    }
};

TEST_F(PageWindowTest, MonitorUpdatesReachTheVisiblePageOnceItsAutoPollIsTicked)
{
    ProbeWindow &shown = open("formProbeShown");
    ProbeWindow &hidden = open("formProbeHidden");
    hidden.hide();
    ASSERT_TRUE(shown.isVisible());

    update("c8\t1");
    EXPECT_EQ(shown.probe->shown, "0000") << "suppressed until auto-poll is ticked";

    QTest::mouseClick(shown.autoPollBox(), Qt::LeftButton);
    hidden.probe->AutoPoll(true);
    update("c8\t1");
    EXPECT_EQ(shown.probe->shown, "C801");
    EXPECT_EQ(hidden.probe->shown, "0000");

    QTest::mouseClick(shown.autoPollBox(), Qt::LeftButton);
    EXPECT_EQ(window->statusText(), "Ready");
    update("0\t0");
    EXPECT_EQ(shown.probe->shown, "C801");
}

TEST_F(PageWindowTest, ThePageContractIsFoundOnTheWindowAndUnloadingLeavesThePage)
{
    ProbeWindow &page = open("formProbe");
    EXPECT_EQ(dynamic_cast<INvForm *>(static_cast<QWidget *>(&page)), &page);
    EXPECT_FALSE(page.btnWrite()->isEnabled());
    EXPECT_TRUE(page.btnRead()->isEnabled());
    EXPECT_EQ(page.btnRead()->text(), "R&ead");
    page.probe->AutoPoll(true);
    window->InitForms();
    const QList<QWidget *> pages = window->pages();
    EXPECT_TRUE(std::none_of(pages.begin(), pages.end(), [](QWidget *w) { return w->objectName() == "formProbe"; }));
    EXPECT_EQ(window->statusText(), "");
    EXPECT_FALSE(nvPollState(kNvIndex)->PollingOn);
}

} // namespace
