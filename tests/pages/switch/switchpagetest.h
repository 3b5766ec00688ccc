/*
 * Prepares the page fixture for the switch pages by writing the captions and state words they show
 * into fixed slots of the shared text list, after the base setup has run.
 */
#pragma once

#include "pagetest.h"
#include "texts/textservice.h"

// The page fixture with the texts the switch pages show.
class SwitchPageTest : public PageTest
{
public:
    void SetUp() override
    {
        PageTest::SetUp();
        // A reference, so each assignment changes the service's own list rather than a copy.
        QStringList &texts = mrv::textService().gTexts;
        texts[85] = QStringLiteral("Off");
        texts[86] = QStringLiteral("On");
        texts[96] = QStringLiteral("Switch");
        texts[973] = QStringLiteral("Watch/operate");
        texts[975] = QStringLiteral("Send heartbeat");
        texts[976] = QStringLiteral("Key function");
        texts[986] = QStringLiteral("Control sequence");
        texts[1188] = QStringLiteral("Monitoring");
    }
};
