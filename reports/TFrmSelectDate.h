#pragma once

#include "TFrmPeriod.h"

// "기간설정": the period a report covers, the current month to start with.
class TFrmSelectDate : public TFrmPeriod
{
    Q_OBJECT
public:
    explicit TFrmSelectDate(QWidget* parent = nullptr);
};
