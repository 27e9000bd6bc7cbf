#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder for one test: the program folder points at it, the clock and the dialogs
// service are put in their test state, and everything is given back when it goes. When the tests run
// against the test server, the folder's Install.ini chooses a new database of its own there.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString dataPath() const { return m_dir.filePath(QStringLiteral("Data")); }

    // The database on the test server when the tests run against it, else empty.
    QString serverDatabase() const { return m_serverDatabase; }

private:
    QTemporaryDir m_dir;
    QString m_serverDatabase;
};
