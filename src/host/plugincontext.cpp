#include "plugincontext.h"

namespace mrv {

PlugInContext &plugInContext()
{
    static PlugInContext context;
    return context;
}

void resetPlugInContext()
{
    plugInContext() = PlugInContext{};
    gAliasNames().clear();
}

} // namespace mrv
