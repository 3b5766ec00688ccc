#pragma once

#include <QDialog>

namespace mrv {

// The About box: title, version and description of the program.
class AboutBox : public QDialog
{
public:
    explicit AboutBox(QWidget *parent = nullptr);
};

} // namespace mrv
