#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The birthday greeting: a borderless picture with two lines, closed by a click on the picture, Esc or
// "닫기".
class TFrmMessage : public QDialog
{
    Q_OBJECT
public:
    TFrmMessage(const QString& line1, const QString& line2, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* btnClose;
};
