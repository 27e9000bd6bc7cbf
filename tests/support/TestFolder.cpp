#include "TestFolder.h"

#include "Clock.h"
#include "Dialogs.h"
#include "ProgramFolder.h"

TestFolder::TestFolder()
{
    ProgramFolder::setPath(m_dir.path());
    Dialogs::setTestMode(true);
    Dialogs::clearShown();
}

TestFolder::~TestFolder()
{
    ProgramFolder::setPath({});
    Clock::reset();
    Dialogs::clearShown();
}
