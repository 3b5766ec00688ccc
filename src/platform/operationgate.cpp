/*
 * Tracks open spans in a list used as a stack. Each UserInput, TimedOperation or standalone busy
 * lock pushes a span tagged with the event-loop level it was opened at, and an operation runs
 * while any span is marked running. The watcher's begins fires only when the first span starts
 * running, and ends only when the last running span closes, so nested spans repeat neither.
 * joinOperation attaches a lock to the newest span when that span was opened at the current loop
 * level; otherwise it opens a lock span of its own, which leaveOperation releases. WindowOpening
 * and pageChanges only forward to the watcher.
 */
#include "operationgate.h"

#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

enum class SpanKind { UserInput, Timer, Lock };

// A click or key being handled, a timer's tick, or a lock of its own, at
// the event-loop level it was opened at.
struct Span
{
    int id = 0;
    SpanKind kind = SpanKind::Lock;
    int loopLevel = 0;
    bool running = false;
    // Incremented by joinOperation and decremented by leaveOperation; the span closes when it
    // reaches zero.
    int locks = 0; // a lock's own span: the locks counted in it
};

std::vector<Span> gSpans;
// Ids start at 1, so 0 can stand for "no span to leave".
int gLastId = 0;
OperationWatcher gWatcher;

int currentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

OperationKind kindOf(const Span &span)
{
    return span.kind == SpanKind::Timer ? OperationKind::ByTimer : OperationKind::ByUser;
}

const Span *firstRunning()
{
    const auto running = std::find_if(gSpans.begin(), gSpans.end(), [](const Span &s) { return s.running; });
    return running == gSpans.end() ? nullptr : &*running;
}

void start(Span &span)
{
    // Checked before marking this span, so begins fires only when nothing ran before.
    const bool first = !operationRunning();
    span.running = true;
    if (first && gWatcher.begins)
        gWatcher.begins(kindOf(span));
}

int open(SpanKind kind, bool running)
{
    // The span is pushed as not running, and start marks the stored element, not this local copy.
    Span span{++gLastId, kind, currentLoopLevel(), false, 0};
    gSpans.push_back(span);
    if (running)
        start(gSpans.back());
    return span.id;
}

void close(int id)
{
    const auto span = std::find_if(gSpans.begin(), gSpans.end(), [id](const Span &s) { return s.id == id; });
    // The span can be gone after endAllOperations cleared the list.
    if (span == gSpans.end())
        return; // ended with every other one
    const bool wasRunning = span->running;
    const OperationKind kind = kindOf(*span);
    gSpans.erase(span);
    if (wasRunning && !operationRunning() && gWatcher.ends)
        gWatcher.ends(kind);
}

} // namespace

bool operationRunning()
{
    return firstRunning() != nullptr;
}

bool timedOperationRunning()
{
    const Span *running = firstRunning();
    return running && running->kind == SpanKind::Timer;
}

UserInput::UserInput()
    : m_span(open(SpanKind::UserInput, false))
{
}

UserInput::~UserInput()
{
    close(m_span);
}

// While something runs, m_span stays 0, so began() is false and the destructor closes nothing.
TimedOperation::TimedOperation()
    : m_span(operationRunning() ? 0 : open(SpanKind::Timer, true))
{
}

TimedOperation::~TimedOperation()
{
    if (m_span != 0)
        close(m_span);
}

int joinOperation()
{
    // Only the newest span opened at this loop level is joined; a lock taken inside a nested event
    // loop opens a span of its own.
    if (!gSpans.empty() && gSpans.back().loopLevel == currentLoopLevel()) {
        Span &span = gSpans.back();
        if (span.kind != SpanKind::Lock) {
            if (!span.running)
                start(span);
            // Returns 0 because the UserInput or TimedOperation destructor closes this span, not
            // the lock.
            return 0;
        }
        ++span.locks;
        return span.id;
    }
    // For example, two nested locks outside any input get the same id with locks at 2. The first
    // leave brings it to 1, and the second closes the span.
    const int id = open(SpanKind::Lock, true);
    gSpans.back().locks = 1;
    return id;
}

void leaveOperation(int span)
{
    if (span == 0)
        return;
    const auto own = std::find_if(gSpans.begin(), gSpans.end(), [span](const Span &s) { return s.id == span; });
    if (own != gSpans.end() && --own->locks <= 0)
        close(span);
}

void endAllOperations()
{
    const Span *running = firstRunning();
    const bool wasRunning = running != nullptr;
    // Reports the kind of the first running span, the same one timedOperationRunning looks at.
    const OperationKind kind = running ? kindOf(*running) : OperationKind::ByUser;
    gSpans.clear();
    if (wasRunning && gWatcher.ends)
        gWatcher.ends(kind);
}

WindowOpening::WindowOpening(OpenedWindow kind)
{
    if (gWatcher.windowOpens)
        gWatcher.windowOpens(kind);
}

WindowOpening::~WindowOpening()
{
    if (gWatcher.windowCloses)
        gWatcher.windowCloses();
}

void pageChanges()
{
    if (gWatcher.pageChanges)
        gWatcher.pageChanges();
}

void setOperationWatcher(OperationWatcher watcher)
{
    gWatcher = std::move(watcher);
}

bool inputInHand()
{
    const int level = currentLoopLevel();
    return std::any_of(gSpans.begin(), gSpans.end(),
                       [level](const Span &s) { return s.kind == SpanKind::UserInput && s.loopLevel == level; });
}

} // namespace platform
