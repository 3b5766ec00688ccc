// What must hold after every burst of the monkey: the device holds what the
// program last sent it, every ticked object got every value the program sent
// to the ticked objects, and a drive button's press and release reached
// each of them.
#include "monkey.h"

#include "datapoints/spinedit.h"
#include "mainwindow/globals.h"
#include "pages/actuator/formactrinout.h"
#include "pages/controller/formcontrollerinout.h"

#include <QApplication>
#include <QCheckBox>
#include <QMap>

#include <iostream>

namespace monkey {

namespace {

const QStringList kDriveButtons = {QStringLiteral("cmdUp"), QStringLiteral("cmdDown"), QStringLiteral("cmdStop"),
                                   QStringLiteral("btnMaxAngle"), QStringLiteral("btnMinAngle")};
const QString kSetOff = QStringLiteral("00FF7FFF");

bool isDriveVariable(const QString &name)
{
    return (name.startsWith(QLatin1String("nviManSwitch")) && !name.startsWith(QLatin1String("nviManSwitchLi")))
           || name.startsWith(QLatin1String("nviSetpointPos"));
}

bool isPress(const QString &button, const QString &value)
{
    if (button == QLatin1String("cmdUp"))
        return value == QLatin1String("03FF7FFF");
    if (button == QLatin1String("cmdDown"))
        return value == QLatin1String("02FF7FFF");
    if (button == QLatin1String("cmdStop"))
        return value == QLatin1String("04FF7FFF");
    return value.startsWith(QLatin1String("05FF"));
}

QString listed(const QStringList &values)
{
    return values.isEmpty() ? QStringLiteral("nothing") : values.join(QStringLiteral(", "));
}

QWidget *drivePageOf(QWidget *control)
{
    QWidget *page = control->parentWidget();
    while (page && !dynamic_cast<mrv::formControllerInOut *>(page) && !dynamic_cast<mrv::formActrInOut *>(page))
        page = page->parentWidget();
    return page;
}

// The page holds an entry it refuses to send with Write.
bool holdsRefusedEntry(QWidget *page)
{
    bool refused = false;
    if (const auto *window = dynamic_cast<mrv::PageWindow *>(page)) {
        const mrv::PageFrame &frame = window->frame();
        refused = frame.hasRefusedEntry() || frame.unsendableEntry() || frame.unreadField();
        for (const mrv::SpinEdit *edit : page->findChildren<mrv::SpinEdit *>())
            refused = refused || edit->holdsRefusedEntry();
    }
    return refused;
}

} // namespace

QStringList MonkeyTest::tickedObjects() const
{
    QStringList names;
    try {
        QList<lns::LonMarkObject> objects;
        tree->GetSelectedObjects(objects);
        for (const lns::LonMarkObject &object : objects) {
            if (!object.isNull())
                names.append(object.Name());
        }
    } catch (const std::exception &) {
        // a target the database cannot name is no target the check knows
    }
    return names;
}

MonkeyTest::Before MonkeyTest::lookBefore(const QList<Input> &inputs) const
{
    Before before;
    before.ticked = tickedObjects();
    before.boxes = int(m_prompts.boxes.size());
    before.windows = windowsOpened();
    for (const Input &input : inputs)
        before.menuUsed = before.menuUsed || input.menu;
    if (inputs.size() != 1 || !inputs.first().control)
        return before;
    QWidget *control = inputs.first().control;
    if (!kDriveButtons.contains(control->objectName()))
        return before;
    QWidget *page = drivePageOf(control);
    if (!page)
        return before;
    before.drive = control->objectName();
    before.driveClicks = inputs.first().clicks;
    before.driveEnabled = control->isEnabled();
    before.actuatorPage = dynamic_cast<mrv::formActrInOut *>(page) != nullptr;
    const auto *setOff = page->findChild<QCheckBox *>(QStringLiteral("chkEnableSetOff"));
    before.setOffTicked = setOff && setOff->isChecked();
    before.entryRefused = holdsRefusedEntry(page);
    return before;
}

bool MonkeyTest::checkAfter(const Before &before, const QList<DeviceWrite> &writes)
{
    if (m_trace) {
        for (const DeviceWrite &write : writes) {
            const Member member = m_log.memberOf(write);
            std::cerr << "    wrote " << member.object.toStdString() << ' ' << member.name.toStdString() << ' '
                      << write.value.left(40).toStdString() << std::endl;
        }
    }
    if (writes.isEmpty() && before.drive.isEmpty())
        return true;
    bool reset = false;
    for (const DeviceWrite &write : writes)
        reset = reset || write.kind == DeviceWrite::Kind::Reset;
    bool critical = false;
    for (qsizetype i = before.boxes; i < m_prompts.boxes.size(); ++i)
        critical = critical || m_prompts.boxes.at(i).icon == platform::MsgIcon::Critical;
    bool ok = reset || checkHeld(writes);
    if (ok && !reset && !critical && !before.menuUsed)
        ok = checkWhole(writes);
    // A drive click's commands are known only when nothing else was
    // clicked or typed while a timer ran out or a command ran in its burst,
    // and no window opened: a question or a notice drops a press or a
    // release that still waits.
    if (ok && !before.drive.isEmpty() && m_inputsWhileWorking == 0 && before.windows == windowsOpened())
        ok = checkDrive(before, writes);
    return ok;
}

// The device holds the last value the program sent to each place, but
// where the device changes it by itself.
bool MonkeyTest::checkHeld(const QList<DeviceWrite> &writes)
{
    QMap<std::pair<int, qint64>, const DeviceWrite *> last;
    for (const DeviceWrite &write : writes)
        last[{int(write.kind), write.row}] = &write;
    for (const DeviceWrite *write : last) {
        const Member member = m_log.memberOf(*write);
        if (member.changesByItself)
            continue;
        const QString now = m_log.valueNow(*write);
        if (now != write->value) {
            fail(QStringLiteral("%1 of %2 holds %3, but the program last sent %4")
                     .arg(member.name, member.object, now, write->value));
            return false;
        }
    }
    return true;
}

// Whatever went to one ticked object went to every ticked object that has
// the same place, and each holds the same last value: the objects ticked
// when the command went out, which the burst's own input (a row's tick, Select
// all) may have changed since it began.
bool MonkeyTest::checkWhole(const QList<DeviceWrite> &writes)
{
    QMap<int, QMap<QString, QMap<QString, QString>>> sentByTicking; // ticks -> place -> object -> last value
    QMap<QString, QString> names;
    for (const DeviceWrite &write : writes) {
        if (write.kind == DeviceWrite::Kind::Reset)
            continue;
        const Member member = m_log.memberOf(write);
        if (member.object.isEmpty() || member.changesByItself)
            continue;
        sentByTicking[write.ticking][member.place][member.object] = write.value;
        names[member.place] = member.name;
    }
    bool toTargets = false;
    for (auto ticking = sentByTicking.cbegin(); ticking != sentByTicking.cend(); ++ticking) {
        const QStringList ticked = tickedNames(ticking.key());
        for (auto place = ticking->cbegin(); place != ticking->cend(); ++place) {
            QStringList reached;
            QStringList values;
            for (const QString &object : ticked) {
                if (place->contains(object)) {
                    reached.append(object);
                    if (!values.contains(place->value(object)))
                        values.append(place->value(object));
                }
            }
            if (reached.isEmpty())
                continue;
            toTargets = true;
            QStringList missed;
            for (const QString &object : ticked) {
                if (!place->contains(object) && m_log.placesOf(object).contains(place.key()))
                    missed.append(object);
            }
            if (!missed.isEmpty()) {
                fail(QStringLiteral("%1 (%2) went to %3 but not to %4; ticked: %5")
                         .arg(names.value(place.key()), place.key(), reached.join(QStringLiteral(", ")),
                              listed(missed), ticked.join(QStringLiteral(", "))));
                return false;
            }
            // A property's element is written alone, so each object keeps its
            // other elements; a variable is written whole.
            if (place.key().startsWith(QLatin1String("nv:")) && values.size() > 1) {
                fail(QStringLiteral("%1 (%2) got different values on %3: %4")
                         .arg(names.value(place.key()), place.key(), reached.join(QStringLiteral(", ")),
                              values.join(QStringLiteral(" / "))));
                return false;
            }
        }
    }
    if (toTargets)
        ++m_tally.writesChecked;
    return true;
}

int MonkeyTest::tickingNow()
{
    QList<lns::LonMarkObject> objects;
    if (tree)
        tree->GetSelectedObjects(objects);
    objects.removeIf([](const lns::LonMarkObject &object) { return object.isNull(); });
    if (m_tickings.isEmpty() || !(m_tickings.last() == objects))
        m_tickings.append(objects);
    return int(m_tickings.size()) - 1;
}

QStringList MonkeyTest::tickedNames(int ticking) const
{
    QStringList names;
    try {
        for (const lns::LonMarkObject &object : m_tickings.value(ticking))
            names.append(object.Name());
    } catch (const std::exception &) {
        // a target the database cannot name is no target the check knows
    }
    return names;
}

// A drive button's press goes to every ticked object, followed by the
// release's "SET_OFF" exactly where "SET_OFF if key released" is ticked.
bool MonkeyTest::checkDrive(const Before &before, const QList<DeviceWrite> &writes)
{
    QMap<QString, QStringList> commands; // object -> what its drive input got, in order
    for (const DeviceWrite &write : writes) {
        if (write.kind != DeviceWrite::Kind::Variable)
            continue;
        const Member member = m_log.memberOf(write);
        if (isDriveVariable(member.name))
            commands[member.object].append(write.value);
    }
    for (auto it = commands.cbegin(); it != commands.cend(); ++it) {
        if (!before.ticked.contains(it.key())) {
            fail(QStringLiteral("%1 on the %2 page sent %3 to %4, which was not ticked (ticked: %5)")
                     .arg(before.drive, before.actuatorPage ? QStringLiteral("actuator") : QStringLiteral("controller"),
                          listed(it.value()), it.key(), listed(before.ticked)));
            return false;
        }
    }
    if (!before.driveEnabled) {
        if (!commands.isEmpty()) {
            fail(QStringLiteral("a click on the disabled %1 sent %2").arg(before.drive, listed(commands.first())));
            return false;
        }
        return true;
    }
    if (before.ticked.isEmpty())
        return true;
    ++m_tally.drivePressesChecked;
    const QStringList sent = commands.value(before.ticked.first());
    for (const QString &object : before.ticked) {
        if (commands.value(object) != sent) {
            fail(QStringLiteral("%1: %2 got %3, %4 got %5")
                     .arg(before.drive, before.ticked.first(), listed(sent), object, listed(commands.value(object))));
            return false;
        }
    }
    // An entry the page refuses to send holds no drive command back: the
    // command goes out alone.
    const bool stop = before.drive == QLatin1String("cmdStop");
    // What one click sends.
    const auto oneClick = [&before, stop](const QStringList &commands) {
        const bool pressed = !commands.isEmpty() && isPress(before.drive, commands.first());
        const bool released = !commands.isEmpty() && commands.last() == kSetOff;
        if (!before.actuatorPage) {
            // The controller page always sends the press; a stop's release sends
            // only when it comes after the press's write.
            if (!before.setOffTicked)
                return pressed && commands.size() == 1;
            if (stop)
                return pressed && (commands.size() == 1 || (commands.size() == 2 && released));
            return pressed && commands.size() == 2 && released;
        }
        // The actuator page sends a command only when the fields change.
        if (before.setOffTicked && !stop)
            return released && (commands.size() == 1 || (commands.size() == 2 && pressed));
        return commands.isEmpty() || (commands.size() == 1 && pressed);
    };
    // A double click sends what two clicks send, one after the other, and
    // each of its presses sends.
    const auto pressSent = [&before](const QStringList &commands) {
        return !commands.isEmpty() && isPress(before.drive, commands.first());
    };
    bool expected = false;
    if (before.driveClicks == 1) {
        expected = oneClick(sent);
    } else {
        for (qsizetype split = 1; split < sent.size() && !expected; ++split) {
            const QStringList first = sent.mid(0, split);
            const QStringList second = sent.mid(split);
            expected = oneClick(first) && oneClick(second) && pressSent(first) && pressSent(second);
        }
    }
    if (!expected) {
        fail(QStringLiteral("%1 (%2 click) on the %3 page with \"SET_OFF if key released\" %4%8 sent %5 to %6; status "
                            "\"%7\"")
                 .arg(before.drive, before.driveClicks == 1 ? QStringLiteral("one") : QStringLiteral("double"),
                      before.actuatorPage ? QStringLiteral("actuator") : QStringLiteral("controller"),
                      before.setOffTicked ? QStringLiteral("ticked") : QStringLiteral("unticked"), listed(sent),
                      before.ticked.join(QStringLiteral(", ")), statusText(),
                      before.entryRefused ? QStringLiteral(" and an entry refused") : QString()));
        return false;
    }
    return true;
}

int MonkeyTest::windowsOpened() const
{
    return int(m_prompts.boxes.size()) + m_dialogs.asked + m_modalCloser.windowsShown + commFailureNotices();
}

QString MonkeyTest::currentNode() const
{
    return mrv::globals().gCurrentNode.value_or(QString());
}

void MonkeyTest::noteArrival(QWidget *control, QPoint at)
{
    ++m_arrivals;
    // A click that closes a menu, or that a modal window keeps from the
    // main window, is no drive click.
    if (!control || !kDriveButtons.contains(control->objectName()) || !control->isVisible()
        || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    QWidget *top = control->window();
    QWidget *hit = top->childAt(control->mapTo(top, at));
    QWidget *page = drivePageOf(control);
    if ((hit != control && !control->isAncestorOf(hit)) || !page || page != visiblePage())
        return;
    m_lastDrive = DriveClick{control, page, currentNode(), m_arrivals, windowsOpened()};
}

// The device ends in the state the user last clicked: once the program is
// idle, every ticked object's command input holds the command of the last
// drive click, or its release's SET_OFF where "SET_OFF if key released" is
// ticked. A click that waits for a running operation is dropped when a
// window opens or the page changes before its turn; so bursts where a
// window opened or the page changed after the last drive click, or where
// other input came after it, are left to the other checks.
bool MonkeyTest::checkLastDriveClick()
{
    if (!m_lastDrive || m_lastDrive->arrival != m_arrivals || m_lastDrive->windows != windowsOpened())
        return true;
    const DriveClick &click = *m_lastDrive;
    QWidget *button = click.button;
    QWidget *page = click.page;
    if (!button || !page || !window || !window->isVisible() || page != visiblePage() || click.node != currentNode())
        return true;
    // Without the right to write the buttons are disabled; an entry the page
    // refuses to send holds nothing back.
    if (!button->isEnabled())
        return true;
    const QStringList ticked = tickedObjects();
    if (ticked.isEmpty())
        return true;
    const bool actuator = dynamic_cast<mrv::formActrInOut *>(page) != nullptr;
    const auto *setOff = page->findChild<QCheckBox *>(QStringLiteral("chkEnableSetOff"));
    const bool setOffTicked = setOff && setOff->isChecked();
    const QString drive = button->objectName();
    const bool stop = drive == QLatin1String("cmdStop");
    // The actuator page's stop has no release action; the controller page's
    // stop sends SET_OFF when its release comes after the stop's command.
    const bool releaseSends = setOffTicked && !(actuator && stop);
    for (const QString &object : ticked) {
        const QHash<QString, QString> variables = m_log.variablesOf(object);
        QStringList inputs;
        for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
            if (isDriveVariable(it.key()))
                inputs.append(it.key());
        }
        if (inputs.size() != 1)
            continue;
        const QString value = variables.value(inputs.first());
        const bool ok = releaseSends ? value == kSetOff || (stop && isPress(drive, value)) : isPress(drive, value);
        if (!ok) {
            fail(QStringLiteral("the last drive click, %1 on the %2 page with \"SET_OFF if key released\" %3, left "
                                "%4 of %5 holding %6; ticked: %7; status \"%8\"")
                     .arg(drive, actuator ? QStringLiteral("actuator") : QStringLiteral("controller"),
                          setOffTicked ? QStringLiteral("ticked") : QStringLiteral("unticked"), inputs.first(), object,
                          value, ticked.join(QStringLiteral(", ")), statusText()));
            return false;
        }
    }
    ++m_tally.lastDriveClicksChecked;
    return true;
}

} // namespace monkey
