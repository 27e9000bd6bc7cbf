#pragma once

#include "TFrmPeriod.h"

// "자료 삭제 ": the period of a clean-up command, both dates blank to start with.
class TFrmSelecetVisitDelete : public TFrmPeriod
{
    Q_OBJECT
public:
    explicit TFrmSelecetVisitDelete(QWidget* parent = nullptr);
};
