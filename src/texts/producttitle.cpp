/*
 * Builds the message-box title from the loaded language's text table and shows information boxes
 * through the platform seam.
 */
#include "producttitle.h"

#include "platform/seams.h"
#include "texts/plugininfo.h"
#include "texts/textservice.h"

namespace mrv {

QString ProductTitle()
{
    return GetText(850, {QStringLiteral("%1"), kProductName, QStringLiteral("%2"), kDeviceProgramId});
}

void ShowInformation(const QString &text)
{
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Information, ProductTitle());
}

} // namespace mrv
