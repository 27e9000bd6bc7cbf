/*
 * Applies the operator list's rules to the data module's user table: it seeds the master, logs
 * operators in, and runs the add, edit, delete and save commands with their rights checks. Every
 * command works on the table's current row. logIn's locate positions the row that finishLogIn,
 * isMaster and the edit commands then read. Rights come from the session values OperatorName and
 * OperatorLevel, which finishLogIn sets. Passwords go through PasswordHash, and a successful login
 * rewrites a stored form that is plain or outdated. Each login attempt is traced in the audit
 * trail, and repeated wrong passwords make the name wait through LoginThrottle.
 */
#include "Operators.h"

#include "AppState.h"
#include "AuditTrail.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "InstallSettings.h"
#include "LoginThrottle.h"
#include "PasswordHash.h"

using namespace Qt::StringLiterals;

namespace {

// Field names of the operator table, used by every read and write below.
const QString kName = u"dName"_s;
const QString kPasswd = u"Passwd"_s;
const QString kLevel = u"Level"_s;

// Logins leave their trace, failed ones too. A trace that cannot be written (a full disk) must not keep
// the desk from working.
void traceLogin(TDm& dm, const QString& action, const QString& name, const QString& why)
{
    try {
        AuditTrail::record(dm.Database, action, u"UserList"_s, name, why, name);
    } catch (const EngineError&) {
    }
}

// The stored name of the current row, not the one being typed over it.
QString storedName(TTable& users)
{
    // A row in insert state has no stored name yet, so it counts as no one's row and never as the
    // master's. A recNo below zero means there is no current row.
    if (users.recNo() < 0 || users.state() == TDataSet::State::Insert)
        return {};
    return users.rowValue(users.recNo(), users.fieldIndex(kName)).toString();
}

} // namespace

QString Operators::hashPassword(const QString& password)
{
    return PasswordHash::make(password);
}

bool Operators::isPasswordHash(const QString& stored)
{
    return PasswordHash::isHash(stored);
}

bool Operators::passwordMatches(const QString& stored, const QString& typed)
{
    return PasswordHash::matches(stored, typed);
}

void Operators::ensureMaster(TDm& dm)
{
    TTable& users = *dm.DbUserList;
    if (!users.isEmpty())
        return;
    // On any failure the half-made row is cancelled before the exception goes on, so the table is
    // not left in insert state.
    users.append();
    try {
        users.field(kName).setAsString(MasterName);
        users.field(kPasswd).setAsString(hashPassword(InstallSettings::masterPassword()));
        users.field(kLevel).setAsString(Unrestricted);
        users.post();
    } catch (...) {
        users.cancel();
        throw;
    }
}

QStringList Operators::names(TDm& dm)
{
    TTable& users = *dm.DbUserList;
    QStringList out;
    const int field = users.fieldIndex(kName);
    for (int i = 0, n = users.recordCount(); i < n; ++i)
        out << users.rowValue(i, field).toString();
    return out;
}

bool Operators::isMaster(TDm& dm)
{
    return storedName(*dm.DbUserList) == MasterName;
}

Operators::LoginResult Operators::logIn(TDm& dm, const QString& name, const QString& password)
{
    TTable& users = *dm.DbUserList;
    // Locate makes the found row current, and the password read, isMaster and finishLogIn below
    // all depend on that. Unknown names are traced but never reach the throttle.
    if (!users.locate(kName, name)) {
        traceLogin(dm, AuditTrail::LoginFailed, name, UnknownUserCaption);
        return LoginResult::UnknownName;
    }
    LoginThrottle& throttle = LoginThrottle::instance();
    // A waiting name is refused before its password is compared, and the attempt is neither
    // counted nor traced.
    if (throttle.secondsLeft(name) > 0)
        return LoginResult::Waiting;
    const QString stored = users.field(kPasswd).asString();
    if (!passwordMatches(stored, password)) {
        throttle.failed(name);
        traceLogin(dm, AuditTrail::LoginFailed, name, WrongPasswordCaption);
        return LoginResult::WrongPassword;
    }
    throttle.succeeded(name);

    if (!stored.isEmpty() && (!isPasswordHash(stored) || PasswordHash::needsRehash(stored))) {
        // Bring the row up to the current hash now that the password is known; a failure here must not
        // keep the operator out, the old form still works next time.
        try {
            users.edit();
            users.field(kPasswd).setAsString(hashPassword(password));
            users.post();
        } catch (const EngineError&) {
            users.cancel();
        }
    }
    // This runs after the rehash, so the master's first password is already kept as a current hash
    // when the change is demanded. The session stays unset.
    if (isMaster(dm) && password == InstallSettings::masterPassword())
        return LoginResult::MustChangePassword;
    finishLogIn(dm, name);
    return LoginResult::LoggedIn;
}

void Operators::finishLogIn(TDm& dm, const QString& name)
{
    OperatorName = name;
    // The level comes from the current row, so the row that logIn located must still be current.
    OperatorLevel = dm.DbUserList->field(kLevel).asString();
    LoggedIn = true;
    traceLogin(dm, AuditTrail::LoggedIn, name, {});
}

bool Operators::acceptableNewMasterPassword(const QString& password)
{
    return !password.isEmpty() && password != InstallSettings::masterPassword();
}

bool Operators::beginAdd(TDm& dm)
{
    if (OperatorLevel != Unrestricted) {
        Dialogs::message(NoRightText);
        return false;
    }
    dm.DbUserList->append();
    return true;
}

bool Operators::beginEdit(TDm& dm, EditAccess* access)
{
    TTable& users = *dm.DbUserList;
    if (users.isEmpty() || users.recNo() < 0)
        return false;
    EditAccess a;
    if (OperatorLevel != Unrestricted) {
        // Exact comparison: a restricted operator logged in under other letter case is not on his own row.
        if (storedName(users) != OperatorName) {
            Dialogs::message(OwnOnlyText);
            return false;
        }
        // A restricted operator may change his own name and password but not his level.
        a.levelEditable = false;
    }
    // The master's name and level stay locked even for an unrestricted operator.
    if (isMaster(dm)) {
        a.nameEditable = false;
        a.levelEditable = false;
    }
    users.edit();
    if (access)
        *access = a;
    return true;
}

bool Operators::removeCurrent(TDm& dm)
{
    TTable& users = *dm.DbUserList;
    if (users.isEmpty() || users.recNo() < 0)
        return false;
    // This is tested before rights, so every operator gets the master message on the master's row.
    if (isMaster(dm)) {
        Dialogs::message(MasterDeleteText);
        return false;
    }
    if (OperatorLevel != Unrestricted) {
        Dialogs::message(NoRightText);
        return false;
    }
    if (!Dialogs::confirmDeletion(DeleteQuestion))
        return false;
    users.remove();
    return true;
}

Operators::SaveResult Operators::save(TDm& dm, const QString& name, const QString& level,
                                      const QString& password, const QString& confirmation)
{
    TTable& users = *dm.DbUserList;
    // Example: "a"/"a" stores a new hash; "a"/"b" and "a"/"" give Mismatch; ""/"" keeps the stored
    // form. A Mismatch returns before any field is set, which leaves the row in its edit or insert
    // state.
    const bool setPassword = password == confirmation && !password.isEmpty();
    if (!setPassword && (!password.isEmpty() || !confirmation.isEmpty()))
        return SaveResult::Mismatch;
    const bool master = isMaster(dm);
    // A row in insert state is never the master's, so a new operator always gets the given name.
    if (!master)
        users.field(kName).setAsString(name);
    // Only an unrestricted operator changes levels, and never the master's.
    if (!master && OperatorLevel == Unrestricted)
        users.field(kLevel).setAsString(level);
    if (setPassword)
        users.field(kPasswd).setAsString(hashPassword(password));
    users.post();
    return SaveResult::Saved;
}
