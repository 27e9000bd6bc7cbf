#pragma once

#include <QDialog>

class QLabel;

// "프로그램 정보": the program's name and version, the seller's contact details from SaleInfo.ini, and
// what the system tells of its platform, owner, organisation and memory. Borderless; a click on the
// picture closes it.
class TFrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ImageClick();
    static QPixmap builtInPicture();

    QLabel* Image1;
    QLabel* lblHome;
    QLabel* lblEmail;
    QLabel* lblSeller;
    QLabel* lblTel;
};
