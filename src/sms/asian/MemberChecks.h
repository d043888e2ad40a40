// The membership windows' rules apart from their windows: the key filters
// of ids and passwords, the field checks in their order, and the resident
// registration number as the edit's mask holds it.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QValidator;
class QObject;

namespace sms::member {

enum class Field { Id, Password, Resident, Email };

struct Refusal {
  QString message;
  Field focus;
};

// The sign-up checks, first failure first. Texts as typed (CP949);
// `resident` the 13 characters of the mask (blanks where nothing was typed).
std::optional<Refusal> joinRefusal(const std::string& id, const std::string& password,
                                   const std::string& again, const std::string& resident,
                                   const std::string& email);
// The change window's checks of the new password and the e-mail.
std::optional<Refusal> changeRefusal(const std::string& password, const std::string& again,
                                     const std::string& email);

// The edit mask of resident numbers: six digits, a dash shown, seven digits.
QString residentMask();
// The 13 characters of a masked edit's displayed text (the dash dropped).
std::string residentCharacters(const QString& displayText);
// The 13 characters laid into the mask again ("800101-1234567").
QString residentShown(const std::string& characters);

// Keys accepted: ids "0"-"9", "_", "a"-"z"; passwords "0"-"9", "a"-"z".
QValidator* idValidator(QObject* parent);
QValidator* passwordValidator(QObject* parent);

}  // namespace sms::member
