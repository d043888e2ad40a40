// Message texts kept in files: the last message (SMSMEMO.INI, despite its
// name a plain text of the message box's lines) and the files the operator
// loads and saves with "메세지불러오기" / "메세지저장하기". Texts are CP949
// bytes; the message box's lines are separated by LF.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sms {

// Every CR LF pair removed (a lone CR or LF stays; the request framing
// removes those).
std::string removeCrLf(std::string_view text);

// The file's text with every CR LF removed; nothing when it cannot be read
// (a missing file included).
std::optional<std::string> loadMessageFile(const std::filesystem::path& file);

// Writes the message box's lines as text: each line ended by CR LF. False
// when the file cannot be written.
bool saveMessageFile(const std::filesystem::path& file, std::string_view lines);

// Creates or replaces the file with exactly these bytes. False when it
// cannot be written.
bool WriteStringToFile(std::string_view bytes, const std::filesystem::path& file);

// "메세지저장하기" once the operator chose `file`: the name gets ".txt"; when
// that file exists the operator is asked (beep, confirmation box) whether to
// overwrite it, and nothing is written on No. A write failure is told.
// Answers true when the file was written.
bool saveMessageFileAsked(std::filesystem::path file, std::string_view lines);

// "메세지불러오기" once the operator chose `file`: its text, or nothing with
// the failure told.
std::optional<std::string> loadMessageFileTold(const std::filesystem::path& file);

}  // namespace sms
