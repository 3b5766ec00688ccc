/*
 * Registers the two table pages by form name; each handler passes the call's object, its write and
 * read flags, and its first argument read as an int.
 */
#include "tablepages.h"

#include "pages/tables/formjvd.h"
#include "pages/tables/formlnf1.h"
#include "pages/pageregistration.h"

namespace mrv {

void registerTablePages()
{
    registerPage<formJVD>(QStringLiteral("formJVD"), [](formJVD &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<int>(call, 0));
    });
    registerPage<formLNF1>(QStringLiteral("formLNF1"), [](formLNF1 &page, const PageCall &call) {
        page.ShowForm(call.object, call.bWrite, call.bRead, pageArgument<int>(call, 0));
    });
}

} // namespace mrv
