#pragma once

#include <QWidget>

class QLabel;

namespace mrv {

// The small window that says what the plug-in is doing while it takes the
// host's commands; its caption is the plug-in's name.
class fProgress : public QWidget
{
    Q_OBJECT

public:
    explicit fProgress(QWidget *parent = nullptr);

    void setStatus(const QString &text);
    QString status() const;

private:
    QLabel *Status;
};

} // namespace mrv
