/*
 * The goods input screen: the shared TFrmCatalogueInput over DbSangMast, with SangCode and
 * SangPumName and their captions.
 */
#include "TFrmSangpumInput.h"

#include "Dm.h"

using namespace Qt::StringLiterals;

TFrmSangpumInput::TFrmSangpumInput(QWidget* parent)
    : TFrmCatalogueInput(
          *Dm->DbSangMast,
          {u"상품 [등록/수정]"_s, u"SangCode"_s, u"상품코드"_s, u"SangPumName"_s, u"상품명"_s, u"판매가"_s},
          parent)
{
}
