/*
 * Verifies a file against its .minisig with the key from InstallSettings. One byte past the
 * signature cap is read, so an oversized signature is not cut down to fit.
 */
#include "SignedFile.h"

#include "InstallSettings.h"
#include "Minisign.h"

#include <QFile>

using namespace Qt::StringLiterals;

QString SignedFile::check(const QString& path)
{
    const auto key = Minisign::parsePublicKey(InstallSettings::publicKey());
    if (!key)
        return u"서명을 확인할 공개키가 설정되지 않았습니다."_s;
    QFile signature(path + u".minisig"_s);
    if (!signature.open(QIODevice::ReadOnly))
        return u"서명 파일이 없습니다."_s;
    return Minisign::verifyFile(path, signature.read(Minisign::MaxSignatureSize + 1), *key).error;
}
