#pragma once

#include "pages/controllerframe.h"
#include "pages/statemachine/descriptionloader.h"

#include <QString>

#include <functional>

namespace mrv {

// The page that loads a controller description file, on the controller page
// frame: no Read, Reset as every page, and a Write of its own that hands the
// chosen file to the DescriptionLoader and, once something was written,
// lets the main window rebuild the catalogue and the tree.
class ConfigLoadPage final : public ControllerPageFrame
{
public:
    ConfigLoadPage(PageHost &host, lns::System system);

    // The public show operation: no file, all choices clear, Write off,
    // Reset by the write permission.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, int basePosition);

    DescriptionLoader &loader() { return m_loader; }
    // The description recorded on the shown controller, as shown.
    QString matrixInfo() const { return m_matrixInfo; }

    // btnSelect: the file dialog, then the file's identity and information.
    void SelectFile();
    // Loads the file at that path as a choice in the dialog would.
    void LoadDescriptionFile(const QString &path);
    // chkWriteDefault(index).
    void SetWriteChoice(int index, bool ticked);

    // After a write that was not refused: the catalogue and the tree are
    // rebuilt and the first node selected. Set by the window.
    std::function<void()> rebuildTree;
    // The file, the choices or the information changed; the window shows them.
    std::function<void()> changed;

    void Read() override {}

    // INvForm: the values come from the file, nothing is shown or asked.
    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &, int, int) override {}
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    bool CustomQueryUnload(int = 3) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    void SyncDbToCurrentView() override {}
    void ReturnPressed() override {}

protected:
    void windowGone() override
    {
        changed = nullptr;
        rebuildTree = nullptr;
    }
    void writeValues() override;
    QString titleText() const override;
    void InitItems() override {}

private:
    void updateWriteButton();
    void notifyChanged();

    DescriptionLoader m_loader;
    QString m_matrixInfo;
};

} // namespace mrv
