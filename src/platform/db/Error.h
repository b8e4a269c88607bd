#pragma once
// Failures of the database layer. Every failure carries an engine error
// number in the classic numbering that the program's message table maps
// (duplicate key 3022, locked 3260, not a database 3343, ...), so callers
// above this layer never see SQLite's own codes.
#include <QString>
#include <optional>
#include <stdexcept>

namespace bv::db {

// Engine error numbers used by this layer.
namespace err {
inline constexpr int Overflow = 6; // value out of range of the target type
inline constexpr int OutOfMemory = 7;
inline constexpr int TypeMismatch = 13;
inline constexpr int InvalidUseOfNull = 94; // a required value is Null
inline constexpr int Reserved = 3000;       // any other engine failure
inline constexpr int TableLockedExclusive = 3008;
inline constexpr int ObjectNotFound = 3011; // no such table
inline constexpr int NotAnIndex = 3015;
inline constexpr int NoCurrentIndex = 3019; // seek without an index
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;
inline constexpr int NoPermission = 3033;
inline constexpr int DiskError = 3043;
inline constexpr int InvalidPath = 3044;
inline constexpr int RecordDeleted = 3167;
// the file was replaced or written by another program while open
inline constexpr int FileReplaced = 3197;
// a rollback journal beside a file that it was not written for
inline constexpr int ForeignJournal = 3199;
inline constexpr int DatabaseExists = 3204;
inline constexpr int RelatedRecordRequired = 3201;
inline constexpr int Locked = 3260;
inline constexpr int ItemNotFound = 3265; // no such column
inline constexpr int FieldCannotBeNull = 3314;
inline constexpr int ValidationRule = 3317;
inline constexpr int NotADatabase = 3343;
inline constexpr int ObjectInvalid = 3420; // handle closed or misused
} // namespace err

class Error : public std::runtime_error {
public:
    Error(int number, const QString& description, int sqliteCode = 0);

    // Classic engine number (see err).
    int number() const { return number_; }
    // SQLite's extended result code, 0 when the failure did not come from SQLite.
    int sqliteCode() const { return sqliteCode_; }
    const QString& description() const { return description_; }

private:
    int number_;
    int sqliteCode_;
    QString description_;
};

// The engine's last error, as the classic engine's error collection kept
// it: the error routine uses its description when it reports that number.
struct LastError {
    int number = 0;
    QString description;
};
std::optional<LastError> lastError();
void clearLastError();

// The classic number for an SQLite extended result code.
int numberForSqlite(int extendedCode, const QString& message = QString());

} // namespace bv::db
