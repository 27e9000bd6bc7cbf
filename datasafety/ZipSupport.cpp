/*
 * Converts paths into the bytes libzip's zip_open takes and turns libzip error codes or error
 * objects into readable text.
 */
#include "ZipSupport.h"

#include <QFile>

#include <zip.h>

QByteArray ZipSupport::nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QString ZipSupport::errorText(const zip_error* error)
{
    // zip_error_strerror caches its text inside the error, so it works on a copy.
    zip_error_t copy;
    zip_error_init(&copy);
    // Only the zip and system codes are copied, so the caller's error object is left as it was.
    zip_error_set(&copy, zip_error_code_zip(error), zip_error_code_system(error));
    const QString text = QString::fromUtf8(zip_error_strerror(&copy));
    zip_error_fini(&copy);
    return text;
}

QString ZipSupport::errorText(zip* archive)
{
    return errorText(zip_get_error(archive));
}

QString ZipSupport::errorText(int zipErrorCode)
{
    zip_error_t error;
    zip_error_init_with_code(&error, zipErrorCode);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}
