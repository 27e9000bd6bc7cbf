#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// An INI file such as Drivana.ini or SaleInfo.ini. Sections and keys are kept as readable UTF-8 (Korean
// section names included) and every write reaches the file at once, replacing it atomically.
class TIniFile
{
public:
    explicit TIniFile(QString fileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    QString fileName() const { return m_fileName; }

    // A settings file is a few kilobytes of UTF-8 text. One that is larger than this, holds NUL bytes or is
    // no UTF-8 at all was damaged or is not ours: it is read as empty, so every key gives its default.
    static constexpr qint64 MaxBytes = qint64(2) << 20;
    static bool isDamaged(const QString& fileName);

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sectionKeys(const QString& section) const;
    QStringList sections() const;

    // Each write saves the file; false when it could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool eraseSection(const QString& section);

private:
    bool save();

    QString m_fileName;
    struct Impl;
    std::unique_ptr<Impl> d;
};
