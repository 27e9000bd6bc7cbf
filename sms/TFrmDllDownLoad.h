#pragma once

#include <QDialog>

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

private:
    QString m_fileName;
    QString m_target;
    QLabel* m_lbText;
    QProgressBar* m_progress;
    QPushButton* m_btnDownload;
};
