#pragma once

#include "mainwindow/fmain.h"
#include "mainwindow/pagedispatch.h"

#include <stdexcept>
#include <string>

namespace mrv {

// The page's own argument at `position` of a page call, as the type the show
// operation takes; throws std::invalid_argument when the call has no such
// argument of that type. (PageCall::argumentsAs unpacks a whole call.)
template <class T>
T pageArgument(const PageCall &call, int position)
{
    if (position < 0 || position >= call.arguments.size() || !call.arguments[position].canConvert<T>())
        throw std::invalid_argument("page " + call.page.toStdString() + " lacks argument " + std::to_string(position));
    return call.arguments[position].value<T>();
}

// Registers a page window under its name: the dispatcher loads the window
// when it is not loaded and hands it the call, which `show` passes on to the
// window's show operation.
template <class Window, class Show>
void registerPage(const QString &name, Show show)
{
    pageRegistry().add(name, [name, show](fMain &main, const PageCall &call) {
        Window &page = main.loadPage<Window>(name);
        show(page, call);
    });
}

} // namespace mrv
