// Why a file call failed, in the Korean the office reads: the one place that
// turns a system error number into words. Messages never carry the system's
// own (English) text.
#pragma once

#include <QFileDevice>
#include <QString>
#include <filesystem>
#include <system_error>

#include "platform/table/Status.h"

// The reason of a failed call that set `err` (an errno value), e.g.
// "디스크에 빈 공간이 없습니다" for ENOSPC.
QString fileErrorReason(int err);
// The same for a std::filesystem error; one of another kind gives a general
// reason.
QString fileErrorReason(const std::error_code& ec);
// The same for a Qt file's error(), which keeps no error number.
QString fileErrorReason(QFileDevice::FileError error);

// Whether the program may make files in `folder`: a file is made there and
// removed again. Fails with IoError and a Korean message naming the folder
// and the reason.
xb::Status checkFolderWritable(const std::filesystem::path& folder);
