#pragma once

#include "configfiles/configfilewindow.h"
#include "datapoints/descriptionrecords.h"
#include "datapoints/displayedcpitems.h"
#include "datapoints/invform.h"
#include "lns/lns.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mrv {

// Saves device configurations to configuration files and restores them.
// An export reads the properties through the data-point collections with
// this object as their page: DisplayValue turns each value into a property
// line of the file. Files are written whole or not at all; a file with
// values that could not be read never replaces an existing file but goes
// beside it. An import reads and checks the whole file before it writes
// anything to the device.
// One object serves one menu command.
class CImpExpConfig final : public INvForm
{
public:
    // system: the open network's first system, which holds the controller
    // descriptions; window: where status and progress go.
    CImpExpConfig(lns::System system, ConfigFileWindow &window);

    // One file per device; empty entries (unticked rows) are passed over.
    void ExportDeviceConfigToFile(const QList<lns::AppDevice> &oDvcs);
    // One file per ticked object, holding what the page shows of it.
    void ExportDisplayedDataToFile(INvForm &oCurrentForm, const QList<lns::LonMarkObject> &lmObjects);
    // Tells of an export that the network database stopped before it began,
    // as of one it stopped on the way.
    void ExportStoppedByDatabase(const lns::Error &fault) { reportExportFailure(fault, QString()); }
    // Restores the LonMark objects of oSelectedLmObj's device from a file
    // the user chooses.
    void ImportDeviceConfigFromFile(const lns::LonMarkObject &oSelectedLmObj);

    // The file sink.
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    QString GetDisplayedValueAsHex(int, int) override { return {}; }
    void DisplayValue(const QString &strValue, int iItem, int iElement) override;
    void DisplayStatusText(const QString &) override {}
    void SetStatusProgressRange(int, int) override {}
    void DisplayStatusProgress(int) override {}
    void ShowStatusError(bool) override {}
    bool CustomQueryUnload(int) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    void SyncDbToCurrentView() override {}

    // What the last export or import left undone.
    bool incomplete() const { return m_incomplete; }
    // Properties and records the last import could not write.
    int failedWrites() const { return m_failedWrites; }

private:
    enum class Choice { Chosen, Retry, Stop };

    QString SelectSaveFile(const QString &deviceName);
    QString SelectOpenFile(const QString &deviceName);
    QString chooseFile(bool save, const QString &deviceName, int stopQuestion, int stopStatus, bool &stopped);
    bool exportOneDevice(const lns::AppDevice &device, int progressSlots, QString &path);
    bool exportDisplayedObject(const lns::LonMarkObject &object, int progressSlots, QString &path);
    lns::LonMarkObject displayedHolderFor(const lns::LonMarkObject &ticked) const;
    bool writeFile(QString &path, bool incomplete);
    QString incompleteFileMessage(const QString &path) const;
    void WriteConfigHeader(const lns::AppDevice &device);
    void writeObjectBlock(const lns::LonMarkObject &object, const QMap<int, DescriptionRecord> *descriptions);
    void writeMatrixExtension(const lns::LonMarkObject &object, const QMap<int, DescriptionRecord> &descriptions);
    void ReadCpItems(const lns::ConfigProperties &properties, const CpReadSource &owner, int classId, int nvItem);
    bool IsCpDisplayed(const lns::ConfigProperty &property, int classId) const;
    void advanceProgress();
    void reportFileError(const QString &path);
    void reportExportFailure(const lns::Error &error, const QString &path);
    void showExportEnd(bool incomplete);
    void importFile(const QString &path, const lns::LonMarkObjects &objects);
    QString importFailure(const QString &path) const;
    QString proposedFolder() const;
    void rememberChosenFolder();

    lns::System m_system;
    ConfigFileWindow &m_window;
    QStringList m_lines; // the file being written
    DisplayedCpItems m_working;
    INvForm *m_currentPage = nullptr;
    bool m_displayedOnly = false;
    bool m_incomplete = false;
    QStringList m_notes; // what the whole-device export left out, and why
    QString m_keptFile;  // the existing file that the last file with unread parts was set beside
    int m_failedWrites = 0;
    qint32 m_databaseRefusal = 0; // the lns::Error number when the network database refused the import
    int m_progress = 0;
    // The file last chosen in a dialog; its folder is saved as the setting
    // once the export or import is over, so that a settings file another
    // program holds is told after the export's own status texts, not under
    // them.
    QString m_chosenFile;
};

} // namespace mrv
