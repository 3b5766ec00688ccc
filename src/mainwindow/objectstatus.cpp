/*
 * Switches a device's node object to the object request and status formats and polls one object's
 * enabled state through them.
 */
#include "objectstatus.h"

#include "datapoints/lnsobjects.h"
#include "datapoints/valuecodecs.h"

namespace mrv {

namespace {

const QString kRequestFormat = QStringLiteral("SNVT_obj_request");
const QString kStatusFormat = QStringLiteral("SNVT_obj_status");
constexpr int kRequestTag = 45;
constexpr int kStatusTag = 1;

void useFormat(lns::NetworkVariable variable, const QString &format, int monitorTag)
{
    if (variable.DsFormatType() == format)
        return;
    // Monitoring is paused while the tag, format and poll interval change, and resumed afterwards;
    // the poll interval is set to 0 along with them.
    variable.setDsPause(true);
    variable.setDsMonitorTag(monitorTag);
    variable.setDsFormatType(format);
    variable.setDsPollInterval(0);
    variable.setDsPause(false);
}

} // namespace

lns::LonMarkObject nodeObjectOf(const lns::LonMarkObject &object)
{
    return deviceOf(object).Interface().lonmarkObjects().Item(1);
}

void useObjectStatusFormats(const lns::LonMarkObject &nodeObject)
{
    const lns::NetworkVariables variables = nodeObject.NetworkVariables();
    useFormat(variables.Item(1), kRequestFormat, kRequestTag);
    useFormat(variables.Item(2), kStatusFormat, kStatusTag);
}

bool readObjectEnabled(const lns::LonMarkObject &nodeObject, int index)
{
    const lns::NetworkVariables variables = nodeObject.NetworkVariables();
    // Example: index 3 writes "3,RQ_UPDATE_STATUS"; the status is then read from variable 2 and is
    // enabled when its third field is zero.
    variables.Item(1).setValue(QString::number(index) + QStringLiteral(",RQ_UPDATE_STATUS"));
    return IsThirdFieldZero(variables.Item(2).Value());
}

} // namespace mrv
