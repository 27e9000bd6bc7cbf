/*
 * Points the program folder at the temporary directory and puts dialogs in test mode; when the
 * test server is active, the folder also gets its own database there.
 */
#include "TestFolder.h"

#include "Clock.h"
#include "Dialogs.h"
#include "ProgramFolder.h"
#include "TestServer.h"

TestFolder::TestFolder()
{
    ProgramFolder::setPath(m_dir.path());
    Dialogs::setTestMode(true);
    // The shown-dialog record is cleared at both ends so one test never sees another's.
    Dialogs::clearShown();
    if (TestServer::active()) {
        m_serverDatabase = TestServer::createDatabase();
        TestServer::writeInstallIni(m_dir.path(), m_serverDatabase);
    }
}

TestFolder::~TestFolder()
{
    if (!m_serverDatabase.isEmpty())
        TestServer::dropDatabase(m_serverDatabase);
    ProgramFolder::setPath({});
    Clock::reset();
    Dialogs::clearShown();
}
