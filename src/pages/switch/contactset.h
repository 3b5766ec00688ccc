#pragma once

#include "pages/featureframe.h"

#include <QString>

#include <array>

namespace mrv {

// A contact set's element as its list shows it: entry 1 to 4 for blind
// actuator 1 to 4, entry 0 (not assigned) for anything else.
int ContactSetEntryOf(const QString &elementHex);
// The element written for a list entry: 01 to 04, else FF; contact sets 5
// and 6 (elements 4 and 5) write 05 while they drive the light actuators.
QString ContactSetHex(int element, int entry, bool useLight);
// The caption of contact set `element`'s row: the motor 1 to 4, or the pair
// of actuator channels of contact sets 5 and 6.
QString ContactSetCaption(int element);

// What the contact-set logic tells its window.
class ContactSetView
{
public:
    virtual ~ContactSetView() = default;
    // The list of contact set `element` selects `entry`; -1 selects none.
    virtual void showContactSetEntry(int element, int entry) = 0;
    // Contact sets 5 and 6 shown as the four light actuators, or as two lists.
    virtual void showLightLayout(bool light) = 0;
};

// The contact-set page of a device: which blind actuator each of the six
// contact sets drives, and whether sets 5 and 6 drive the light actuators
// instead. The assignment is a property of the device's first blind
// actuator; every ticked device gets the same six bytes: the contact sets
// the user chose, and the others as they were read.
class ContactSetPage final : public FeaturePageFrame
{
public:
    static constexpr int kContactSets = 6;
    static constexpr int kHolderPosition = 10;

    explicit ContactSetPage(PageHost &host);

    void setContactSetView(ContactSetView *view) { m_contactView = view; }
    int entry(int element) const { return m_entries[element]; }
    bool useLight() const { return m_useLight; }
    // The user's choices.
    void chooseEntry(int element, int entry);
    void setUseLight(bool useLight);

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;

protected:
    void windowGone() override { m_contactView = nullptr; }
    void writeValues() override;
    QString titleText() const override;
    void InitItems() override;

private:
    bool writeTarget(const lns::LonMarkObject &ticked);
    void applyLayout(bool useLight);
    void selectEntry(int element, int entry);

    ContactSetView *m_contactView = nullptr;
    std::array<int, kContactSets> m_entries{-1, -1, -1, -1, -1, -1};
    bool m_useLight = false;
    // A Write met a database that stops every further target.
    bool m_targetsFailed = false;
};

} // namespace mrv
