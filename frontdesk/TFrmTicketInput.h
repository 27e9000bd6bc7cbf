#pragma once

#include "TFrmCatalogueInput.h"

// "입장권 [추가/수정]": one ticket kind, the row already appended or in edit.
class TFrmTicketInput : public TFrmCatalogueInput
{
    Q_OBJECT
public:
    explicit TFrmTicketInput(QWidget* parent = nullptr);
};
