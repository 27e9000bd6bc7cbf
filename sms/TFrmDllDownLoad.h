#pragma once

#include <QDialog>
#include <QStringList>

class ClientLibrary;
class QLabel;
class QProgressBar;
class QPushButton;

// "DLL 다운받기": fetches a missing client library from the maker's download server, checks its signature
// against the key configured for it and reports whether it may be loaded. Without a download server set it
// says so and fetches nothing.
class TFrmDllDownLoad : public QDialog
{
    Q_OBJECT
public:
    TFrmDllDownLoad(const QString& fileName, const QString& target, QWidget* parent = nullptr);
    ~TFrmDllDownLoad() override;

    // Shows the dialog for a library that could not be loaded; true when it was fetched and checked.
    static bool fetch(ClientLibrary& library, QWidget* parent);

    void btnDownloadClick();

    static const QString NoServerText;
    static const QString NoKeyText;
    // The files that make up a library on the download server.
    static QStringList filesOf(const QString& fileName);

private:
    // One file from /upfile/ on the server and its signature; false (after the message) when either
    // failed, and then nothing was left at target.
    bool download(const QString& fileName, const QString& target);

    QString m_fileName;
    QString m_target;
    QLabel* m_lbText;
    QProgressBar* m_progress;
    QPushButton* m_btnDownload;
};
