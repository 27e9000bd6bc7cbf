/*
 * Period dialog whose two date boxes start blank instead of holding a preset date.
 */
#include "TFrmSelecetVisitDelete.h"

#include "DateEdit.h"

using namespace Qt::StringLiterals;

TFrmSelecetVisitDelete::TFrmSelecetVisitDelete(QWidget* parent)
    : TFrmPeriod(u"자료 삭제 "_s, u"시작일"_s, u"종료일"_s, parent)
{
    m_edStart->setEmpty();
    m_edEnd->setEmpty();
}
