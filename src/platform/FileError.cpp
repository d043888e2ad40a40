// Korean reasons of failed file calls; see FileError.h.
#include "platform/FileError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

QString fileErrorReason(int err) {
  switch (err) {
    case ENOSPC:
      return QStringLiteral("디스크에 빈 공간이 없습니다");
    case EDQUOT:
      return QStringLiteral("디스크 사용 한도를 넘었습니다");
    case EFBIG:
      return QStringLiteral("화일이 허용된 크기를 넘었습니다");
    case EROFS:
      return QStringLiteral("읽기 전용 디스크입니다");
    case EACCES:
    case EPERM:
      return QStringLiteral("접근 권한이 없습니다");
    case ENOENT:
      return QStringLiteral("화일이나 폴더가 없습니다");
    case ENOTDIR:
      return QStringLiteral("폴더가 있어야 할 자리에 화일이 있습니다");
    case EISDIR:
      return QStringLiteral("화일이 있어야 할 자리에 폴더가 있습니다");
    case EEXIST:
      return QStringLiteral("같은 이름의 화일이 이미 있습니다");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("다른 프로그램이 사용하고 있습니다");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("한꺼번에 열린 화일이 너무 많습니다");
    case ENAMETOOLONG:
      return QStringLiteral("화일 이름이 너무 깁니다");
    case EIO:
      return QStringLiteral("디스크 장치에서 오류가 났습니다");
    case EAGAIN:
      return QStringLiteral("다른 작업과 겹쳤습니다. 잠시 뒤에 다시 하십시오");
    case ENOMEM:
      return QStringLiteral("메모리가 모자랍니다");
    case ESTALE:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ECONNRESET:
      return QStringLiteral("네트워크 연결이 끊어졌습니다");
    default:
      return QStringLiteral("시스템 오류 %1").arg(err);
  }
}

QString fileErrorReason(const std::error_code& ec) {
  if (ec.category() == std::system_category() || ec.category() == std::generic_category())
    return fileErrorReason(ec.value());
  return QStringLiteral("화일 작업에 실패했습니다");
}

QString fileErrorReason(QFileDevice::FileError error) {
  switch (error) {
    case QFileDevice::NoError:
      return {};
    case QFileDevice::OpenError:
      return QStringLiteral("화일을 열 수 없습니다");
    case QFileDevice::ReadError:
      return QStringLiteral("화일을 읽을 수 없습니다");
    case QFileDevice::WriteError:
      return QStringLiteral("화일을 쓸 수 없습니다 (디스크가 가득 찼거나 쓰기가 막힌 폴더)");
    case QFileDevice::PermissionsError:
      return QStringLiteral("접근 권한이 없습니다");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
    case QFileDevice::RemoveError:
    case QFileDevice::ResizeError:
      return QStringLiteral("화일을 바꿀 수 없습니다 (다른 프로그램이 사용하고 있거나 쓰기가 막힌 폴더)");
    default:
      return QStringLiteral("화일 작업에 실패했습니다");
  }
}

xb::Status checkFolderWritable(const std::filesystem::path& folder) {
  std::string probe = (folder / ".write-check-XXXXXX").string();
  int fd = ::mkstemp(probe.data());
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
