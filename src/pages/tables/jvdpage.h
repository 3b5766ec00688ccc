#pragma once

#include "pages/tables/annualshade.h"
#include "pages/featureframe.h"

#include <functional>
#include <optional>

namespace mrv {

// The annual shading diagram page of a blind or light controller: the
// controller's AnnualShade property as 24 half-month rows of 96 quarter
// hours. The user paints it with the mouse, fills it with one of two
// buttons or imports it from a facade planner's shading file, and writes it
// to each ticked controller by itself.
class JvdPage final : public FeaturePageFrame
{
public:
    explicit JvdPage(PageHost &host);

    // The window's show operation: the import follows the main window's
    // permission and the read permission.
    void ShowForm(const lns::LonMarkObject &object, bool bWrite, bool bRead, bool importAllowed);
    void Read() override;

    const AnnualShade &shade() const { return m_shade; }
    bool importEnabled() const { return m_importEnabled; }
    // The hover labels: the date range and the quarter hour under the pointer.
    const QString &hoverDate() const { return m_hoverDate; }
    const QString &hoverTime() const { return m_hoverTime; }
    void setTimeFormat(const QString &format) { m_timeFormat = format; }

    // Mouse painting over the diagram at the given layout. A press starts a
    // stroke whose value is the opposite of the pressed cell; moving paints
    // the cells passed; a release where the press was toggles that cell.
    void pressAt(const ShadeLayout &layout, double x, double y);
    void moveTo(const ShadeLayout &layout, double x, double y);
    void releaseAt(const ShadeLayout &layout, double x, double y);
    bool painting() const { return m_painting; }

    // cmdSunAll and cmdShadeAll.
    void FillShadeArray(bool sun);

    // Fills the diagram from a shading file the user picks; sends nothing.
    void ImportJvd();

    // Called whenever the diagram or the hover texts change.
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

    QString valueAsHex(int iItem, int iElement) override;
    void showValue(const QString &strValue, int iItem, int iElement) override;

protected:
    void windowGone() override { m_changed = nullptr; }
    QString titleText() const override;
    void InitItems() override;

private:
    void paintCell(const ShadeLayout::HitCell &cell);
    void showHover(const ShadeLayout::HitCell &cell);
    void notify();
    std::optional<QString> importFileName();
    void importFrom(const QString &path);

    AnnualShade m_shade;
    bool m_importEnabled = false;
    bool m_painting = false;
    bool m_paintValue = true;
    std::optional<std::pair<long, long>> m_pressPosition;
    std::optional<ShadeLayout::HitCell> m_pressedCell;
    QString m_timeFormat;
    QString m_hoverDate;
    QString m_hoverTime;
    std::function<void()> m_changed;
};

} // namespace mrv
