#pragma once

#include <QString>
#include <QStringList>

// The four members of the download family: what each fetches, where it keeps it and what it says.
enum class DownloadKind { Utility, Help, Zipcode, Sound };

struct DownloadFace
{
    DownloadKind kind;
    QString objectName;  // the screen's name ("FrmDownload" ...)
    QString caption;     // the window's title
    QStringList paths;   // under the download server, fetched in this order
    QString successText; // after everything arrived
    QString failureText; // an error that is not a redirect
    bool signedCode;     // a program: accepted only with a valid signature

    static DownloadFace of(DownloadKind kind);
    // Where a fetched path is stored.
    QString targetOf(const QString& path) const;
    // The folder the files go to (for the voice prompts, the folder that is replaced).
    QString folder() const;
};

// The titles of this family's boxes.
namespace DownloadTitles {
inline const QString Status = QStringLiteral("Status Message");
inline const QString Exception = QStringLiteral("Exception!");
} // namespace DownloadTitles
