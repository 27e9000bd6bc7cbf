#pragma once

#include "TFrmManRaca.h"

// "클럽 라카": the same dialog over the club bank.
class TFrmWomanRaca : public TFrmManRaca
{
    Q_OBJECT
public:
    TFrmWomanRaca(const LockerBank::Opening& opening, QWidget* parent = nullptr)
        : TFrmManRaca(LockerBank::Bank::Club, opening, parent)
    {
    }
};
