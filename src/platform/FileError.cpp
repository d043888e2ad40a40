// Korean reasons of failed file calls; see FileError.h.
#include "platform/FileError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// One reason and the codes that give it; unused code slots stay 0, which no
// failure sets.
struct Reason {
  // The network row fills all six slots; a longer row needs a larger array to compile.
  int codes[6];
  const char* text;
};

const Reason kErrnoReasons[] = {
    {{ENOSPC}, "디스크에 빈 공간이 없습니다"},
    {{EDQUOT}, "디스크 사용 한도를 넘었습니다"},
    {{EFBIG}, "화일이 허용된 크기를 넘었습니다"},
    {{EROFS}, "읽기 전용 디스크입니다"},
    {{EACCES, EPERM}, "접근 권한이 없습니다"},
    {{ENOENT}, "화일이나 폴더가 없습니다"},
    {{ENOTDIR}, "폴더가 있어야 할 자리에 화일이 있습니다"},
    {{EISDIR}, "화일이 있어야 할 자리에 폴더가 있습니다"},
    {{EEXIST}, "같은 이름의 화일이 이미 있습니다"},
    {{EBUSY, ETXTBSY}, "다른 프로그램이 사용하고 있습니다"},
    {{EMFILE, ENFILE}, "한꺼번에 열린 화일이 너무 많습니다"},
    {{ENAMETOOLONG}, "화일 이름이 너무 깁니다"},
    {{EIO}, "디스크 장치에서 오류가 났습니다"},
    {{EAGAIN}, "다른 작업과 겹쳤습니다. 잠시 뒤에 다시 하십시오"},
    {{ENOMEM}, "메모리가 모자랍니다"},
    {{ESTALE, ENETDOWN, ENETUNREACH, EHOSTUNREACH, ETIMEDOUT, ECONNRESET},
     "네트워크 연결이 끊어졌습니다"},
};

// QFileDevice::NoError is 0, the same value as an empty slot, so it can have no row here.
const Reason kQtFileReasons[] = {
    {{QFileDevice::OpenError}, "화일을 열 수 없습니다"},
    {{QFileDevice::ReadError}, "화일을 읽을 수 없습니다"},
    {{QFileDevice::WriteError}, "화일을 쓸 수 없습니다 (디스크가 가득 찼거나 쓰기가 막힌 폴더)"},
    {{QFileDevice::PermissionsError}, "접근 권한이 없습니다"},
    {{QFileDevice::RenameError, QFileDevice::CopyError, QFileDevice::RemoveError,
      QFileDevice::ResizeError},
     "화일을 바꿀 수 없습니다 (다른 프로그램이 사용하고 있거나 쓰기가 막힌 폴더)"},
};

// The text of the reason listing `code` (not 0), or null.
template <size_t N>
const char* reasonFor(const Reason (&reasons)[N], int code) {
  // Rows are tried in order and the first match wins. Skipping 0 keeps a code of 0 from matching
  // the unused slots of the first row.
  for (const Reason& r : reasons)
    for (int c : r.codes)
      if (c != 0 && c == code) return r.text;
  return nullptr;
}

}  // namespace

QString fileErrorReason(int err) {
  if (const char* text = reasonFor(kErrnoReasons, err)) return QString::fromUtf8(text);
  // An unlisted number stays visible for diagnosis: EINTR, 4 on Linux, gives "시스템 오류 4".
  return QStringLiteral("시스템 오류 %1").arg(err);
}

QString fileErrorReason(const std::error_code& ec) {
  // Only these two categories carry errno values here; another category's number could equal an
  // errno by chance and pick a wrong reason.
  if (ec.category() == std::system_category() || ec.category() == std::generic_category())
    return fileErrorReason(ec.value());
  return QStringLiteral("화일 작업에 실패했습니다");
}

QString fileErrorReason(QFileDevice::FileError error) {
  // No error gives an empty text, not the general reason below.
  if (error == QFileDevice::NoError) return {};
  if (const char* text = reasonFor(kQtFileReasons, error)) return QString::fromUtf8(text);
  return QStringLiteral("화일 작업에 실패했습니다");
}

// Creating a real file also catches what permission bits do not show, such as a read-only mount.
// The file stays empty, so success does not prove there is room for data.
xb::Status checkFolderWritable(const std::filesystem::path& folder) {
  // mkostemp writes the chosen name over the X's in this string, which is why unlink can use it
  // afterwards.
  std::string probe = (folder / ".write-check-XXXXXX").string();
  int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  // Saved at once, because later calls may overwrite errno; it is used only when fd is negative.
  int err = errno;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
    return xb::Status::ok();
  }
  return xb::Status::error(
      xb::StatusCode::IoError,
      QStringLiteral("자료 폴더에 쓸 수 없습니다: %1\r(%2)\r\r"
                     "이대로는 어떤 자료도 저장되지 않습니다. 폴더의 쓰기 권한과 디스크를 "
                     "확인하십시오.")
          .arg(QString::fromStdString(folder.string()), fileErrorReason(err)));
}
