#pragma once

#include "TFrmCatalogueInput.h"

// "상품 [등록/수정]": one goods row, the row already appended or in edit.
class TFrmSangpumInput : public TFrmCatalogueInput
{
    Q_OBJECT
public:
    explicit TFrmSangpumInput(QWidget* parent = nullptr);
};
