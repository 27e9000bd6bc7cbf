#pragma once

#include "TFrmVisit.h"

// "쿠폰 회원 방문체크": a coupon member's check-in, with the uses left.
class TFrmVisit2 : public TFrmVisit
{
    Q_OBJECT
public:
    explicit TFrmVisit2(const CheckIn::Outcome& outcome, QWidget* parent = nullptr);
};
