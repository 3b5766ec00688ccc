#include "operationgate.h"

#include <utility>

namespace platform {

namespace {

int gOperations = 0;

std::function<void(bool)> &watcher()
{
    static std::function<void(bool)> instance;
    return instance;
}

void tellWatcher(bool running)
{
    if (watcher())
        watcher()(running);
}

std::function<bool()> &inputProbe()
{
    static std::function<bool()> instance;
    return instance;
}

} // namespace

bool operationRunning()
{
    return gOperations > 0;
}

void enterOperation()
{
    if (gOperations++ == 0)
        tellWatcher(true);
}

void leaveOperation()
{
    if (gOperations == 0)
        return;
    if (--gOperations == 0)
        tellWatcher(false);
}

void endAllOperations()
{
    if (std::exchange(gOperations, 0) > 0)
        tellWatcher(false);
}

void setOperationWatcher(std::function<void(bool running)> watcher)
{
    platform::watcher() = std::move(watcher);
}

bool inputInHand()
{
    return inputProbe() && inputProbe()();
}

void setInputInHandProbe(std::function<bool()> probe)
{
    inputProbe() = std::move(probe);
}

} // namespace platform
