/*
 * Checks that TranslateControls walks a form's controls, those inside a frame included, and gives
 * each control whose Tag is a text number that text as its text or title. Untagged controls, a
 * zero or non-numeric tag, a list widget's rows and the form's own window title are left as
 * designed.
 */
#include "texts/translatecontrols.h"

#include "texts/textservice.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace mrv;

namespace {

// QGroupBox has a title instead of a text, and QListWidget has neither, so it only gets the tag.
template<typename Control>
Control *tagged(QWidget *parent, const char *tag, const QString &designText = "design")
{
    auto *control = new Control(parent);
    if constexpr (std::is_same_v<Control, QGroupBox>)
        control->setTitle(designText);
    else if constexpr (!std::is_same_v<Control, QListWidget>)
        control->setText(designText);
    control->setProperty("Tag", QString::fromLatin1(tag));
    return control;
}

TEST(TranslateControls, GivesTaggedControlsTheirTextsAndLeavesTheRest)
{
    // Entry 0 is a placeholder, so texts 1 to 3 sit at their own numbers.
    textService().gTexts = QStringList{"", "Text one", "Text two", "Text three"};
    QWidget form;
    form.setWindowTitle("Form");
    form.setProperty("Tag", "1");
    auto *edit = tagged<QLineEdit>(&form, "1");
    auto *button = tagged<QPushButton>(&form, "2");
    auto *frame = tagged<QGroupBox>(&form, "3");
    auto *check = tagged<QCheckBox>(frame, "1"); // nested inside a frame
    auto *option = tagged<QRadioButton>(&form, "2");
    // Spaces around the number are allowed: " 3 " still gives text three.
    auto *label = tagged<QLabel>(&form, " 3 ");
    auto *untagged = tagged<QLabel>(&form, "");
    auto *zero = tagged<QLabel>(&form, "0");
    auto *notANumber = tagged<QLabel>(&form, "x1");
    auto *list = tagged<QListWidget>(&form, "2");
    list->addItem("row");

    TranslateControls(&form);

    EXPECT_EQ(edit->text(), "Text one");
    EXPECT_EQ(button->text(), "Text two");
    EXPECT_EQ(frame->title(), "Text three");
    EXPECT_EQ(check->text(), "Text one");
    EXPECT_EQ(option->text(), "Text two");
    EXPECT_EQ(label->text(), "Text three");
    EXPECT_EQ(untagged->text(), "design");
    EXPECT_EQ(zero->text(), "design");
    EXPECT_EQ(notANumber->text(), "design");
    EXPECT_EQ(list->item(0)->text(), "row");
    // The form is tagged 1 itself but keeps its window title.
    EXPECT_EQ(form.windowTitle(), "Form");
}

} // namespace
