#pragma once

#include "datapoints/descriptionrecords.h"
#include "platform/profile.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace mrv {

// A controller description file: a profile file with the description's
// identity ([Global], [Interface]), its information texts ([Information]),
// the names and attributes of its inputs and output states ([InputStateName],
// [OutputStateName]) and the raw contents of the four state machine
// properties ([InputState], [TransitCondition], [OutputState],
// [RecHeartbeat]). The entry of element n is the key "I<n>".

enum class DescriptionSection { InputState, InputStateName, TransitCondition, OutputStateName, OutputState, RecHeartbeat };

// In the order the file is checked.
inline constexpr DescriptionSection kCheckedSections[] = {
    DescriptionSection::InputState,      DescriptionSection::InputStateName, DescriptionSection::TransitCondition,
    DescriptionSection::OutputStateName, DescriptionSection::OutputState,    DescriptionSection::RecHeartbeat};

QString sectionName(DescriptionSection section);
// 24, 24, 200, 24, 24 and 4 entries.
int entryCount(DescriptionSection section);

// The identity values a file must carry.
inline const QString kDescriptionFileType = QStringLiteral("TARVIN controller description");
inline const QString kDescriptionFormatVersion = QStringLiteral("1.0");

// The entry checks: 0 when the entry is good, else the number of the field
// where it fails (one past the last field when text follows it). Besides its
// own rule every field of a state section must fit the bits its encoding
// gives it, so that a checked entry always encodes to exactly what it says.
int CheckInputStateEntry(const QString &entry);
int CheckInputStateNameEntry(const QString &entry);
int CheckTransitConditionEntry(const QString &entry);
int CheckOutputStateNameEntry(const QString &entry);
int CheckOutputStateEntry(const QString &entry);
int CheckRecHeartbeatEntry(const QString &entry);
int CheckEntry(DescriptionSection section, const QString &entry);

// The packed raw value text of one element of a state section ([InputState],
// [TransitCondition], [OutputState], [RecHeartbeat]); "" when a field does
// not convert or the section is a name section.
QString EncodeDescriptionEntry(DescriptionSection section, const QString &entry);

// Where a file failed its check.
struct EntryFault
{
    DescriptionSection section;
    int entry = 0;
    int field = 0; // 0 when the entry as a whole is at fault
    int limit = 0; // the entry is longer than this many characters
    // What the field may hold, for a refusal that says so: a range of whole
    // numbers, or (a transition's from- and to-state) the values listed.
    // Neither for a field that is missing, empty or any number.
    std::optional<std::pair<qint64, qint64>> range;
    QList<qint64> allowedValues;
    // The name of an input or output state is there but empty.
    bool emptyName = false;
};

// A description file read once; every lookup answers from that one reading.
class DescriptionFile
{
public:
    static constexpr int kShownLength = 59;    // identity and information as shown
    static constexpr int kRecordedLength = 149; // key parts and entries
    static constexpr int kDescriptionLength = 299;
    // Far more than the longest description takes (all its entries at their
    // longest come to about 45 KB); a larger file is none.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    // nullopt when the file cannot be read, is no regular file or is larger
    // than kMaxFileSize; such a file is refused before it is read.
    static std::optional<DescriptionFile> read(const QString &path);
    static DescriptionFile fromBytes(const QByteArray &bytes);

    // The value of a key, cut to maxLength characters; "" when missing.
    QString value(const QString &section, const QString &key, int maxLength) const;
    // The entry of element n of a section.
    QString entry(DescriptionSection section, int n) const;

    // Whether the file's value of the key is longer than maxLength.
    bool isLonger(const QString &section, const QString &key, int maxLength) const;

    // The first entry that is too long or fails its check, section by section
    // in the order of kCheckedSections; then the first transition from or to
    // an output state the description does not use. None when all is good.
    std::optional<EntryFault> firstFaultyEntry() const;

    // The key and the lists the records take from the file.
    DescriptionRecord descriptionRecord() const;

private:
    explicit DescriptionFile(platform::ProfileFile profile);
    std::optional<EntryFault> firstTransitionToUnknownState() const;
    platform::ProfileFile m_profile;
};

} // namespace mrv
