/*
 * Builds and parses the five-byte controller service messages and runs one request/reply exchange
 * with them. `ControllerServiceExchange` registers the request and reply datapoints of one
 * controller and acts as their page. `SendChangedNvItems` takes the request from
 * `GetDisplayedValueAsHex`, which also advances the sequence number. `ReadNvItems` hands the reply
 * to `DisplayValue`, which passes it to `ProcessServiceReply` for the echo check and decoding.
 * `InitServiceNvItems` must run before any exchange. `m_command` holds the command only while
 * `ReadServiceCommand` runs.
 */
#include "controllerservice.h"

#include "conversions/mutils.h"
#include "datapoints/databasefault.h"
#include "lns/error.h"

namespace mrv {

namespace {

// The matrix view's items: the request, then the reply.
constexpr int kRequestItem = 1;
constexpr int kReplyItem = 2;
// Highest sequence number sent. Counting from 0 the numbers run 2, 4, … 254, then 1, 3, … 253,
// then 1 again, since 256 and 255 both exceed it.
constexpr qint16 kTopSequence = 254;
const QString kRawHex = QStringLiteral("RAW_HEX");

// Reads the byte whose two hex digits start at `position`. Position 0 is the echoed sequence, 6
// and 8 are bytes 3 and 4. A reply shorter than position + 2 digits throws here; non-hex digits
// are left to `hexToUInt`.
int replyByte(const QString &reply, qsizetype position)
{
    if (reply.size() < position + 2)
        throw ConversionError("service reply too short: " + reply.toStdString());
    return static_cast<int>(hexToUInt(QStringView(reply).mid(position, 2)));
}

// The first byte of a reply, or nothing when it is not hex.
std::optional<int> echoedSequence(const QString &reply)
{
    try {
        // Any `ConversionError` (too short or not hex) becomes "no echo", so `ProcessServiceReply`
        // drops the reply.
        return replyByte(reply, 0);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

// The group row of an input command (4, 5, 6 -> 0, 2, 4), or -1.
int inputGroupRow(qint16 command)
{
    switch (command) {
    case kServiceInputs0To7:
        return 0;
    case kServiceInputs8To15:
        return 2;
    case kServiceInputs16To23:
        return 4;
    default:
        return -1;
    }
}

// The byte holds four 2-bit states, first input in the top bits. For example 0xE4 = 11 10 01 00
// gives 3, 2, 1, 0 for k = 0 to 3.
void takeInputStates(std::array<qint32, 4> &row, int byte)
{
    for (int k = 0; k < 4; ++k)
        row[k] = (byte >> (6 - 2 * k)) & 0x3;
}

} // namespace

qint16 controllerNumberOf(const lns::LonMarkObject &controller)
{
    // Narrowed to qint16; the request sends only its low byte.
    return static_cast<qint16>(controller.Index() - kFirstControllerIndex);
}

QString serviceRequestHex(qint16 sequence, qint16 controllerNumber, qint16 command)
{
    // Ten hex digits, one pair per byte of `kServiceByteLength`. For example sequence 3,
    // controller 4, command 5 gives "03" "04" "05" "0000".
    return ByteToHex2(sequence) + ByteToHex2(controllerNumber) + ByteToHex2(command) + QStringLiteral("0000");
}

qint16 nextServiceSequence(qint16 current)
{
    const qint16 next = static_cast<qint16>(current + 2);
    return next > kTopSequence ? qint16(1) : next;
}

int replyByte3(const QString &reply)
{
    return replyByte(reply, 6);
}

int replyByte4(const QString &reply)
{
    return replyByte(reply, 8);
}

ControllerServiceExchange::ControllerServiceExchange(INvForm *statusForm)
    : m_statusForm(statusForm)
{
}

void ControllerServiceExchange::InitServiceNvItems(const lns::LonMarkObject &controller)
{
    // Taken first: when `Index` throws, the earlier registration is left untouched.
    m_controllerNumber = controllerNumberOf(controller);
    m_items.RemoveAll();
    m_items.setLonmarkObject(controller);
    // Both items are needed; `readAutomateState` skips the exchange while fewer than `kReplyItem`
    // items exist.
    m_items.Add(QString::number(kRequestItem), kServiceRequestNvIndex, kServiceByteLength, kRawHex, QString(), {},
                false);
    m_items.Add(QString::number(kReplyItem), kServiceReplyNvIndex, kServiceByteLength, kRawHex, QString(), {}, false);
}

void ControllerServiceExchange::ReadServiceCommand(qint16 command)
{
    // `GetDisplayedValueAsHex` and `DisplayValue` read `m_command` during the callbacks below. It
    // is put back to 0 once the exchange ends.
    m_command = command;
    readAutomateState();
    m_command = 0;
}

void ControllerServiceExchange::readAutomateState()
{
    if (m_items.Count() < kReplyItem)
        return; // no controller registered yet
    // Keeps only the first fault; later faults are dropped until `clearDatabaseFault`.
    const auto noteDatabaseFault = [this](const std::optional<lns::Error> &fault) {
        if (!m_databaseFault)
            m_databaseFault = fault;
    };
    try {
        const QList<lns::LonMarkObject> targets{centralObjectOf(m_items.LonmarkObject())};
        // Only items marked changed are sent, so the request is flagged for this send. The reply
        // item is never flagged and so never written.
        m_items.Item(kRequestItem).setChanged(true);
        m_items.SendChangedNvItems(*this, targets);
        noteDatabaseFault(m_items.DatabaseFault());
        m_items.Item(kRequestItem).setChanged(false);
        // Read whether or not the write went through: the echo check keeps
        // an older reply out.
        m_items.ReadNvItems(*this, -1);
        noteDatabaseFault(m_items.DatabaseFault());
    } catch (const std::exception &) {
        // The exchange ends here; the view shows no live values for it.
        noteDatabaseFault(DatabaseFaultOf(std::current_exception()));
    }
    // Cleared again for the path where an exception skipped the reset above, so a later send does
    // not carry the request.
    m_items.Item(kRequestItem).setChanged(false);
}

void ControllerServiceExchange::ProcessServiceReply(qint16 command, const QString &reply)
{
    // A reply still holding an older request's number (or no readable number) leaves every stored
    // state and `m_replyValid` as they were.
    const std::optional<int> echo = echoedSequence(reply);
    if (!echo || *echo != m_sequence)
        return;
    // Commands 4, 5 and 6 fill rows 0–1, 2–3 and 4–5. Byte 3 gives the first four inputs of the
    // group and byte 4 the next four, e.g. command 5 puts inputs 8–11 and 12–15 there.
    const int row = inputGroupRow(command);
    if (row >= 0) {
        int byte3 = 0;
        int byte4 = 0;
        try {
            byte3 = replyByte3(reply);
            byte4 = replyByte4(reply);
        } catch (const ConversionError &) {
            return; // a reply without its two state bytes tells nothing
        }
        m_replyValid = true;
        takeInputStates(m_inputStates[row], byte3);
        takeInputStates(m_inputStates[row + 1], byte4);
        return;
    }
    // Any other command with a matching echo counts as accepted without reading bytes 3 and 4.
    // Only command 0 keeps the whole reply.
    m_replyValid = true;
    if (command == kServiceStateAndTimer)
        m_automateReply = reply;
}

ControllerServiceExchange::LiveRefresh ControllerServiceExchange::refreshLiveState()
{
    LiveRefresh result;
    // Reset before each phase, so `inputsValid` is true when at least one of the three input
    // replies was accepted.
    m_replyValid = false;
    for (qint16 command : {kServiceInputs0To7, kServiceInputs8To15, kServiceInputs16To23})
        ReadServiceCommand(command);
    result.inputsValid = m_replyValid;
    m_replyValid = false;
    ReadServiceCommand(kServiceStateAndTimer);
    result.stateValid = m_replyValid;
    return result;
}

QString ControllerServiceExchange::GetDisplayedValueAsHex(int iItem, int)
{
    // Every item other than the request gets "0000". Each request read advances the sequence once,
    // so the reply check expects the number just built.
    if (iItem != kRequestItem)
        return QStringLiteral("0000");
    m_sequence = nextServiceSequence(m_sequence);
    return serviceRequestHex(m_sequence, m_controllerNumber, m_command);
}

void ControllerServiceExchange::DisplayValue(const QString &strValue, int iItem, int)
{
    // Normalised first, because the echo check and byte positions assume plain hex digits from
    // offset 0.
    if (iItem == kReplyItem)
        ProcessServiceReply(m_command, NormalizeHexString(strValue));
}

void ControllerServiceExchange::DisplayStatusText(const QString &strStatus)
{
    // Each status call is forwarded to the status form, and dropped when none was given.
    if (m_statusForm)
        m_statusForm->DisplayStatusText(strStatus);
}

void ControllerServiceExchange::SetStatusProgressRange(int iMin, int iMax)
{
    if (m_statusForm)
        m_statusForm->SetStatusProgressRange(iMin, iMax);
}

void ControllerServiceExchange::DisplayStatusProgress(int iProgress)
{
    if (m_statusForm)
        m_statusForm->DisplayStatusProgress(iProgress);
}

void ControllerServiceExchange::ShowStatusError(bool bActive)
{
    if (m_statusForm)
        m_statusForm->ShowStatusError(bActive);
}

} // namespace mrv
