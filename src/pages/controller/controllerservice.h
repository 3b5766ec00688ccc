#pragma once

#include "pages/pageservices.h"

#include "datapoints/displayednvitems.h"
#include "datapoints/invform.h"
#include "lns/lonmarkobject.h"

#include <QString>

#include <array>
#include <optional>

namespace mrv {

// The controller service: a request of five bytes written to nviService of
// the device's central object makes the controller named in it put its reply
// into nvoService. Request: sequence number, controller number, command, 0,
// 0. Reply: the sequence number echoed, two bytes nobody reads, then two
// bytes that depend on the command.

inline constexpr int kServiceRequestNvIndex = 42; // nviService
inline constexpr int kServiceReplyNvIndex = 43;   // nvoService
inline constexpr int kServiceByteLength = 5;

// What a request asks for.
enum ServiceCommand : qint16 {
    kServiceStateAndTimer = 0, // current output state and auto timer
    kServiceInputs0To7 = 4,    // live states of inputs 0 to 7
    kServiceInputs8To15 = 5,
    kServiceInputs16To23 = 6,
};

// The controller number of a controller object: 0 to 3 blind, 4 and 5 light.
// Throws lns::Error where the Object Server does.
qint16 controllerNumberOf(const lns::LonMarkObject &controller);

// The request as raw value text: each of the three numbers as two hex digits
// (its low byte), then "0000".
QString serviceRequestHex(qint16 sequence, qint16 controllerNumber, qint16 command);
// The sequence number after `current`: two on, and 1 after the top, so that a
// running exchange never sends 0 or 255.
qint16 nextServiceSequence(qint16 current);

// Bytes 3 and 4 of a normalised reply (hex digits 7-8 and 9-10). Throw
// ConversionError when the reply is too short or not hex there.
int replyByte3(const QString &reply);
int replyByte4(const QString &reply);

// The exchange as the transition matrix view runs it: every request carries
// a running sequence number, and a reply is taken only when it echoes the
// number of the last request. The live states of the 24 inputs and the last
// accepted reply to command 0 stay until a newer reply is accepted.
//
// The exchange is the collection's page: it builds the request and takes the
// reply itself. Status and progress go to the status form, if one is given.
class ControllerServiceExchange final : public INvForm
{
public:
    // Which phases of a live refresh got an accepted reply.
    struct LiveRefresh
    {
        bool inputsValid = false;
        bool stateValid = false;
    };

    explicit ControllerServiceExchange(INvForm *statusForm = nullptr);

    // Registers the request and the reply of the controller's device and
    // takes the controller number from the object. Throws lns::Error when
    // the object cannot be asked for its Index.
    void InitServiceNvItems(const lns::LonMarkObject &controller);
    // One exchange with the command; failures end it silently.
    void ReadServiceCommand(qint16 command);
    // Takes a normalised reply to `command` when its first byte echoes the
    // last request's sequence number; ignores it otherwise.
    void ProcessServiceReply(qint16 command, const QString &reply);
    // The three input groups, then the state and the timer; each phase counts
    // as valid when one of its replies was accepted.
    LiveRefresh refreshLiveState();

    // The first fault of the network database itself that ended or marred
    // an exchange since the last clearDatabaseFault.
    const std::optional<lns::Error> &databaseFault() const { return m_databaseFault; }
    void clearDatabaseFault() { m_databaseFault.reset(); }

    qint16 iControllerNumber() const { return m_controllerNumber; }
    qint16 iServiceSequence() const { return m_sequence; }
    bool bServiceReplyValid() const { return m_replyValid; }
    void setServiceReplyValid(bool valid) { m_replyValid = valid; }
    // Input 4g + k at (g, k), g 0 to 5, k 0 to 3; each 0 to 3.
    const std::array<std::array<qint32, 4>, 6> &lInputStates() const { return m_inputStates; }
    qint32 inputState(int input) const { return m_inputStates[input / 4][input % 4]; }
    // The last accepted reply to command 0, ten hex digits, or "".
    QString strAutomateReply() const { return m_automateReply; }
    DisplayedNvItems &items() { return m_items; }

    // INvForm
    void OnNvUpdateOccurs(qint32, const QString &, const lns::MonitorInfo &) override {}
    QString GetDisplayedValueAsHex(int iItem, int iElement) override;
    void DisplayValue(const QString &strValue, int iItem, int iElement) override;
    void DisplayStatusText(const QString &strStatus) override;
    void SetStatusProgressRange(int iMin, int iMax) override;
    void DisplayStatusProgress(int iProgress) override;
    void ShowStatusError(bool bActive) override;
    bool CustomQueryUnload(int) override { return true; }
    DisplayedCpItems *GetDisplayedCpItems() override { return nullptr; }
    void SyncDbToCurrentView() override {}

private:
    void readAutomateState();

    INvForm *m_statusForm = nullptr;
    DisplayedNvItems m_items;
    qint16 m_controllerNumber = 0;
    qint16 m_command = 0;
    qint16 m_sequence = 0;
    bool m_replyValid = false;
    std::array<std::array<qint32, 4>, 6> m_inputStates{};
    QString m_automateReply;
    std::optional<lns::Error> m_databaseFault;
};

} // namespace mrv
