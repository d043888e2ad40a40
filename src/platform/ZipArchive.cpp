// Zip archives over libzip; see ZipArchive.h.
#include "platform/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"

namespace fs = std::filesystem;
using xb::Status;
using xb::StatusCode;

namespace ziparc {

namespace {

// Writes, lists and extracts zip archives through libzip, turning its failures into statuses with
// Korean messages. Writing gathers the sources, lets libzip compress them into a temporary file
// when the archive is closed, reads that file back through the reader and then renames it into
// place. Reading goes through one loop that counts bytes and catches damage; checking and
// extracting differ in the sink they give it. A reader must be opened first, and its member list
// shares its indexes with libzip.
constexpr size_t kChunk = 1 << 20;
// The Unix file mode sits in the upper 16 bits of a zip entry's external attributes: octal 100644
// is 0x81A4, giving 0x81A40000. The reader shifts it back down to tell links and devices.
constexpr zip_uint32_t kPlainFileAttributes = (S_IFREG | 0644u) << 16;

QString text(const fs::path& p) { return QString::fromStdString(p.string()); }

// libzip's reason in Korean: a system error by its number, the archive's
// own faults by kind (libzip's texts are English).
QString zipError(zip_error_t* error) {
  if (zip_error_system_type(error) == ZIP_ET_SYS) return fileErrorReason(zip_error_code_system(error));
  switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
      return QStringLiteral("압축 화일이 아닙니다");
    case ZIP_ER_NOENT:
      return QStringLiteral("화일이 없습니다");
    case ZIP_ER_MEMORY:
      return QStringLiteral("메모리가 모자랍니다");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return QStringLiteral("암호가 걸려 있습니다");
    default:
      return QStringLiteral("압축 화일이 손상되었거나 읽을 수 없습니다 (%1)").arg(zip_error_code_zip(error));
  }
}

// An empty reason leaves out the bracketed second line. The carriage return is the line break that
// the message-box layer turns into a line feed.
Status fail(StatusCode code, const QString& what, const fs::path& file, const QString& why) {
  return Status::error(code, what + QStringLiteral(": ") + text(file) +
                                 (why.isEmpty() ? QString() : QStringLiteral("\r(") + why + ')'));
}

// libzip reports the writing of all members as one fraction, each member
// taking an equal share in stored order; turned back into the member, its
// own fraction and a byte-weighted overall fraction.
struct WriteProgress {
  // Both pointers borrow the caller's objects, which must outlive the closing of the archive, when
  // the callbacks arrive.
  const Progress* report;
  const std::vector<Input>* files;
  // Filled in the order of the files, so one index serves both lists.
  std::vector<uint64_t> sizes;
  uint64_t total = 0;

  void at(double fraction) const {
    size_t n = files->size();
    if (n == 0 || !*report) return;
    // With members of 100 and 300 bytes, a fraction of 0.75 scales to 1.5: member 1, half done.
    // That makes 100 + 150 = 250 of 400 bytes, reported as 50 and 62 percent.
    double scaled = fraction * static_cast<double>(n);
    // At a fraction of 1.0 the scaled value equals the member count, one past the end, so it is
    // held to the last member.
    size_t index = std::min(n - 1, static_cast<size_t>(scaled));
    double within = std::min(1.0, scaled - static_cast<double>(index));
    uint64_t before = 0;
    for (size_t i = 0; i < index; ++i) before += sizes[i];
    double done = static_cast<double>(before) + within * static_cast<double>(sizes[index]);
    // When all members are empty there are no bytes to divide by, and libzip's own fraction is
    // used.
    int overall = total ? static_cast<int>(done * 100.0 / static_cast<double>(total))
                        : static_cast<int>(fraction * 100.0);
    (*report)((*files)[index].name, static_cast<int>(within * 100.0), overall);
  }
};

void onWriteProgress(zip_t*, double fraction, void* state) {
  static_cast<const WriteProgress*>(state)->at(fraction);
}

// Name as stored, decoded: a flagged (or ASCII) name reads the same raw and
// strictly; anything else was written in the office's code page.
std::string memberName(zip_t* zip, zip_uint64_t index, bool* valid) {
  const char* raw = zip_get_name(zip, index, ZIP_FL_ENC_RAW);
  const char* strict = zip_get_name(zip, index, ZIP_FL_ENC_STRICT);
  std::string rawText = raw ? raw : "";
  // Bytes that are not valid UTF-8 become replacement characters on decoding, so encoding them
  // again no longer matches and the name is marked invalid.
  if (strict && rawText == strict) {
    *valid = QString::fromUtf8(rawText).toUtf8() == QByteArray::fromStdString(rawText);
    return rawText;
  }
  std::string utf8 = cp949::toUtf8(rawText);
  *valid = !QString::fromStdString(utf8).contains(QChar::ReplacementCharacter);
  return utf8;
}

// zip_open, its failure told as `what` about `shown`.
zip_t* openZip(const fs::path& file, int flags, StatusCode code, const QString& what,
               const fs::path& shown, Status* failure) {
  // The name told on failure is passed separately, because a new archive is opened under its
  // temporary name while the message should give the one asked for.
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), flags, &error);
  if (zip) return zip;
  zip_error_t details;
  zip_error_init_with_code(&details, error);
  *failure = fail(code, what, shown, zipError(&details));
  zip_error_fini(&details);
  return nullptr;
}

bool writeAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    // A write may take fewer bytes than given, so the loop goes on from where it stopped, and a
    // call interrupted by a signal is repeated.
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

double Member::ratio() const {
  if (size == 0) return 0.0;
  // 1000 bytes packed into 250 give 75. A member that grew when packed gives a negative number.
  return (1.0 - static_cast<double>(packedSize) / static_cast<double>(size)) * 100.0;
}

struct ZipReader::Handle {
  zip_t* zip = nullptr;
  ~Handle() {
    // Discarding closes the archive without writing anything back.
    if (zip) zip_discard(zip);
  }
};

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;

Status ZipReader::open(const fs::path& archive) {
  // The earlier archive is dropped first, so a reader can be reused without mixing two member
  // lists.
  handle_.reset();
  members_.clear();
  path_ = archive;
  std::error_code ec;
  if (!fs::is_regular_file(archive, ec))
    return fail(StatusCode::NotFound, QStringLiteral("백업파일이 없습니다"), archive, {});
  Status s = Status::ok();
  zip_t* zip = openZip(archive, ZIP_RDONLY | ZIP_CHECKCONS, StatusCode::Corrupt,
                       QStringLiteral("백업파일을 읽을 수 없습니다"), archive, &s);
  if (!zip) return s;
  // From here the handle owns the archive, so the early returns in the loop below need not close
  // it.
  handle_ = std::make_unique<Handle>();
  handle_->zip = zip;
  zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      return fail(StatusCode::Corrupt, QStringLiteral("백업파일이 손상되었습니다"), archive,
                  zipError(zip_get_error(zip)));
    Member m;
    m.name = memberName(zip, static_cast<zip_uint64_t>(i), &m.nameValid);
    // Zero stands for "no time stored"; extraction then leaves the new file's time alone.
    m.modified = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    m.size = st.size;
    m.packedSize = st.comp_size;
    m.crc = st.crc;
    m.isFolder = !m.name.empty() && m.name.back() == '/';
    m.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // The upper half of the attributes is a Unix mode only if the entry says it was made on Unix;
    // for others both flags stay false.
    if (zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system,
                                         &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      mode_t type = (attributes >> 16) & S_IFMT;
      m.isSymlink = type == S_IFLNK;
      m.isSpecial = type == S_IFCHR || type == S_IFBLK || type == S_IFIFO || type == S_IFSOCK;
    }
    members_.push_back(std::move(m));
  }
  return Status::ok();
}

Status ZipReader::readMember(size_t index, const Sink& sink, const Progress& progress) {
  const Member& m = members_.at(index);
  zip_file_t* in = zip_fopen_index(handle_->zip, index, 0);
  if (!in)
    return fail(StatusCode::Corrupt, QStringLiteral("백업파일의 화일을 열 수 없습니다"),
                fs::path(m.name), zipError(zip_get_error(handle_->zip)));
  std::vector<char> buffer(kChunk);
  uint64_t done = 0;
  Status result = Status::ok();
  auto wrongSize = [&] {
    return fail(StatusCode::Corrupt, QStringLiteral("백업파일의 화일 크기가 맞지 않습니다"),
                fs::path(m.name), {});
  };
  for (;;) {
    // Never more than the declared size reaches the sink: a member whose
    // header understates its bytes must not fill the disk before it is
    // refused. One byte is asked beyond it, to find that more follows.
    const uint64_t left = m.size - done;
    const size_t ask = left == 0 ? 1 : static_cast<size_t>(std::min<uint64_t>(left, kChunk));
    // libzip checks the CRC when the member's last byte has been read.
    zip_int64_t n = zip_fread(in, buffer.data(), ask);
    if (n < 0) {
      result = fail(StatusCode::Corrupt, QStringLiteral("백업파일의 화일이 손상되었습니다"),
                    fs::path(m.name), zipError(zip_file_get_error(in)));
      break;
    }
    if (n == 0) break;
    if (left == 0) {
      result = wrongSize();
      break;
    }
    // A failure from the sink ends the loop and is returned unchanged.
    if (result = sink(buffer.data(), static_cast<size_t>(n)); !result) break;
    done += static_cast<uint64_t>(n);
    if (progress && m.size) progress(m.name, static_cast<int>(done * 100 / m.size), -1);
  }
  zip_fclose(in);
  // Catches a member that ended early. An earlier failure is kept, as it names the real cause.
  if (result && done != m.size) result = wrongSize();
  return result;
}

Status ZipReader::verify(size_t index) {
  // The sink throws the bytes away, but they still have to be read for the size and CRC to be
  // checked.
  return readMember(index, [](const char*, size_t) { return Status::ok(); }, {});
}

Status ZipReader::extract(size_t index, const fs::path& target, const Progress& progress) {
  const Member& m = members_.at(index);
  // Refusing an existing file also means that the removal at the end can only delete a file made
  // by this call.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    return fail(StatusCode::IoError, QStringLiteral("화일을 만들 수 없습니다"), target,
                fileErrorReason(errno));
  // Reads the error number when called, so it must directly follow the call that failed.
  auto writeError = [&] {
    return fail(StatusCode::IoError, QStringLiteral("화일을 쓸 수 없습니다"), target,
                fileErrorReason(errno));
  };
  Status result = readMember(
      index,
      [&](const char* bytes, size_t size) {
        return writeAll(fd, bytes, size) ? Status::ok() : writeError();
      },
      progress);
  // Forces the data to disk before success is reported, so that a late write error still counts.
  if (result && ::fsync(fd) != 0) result = writeError();
  if (result && m.modified) {
    // Set after the last write, because writing would change the modification time again.
    timespec times[2] = {{m.modified, 0}, {m.modified, 0}};
    ::futimens(fd, times);
  }
  // The descriptor is closed on every path, but a failure here counts only if nothing failed
  // before.
  if (::close(fd) != 0 && result) result = writeError();
  if (!result) {
    std::error_code ec;
    fs::remove(target, ec);
  }
  return result;
}

namespace {

Status addMembers(zip_t* zip, const std::vector<Input>& files, WriteProgress* state) {
  for (const Input& file : files) {
    struct stat st;
    if (::stat(file.source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return fail(StatusCode::IoError, QStringLiteral("화일을 읽을 수 없습니다"), file.source,
                  fileErrorReason(errno));
    // This only notes the path; libzip reads the content when the archive is closed, so the
    // sources must stay in place until then. The length of -1 means up to the end of the file.
    zip_source_t* source = zip_source_file(zip, file.source.c_str(), 0, -1);
    zip_int64_t index =
        source ? zip_file_add(zip, file.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // Once added, the source belongs to the archive; if adding failed it is still ours to free.
      if (source) zip_source_free(source);
      return fail(StatusCode::IoError, QStringLiteral("백업파일에 넣을 수 없습니다"), file.source,
                  zipError(zip_get_error(zip)));
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(zip, i, ZIP_CM_BZIP2, 9) != 0 ||
        zip_file_set_mtime(zip, i, st.st_mtime, 0) != 0 ||
        zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, kPlainFileAttributes) != 0)
      return fail(StatusCode::IoError, QStringLiteral("백업파일에 넣을 수 없습니다"), file.source,
                  zipError(zip_get_error(zip)));
    state->sizes.push_back(static_cast<uint64_t>(st.st_size));
    state->total += static_cast<uint64_t>(st.st_size);
  }
  return Status::ok();
}

// Reads every member of the finished archive back through its CRC check.
Status verifyArchive(const fs::path& archive, const std::vector<Input>& files) {
  ZipReader reader;
  if (Status s = reader.open(archive); !s) return s;
  if (reader.members().size() != files.size())
    return fail(StatusCode::Corrupt, QStringLiteral("백업파일의 화일 수가 맞지 않습니다"), archive,
                {});
  for (size_t i = 0; i < files.size(); ++i)
    if (Status s = reader.verify(i); !s) return s;
  return Status::ok();
}

}  // namespace

Status writeArchive(const fs::path& target, const std::vector<Input>& files,
                    const Progress& progress) {
  // "A.zip" is built as "A.zip.part" in the same folder, so the final rename stays within one
  // filesystem and replaces the target in one step.
  fs::path temporary = target;
  temporary += ".part";
  std::error_code ec;
  // Clears what an interrupted run may have left; a missing file is no error here.
  fs::remove(temporary, ec);
  Status opened = Status::ok();
  zip_t* zip = openZip(temporary, ZIP_CREATE | ZIP_TRUNCATE, StatusCode::IoError,
                       QStringLiteral("백업파일을 만들 수 없습니다"), target, &opened);
  if (!zip) return opened;
  WriteProgress state{&progress, &files, {}, 0};
  if (Status s = addMembers(zip, files, &state); !s) {
    // Nothing has been written yet, so dropping the archive leaves no temporary file to remove.
    zip_discard(zip);
    return s;
  }
  // Asks for a call at about every 0.1 percent. The state lives on this stack frame and libzip is
  // given no function to free it, so it must stay in scope until the close below.
  zip_register_progress_callback_with_state(zip, 0.001, onWriteProgress, nullptr, &state);
  // Compression and writing happen here. A failed close leaves the archive open, hence the
  // discard.
  if (zip_close(zip) != 0) {
    Status s = fail(StatusCode::IoError, QStringLiteral("백업파일을 쓸 수 없습니다"), target,
                    zipError(zip_get_error(zip)));
    zip_discard(zip);
    fs::remove(temporary, ec);
    return s;
  }
  // libzip writes no file at all for an archive without members.
  if (files.empty() &&
      !writeFileAtomically(temporary, std::string("PK\5\6", 4) + std::string(18, '\0')))
    return fail(StatusCode::IoError, QStringLiteral("백업파일을 쓸 수 없습니다"), target, {});
  Status checked = verifyArchive(temporary, files);
  if (checked) {
    fs::rename(temporary, target, ec);
    if (ec)
      checked = fail(StatusCode::IoError, QStringLiteral("백업파일을 쓸 수 없습니다"), target,
                     fileErrorReason(ec));
  }
  // Covers both a failed check and a failed rename.
  if (!checked) fs::remove(temporary, ec);
  return checked;
}

}  // namespace ziparc
