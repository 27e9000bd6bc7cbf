#pragma once

#include <QByteArray>
#include <QString>

struct zip;
struct zip_error;

// Small bridges between Qt and libzip shared by the reader and the writer.
namespace ZipSupport {

// A file name as libzip's zip_open expects it (UTF-8 on Windows, the local 8-bit encoding elsewhere).
QByteArray nativePath(const QString& path);

QString errorText(const zip_error* error);
QString errorText(zip* archive);
QString errorText(int zipErrorCode);

} // namespace ZipSupport
