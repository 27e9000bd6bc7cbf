#pragma once

#include "CheckIn.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

// "방문 체크": the outcome of a period member's check-in, shown borderless on its picture for two whole
// seconds and spoken. TFrmVisit2 shows a coupon member's.
class TFrmVisit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmVisit(const CheckIn::Outcome& outcome, QWidget* parent = nullptr);
    ~TFrmVisit() override;

    // The desk's check-in command: greeting, popups and, for a general member, the goods sale (when given).
    static void RunCheckIn(QWidget* owner, const std::function<void()>& sellGoods);

    // Ticks every second; closes once two whole seconds have passed since activation.
    void Timer1Timer();

protected:
    TFrmVisit(const CheckIn::Outcome& outcome, bool coupon, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* lblLine(const QString& name, int top, int height, int pointSize);

    CheckIn::Outcome m_outcome;
    QLabel* Image1 = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblMsg1 = nullptr;
    QLabel* lblMsg2 = nullptr;
    QLabel* lblCloth = nullptr;
    QLabel* lblCount = nullptr; // TFrmVisit2 only
    QCheckBox* chkSound = nullptr;
    QLineEdit* Edit1 = nullptr;
    QTimer* Timer1 = nullptr;

private:
    bool m_activated = false;
    QDateTime m_shownAt;
};
