#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder for one test: the program folder points at it, the clock and the dialogs
// service are put in their test state, and everything is given back when it goes.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QString dataPath() const { return m_dir.filePath(QStringLiteral("Data")); }

private:
    QTemporaryDir m_dir;
};
