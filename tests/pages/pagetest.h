#pragma once

#include "datapointsfixture.h"
#include "conversions/mutils.h"
#include "pages/controllerframe.h"
#include "pages/featureframe.h"
#include "pages/pagehost.h"

#include <QStringList>

// Records what a page's logic tells the main window and its own window, in
// one list with the busy locks of the collections, so that tests see the
// order of the steps.
class RecordingPageHost final : public mrv::PageHost, public mrv::PageView
{
public:
    explicit RecordingPageHost(QStringList &events)
        : m_events(events)
    {
    }
    void SetStatusBarText(const QString &text) override { statusTexts.append(text); }
    void SetProgressbarRange(int, int) override {}
    void SetProgressbarValue(int value) override { progress.append(value); }
    void ShowStatusError(bool bActive) override { errorMarks.append(bActive); }
    QList<lns::LonMarkObject> GetSelectedObjects() override { return ticked; }

    void setWindowShown(bool shown) override { m_events.append(shown ? "shown" : "hidden"); }
    void showTitle(const lns::LonMarkObject &, const QString &title) override { m_events.append("title " + title); }
    void buttonsChanged() override;
    void enableWriteControls(bool enabled) override { m_events.append(enabled ? "controls on" : "controls off"); }
    void focusRefusedEntry() override { m_events.append("focus refused entry"); }

    mrv::PageFrame *frame = nullptr;
    QList<lns::LonMarkObject> ticked;
    QStringList statusTexts;
    QList<int> progress;
    QList<bool> errorMarks;

private:
    QStringList &m_events;
};

// The demo network with the second device "Hall", the texts pages show, and
// a recording host for the page under test.
class PageTest : public DataPointTest
{
public:
    void SetUp() override;
    // Attaches the recording host to a page's logic.
    template <class Page>
    Page &attach(Page &page)
    {
        page.setView(&host);
        host.frame = &page;
        return page;
    }
    // Answers of the scripted message boxes, and the texts they showed.
    void answer(std::initializer_list<platform::MsgResult> answers);
    QStringList boxTexts() const { return seams.prompts.texts(); }
    // The status text of a write that found no ticked row.
    static QString nothingTicked() { return QStringLiteral("No object is ticked in the Object List View: nothing was sent."); }

    RecordingPageHost host{ui.events};
};

// A feature page over one network variable, nviSwitchFb_1 of the shown
// object's device, shown as its raw text.
class ProbeNvPage final : public mrv::FeaturePageFrame
{
public:
    static constexpr int kNvIndex = 4;
    explicit ProbeNvPage(mrv::PageHost &host)
        : FeaturePageFrame(host, mrv::PageKind::NetworkVariables, mrv::WriteForm::NvSend)
    {
    }
    QString valueAsHex(int, int) override { return shown; }
    void showValue(const QString &strValue, int, int) override { shown = mrv::NormalizeHexString(strValue); }
    void edit(const QString &hex)
    {
        shown = hex;
        markEdited(1);
    }
    QString shown;

protected:
    QString titleText() const override { return QStringLiteral("Probe"); }
    void InitItems() override { nvItems().Add(QStringLiteral("1"), kNvIndex, 2, QStringLiteral("RAW_HEX"), {}, {}, false); }
    void ClearDisplayedValues() override { shown.clear(); }
};
