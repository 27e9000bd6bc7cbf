#pragma once

#include <QString>
#include <QStringList>

class TDm;

// Operators and their rules: the login, the operator list's rights, and passwords, which are kept only
// as Argon2id hash strings.
namespace Operators {

inline const QString MasterName = QStringLiteral("마스터");
inline const QString Unrestricted = QStringLiteral("제한없음");
inline const QString Restricted = QStringLiteral("기능제한");
inline const QStringList Levels = {Unrestricted, Restricted};

inline const QString UnknownUserCaption = QStringLiteral("등록되지 않은 사용자.");
inline const QString WrongPasswordCaption = QStringLiteral("비밀번호가 틀립니다.");
inline const QString NoRightText =
    QStringLiteral("사용할 권한이 없습니다.\r\r기능제한이 없는 관리자만 허용되는 기능입니다.");
inline const QString OwnOnlyText =
    QStringLiteral("사용할 권한이 없습니다.\r\r본인의 정보만 수정이 가능합니다.");
inline const QString MasterDeleteText = QStringLiteral("마스터 관리자는  삭제 할 수 없습니다.");
inline const QString DeleteQuestion = QStringLiteral("선택된 관리자가 삭제됩니다.\r\r관리자를 삭제할까요?");
inline const QString MismatchText = QStringLiteral("비밀번호가  일치 하지 않습니다.");

// An Argon2id hash string of the password; throws EngineError when the hash cannot be made.
QString hashPassword(const QString& password);
bool isPasswordHash(const QString& stored);
// An empty stored form matches only an empty password. A stored form that is not a hash (a password
// brought over from an older installation) is compared as it stands.
bool passwordMatches(const QString& stored, const QString& typed);

// On an empty operator list, appends the master with the installation's initial password, hashed.
void ensureMaster(TDm& dm);
// Every operator name in list order.
QStringList names(TDm& dm);
// The current row of the operator list is the master.
bool isMaster(TDm& dm);

inline const QString WaitCaption = QStringLiteral("%1초 후에 다시 시도하세요.");
inline const QString ChangeFirstPasswordText =
    QStringLiteral("마스터의 처음 비밀번호를 그대로 쓸 수 없습니다.\r\r새 비밀번호를 정하세요.");
inline const QString NewPasswordText = QStringLiteral("처음 비밀번호와 다른 새 비밀번호를 입력하세요.");
inline const QString MustChangeCaption = QStringLiteral("비밀번호를 바꿔야 합니다.");

// Waiting: too many wrong passwords in a row, the password was not even compared (LoginThrottle).
// MustChangePassword: the master with the installation's first password; the current operator row is the
// master's, and the session is not set until a new password is saved (finishLogIn).
enum class LoginResult { LoggedIn, UnknownName, WrongPassword, Waiting, MustChangePassword };

// The first operator whose name equals `name` ignoring case, checked against `password`. On success the
// session values are set, and a password not yet kept as a current hash is rewritten as one.
LoginResult logIn(TDm& dm, const QString& name, const QString& password);
// The session of the operator on the current row, as a successful login sets it.
void finishLogIn(TDm& dm, const QString& name);
// A master's new password: not empty and not the installation's first one.
bool acceptableNewMasterPassword(const QString& password);

// What the input screen may change on the row it opens on.
struct EditAccess
{
    bool nameEditable = true;
    bool levelEditable = true;
    bool newPasswordRequired = false; // the master leaving the first password behind
};

// The operator list's commands for the logged-in operator (OperatorLevel, OperatorName). Refusals and the
// deletion question go through the dialogs service; nothing is changed on a refusal.
// "추가": a new row in insert state, or false.
bool beginAdd(TDm& dm);
// "수정": the current row in edit state and what may change on it, or false (also on an empty list).
bool beginEdit(TDm& dm, EditAccess* access);
// "삭제": true when the current row was deleted.
bool removeCurrent(TDm& dm);

enum class SaveResult { Saved, Mismatch };

// "확인" of the input screen on the row being added or edited: two equal, non-empty passwords store a new
// hash; one box filled alone, or two different ones, are refused; two empty boxes keep the stored form.
// The master keeps its name and level whatever is passed. Engine errors are thrown.
SaveResult save(TDm& dm, const QString& name, const QString& level, const QString& password,
                const QString& confirmation);

} // namespace Operators
