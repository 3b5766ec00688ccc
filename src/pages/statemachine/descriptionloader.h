#pragma once

#include "datapoints/displayedcpitems.h"
#include "pages/statemachine/descriptionfile.h"
#include "datapoints/descriptionrecords.h"
#include "lns/lns.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace mrv {

class INvForm;

// What became of a write.
struct DescriptionWriteResult
{
    enum class Status {
        Refused, // the file failed its checks; nothing was written
        Written, // every ticked controller took the chosen properties
        Failed,  // at least one controller did not
    };
    Status status = Status::Refused;
    // The controllers whose object record now names the description.
    QList<lns::LonMarkObject> recorded;
    // Why the write stopped before its end, as the user was told: the
    // network database refused it, or its records changed since the check.
    // "" when every target was tried.
    QString refusal;
    // The network database's own error when it refused the write.
    std::optional<lns::Error> databaseError;
};

// The logic of the page that loads a controller description file into
// controllers: it reads the file once when it is chosen, tests its identity,
// holds the four write choices, checks every entry and the recorded
// descriptions before anything is written, writes the chosen properties to
// each ticked controller and records the description on a controller only
// once its properties were written without failure. Each controller's
// write and recording are one transaction of the network database: when
// the database refuses the recording, the controller keeps what it ran. Messages and questions
// go through the platform's prompts, the file dialog through its file
// dialogs. The page shows what this class holds and, after a write, rebuilds
// the catalogue and the tree.
class DescriptionLoader
{
public:
    static constexpr int kChoices = 4; // InputState, TransitCondition, OutputState, RecHeartbeat

    // page receives the status texts and progress of a write (may be null);
    // system is the open network's first system, which holds the
    // description records.
    DescriptionLoader(INvForm *page, lns::System system);
    // The system whose records the loader reads and writes from now on.
    void setSystem(lns::System system) { m_system = std::move(system); }
    ~DescriptionLoader();
    DescriptionLoader(const DescriptionLoader &) = delete;
    DescriptionLoader &operator=(const DescriptionLoader &) = delete;

    // Starts afresh for a controller: no file, all choices clear, the four
    // items named after the controller's properties.
    void ShowForm(const lns::LonMarkObject &pageObject, bool writeAllowed, bool readAllowed, int basePosition);

    // Name and revision of the description recorded on the page's controller,
    // or text 32 when there is none.
    QString MatrixInfo() const;

    // The file dialog (starting in the setting "IniFolder"), then
    // LoadDescriptionFile with its answer.
    void SelectFile();
    // The chosen path, "" on cancel; remembers its folder in "IniFolder".
    QString SelectDescriptionFile();
    // Reads the file and tests its identity; on success ticks all four
    // choices and fills the information text, otherwise tells why and
    // leaves no file selected. An empty path only clears.
    void LoadDescriptionFile(const QString &path);

    QString FilePath() const { return m_filePath; }
    QString FileInfo() const { return m_fileInfo; }
    bool WriteChoice(int index) const;
    // chkWriteDefault(index): whether the property is written.
    void SetWriteChoice(int index, bool ticked);
    // btnWrite: permission, a file, at least one choice, no write done.
    bool WriteEnabled() const;
    bool ResetEnabled() const { return m_writeAllowed; }

    // Checks every entry of the file and the description against the
    // system's records; tells the user and answers false on the first fault.
    bool ValidateDescriptionFile();

    // btnWrite: validates, then writes the chosen properties to every
    // non-null target (the ticked rows of the object list) and records the
    // description on each controller that took them all. A target whose
    // write or recording the database refuses is left as it was, and the
    // later targets are not written; the result says why, for
    // ShowWriteRefusal or the caller's own report.
    DescriptionWriteResult Write(const QList<lns::LonMarkObject> &targets);
    // Tells the user why a write stopped short; nothing when it did not.
    void ShowWriteRefusal(const DescriptionWriteResult &result) const;

    // The packed raw value of element iElement of item iItem (1 to 4) as the
    // checked file gives it; "" for anything else or before a validation.
    QString GetDisplayedValueAsHex(int iItem, int iElement) const;

    DisplayedCpItems &Items() { return m_items; }
    lns::LonMarkObject PageObject() const { return m_pageObject; }
    int BasePosition() const { return m_basePosition; }

private:
    class SendForm;

    void clearFile();
    bool identityAccepted(const DescriptionFile &file);
    QString informationText(const DescriptionFile &file) const;
    bool holdsChosenProperties(const lns::LonMarkObject &target) const;
    bool writeTarget(INvForm &form, const lns::LonMarkObject &target);
    void placeDescription();
    void recordDescription(const lns::LonMarkObject &target);
    void encodeElements();

    INvForm *m_page;
    lns::System m_system;
    lns::LonMarkObject m_pageObject;
    bool m_writeAllowed = false;
    bool m_readAllowed = false;
    int m_basePosition = 0;
    DisplayedCpItems m_items;

    QString m_filePath;
    QString m_fileInfo;
    std::optional<DescriptionFile> m_file; // the one reading of the chosen file
    std::array<bool, kChoices> m_choices{};
    bool m_writeDone = false;

    // Filled by a successful validation.
    std::optional<DescriptionRecord> m_description;
    bool m_alreadyRecorded = false;
    std::array<QStringList, kChoices> m_encoded;
};

// The file-check message: the section and entry that failed, the field when
// known (0: not named), the length limit of an entry that is too long and
// what the field may hold (allowedText).
QString fileCheckMessage(const QString &section, const QString &entry, int field = 0, int limit = 0,
                         const QString &allowed = {});
// What a refused field may hold, as the refusal says it (texts 1371 and
// 1372); "" when the fault names no range.
QString allowedText(const EntryFault &fault);

} // namespace mrv
