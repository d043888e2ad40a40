// The customer register print's content, without the print run: the values
// of a record line and the list of mobile numbers it leaves in
// <data folder>/LOG/XLS.TXT for the text-message program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/table/Status.h"
#include "print/ReportTemplate.h"

namespace xb {
class Table;
}

// The placeholders of the record line for the current customer of `drm`:
// ".SEQ" `lineNo` ("%4d"), his card fields as stored, and his statistics
// row's values (masks "999,999", "99,999", "99,999,999"), all blank when
// `drs` holds no live row for him. Moves `drs` (REQUIRES: ordered SLM05).
std::vector<TemplateValue> registerRecordValues(xb::Table& drm, xb::Table& drs, int lineNo);

// The list starts with its header line "전화번호" (CP949).
std::vector<std::string> newMobileList();
// Adds the current customer's mobile number and then his telephone, each as
// its digits, when they have more than 6 digits and begin with "01"; none
// for a customer who refuses text messages (SMS_NO).
void addMobileNumbers(const xb::Table& drm, std::vector<std::string>* list);

// Writes `list`, one entry a line, to `logFolder`/XLS.TXT when it holds
// more than its header: under a temporary name, then renamed into place,
// so a failed write leaves the old list. Fails with a Korean message.
xb::Status writeMobileList(const std::filesystem::path& logFolder,
                           const std::vector<std::string>& list);
