#pragma once

#include <QPixmap>
#include <QWidget>

// The borderless picture shown while the data folder is prepared: a built-in picture, replaced by
// pic/splash.jpg beside the program when that file is there.
class TFrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmSplash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static QPixmap builtInPicture();
    QPixmap m_picture;
};
