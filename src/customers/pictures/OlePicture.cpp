// Reading the picture out of an older embedded-object file.
#include "customers/pictures/OlePicture.h"

// glib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#pragma pop_macro("signals")

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <memory>

namespace {

constexpr char kCompoundSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr qsizetype kBitmapFileHeader = 14;

template <typename T>
struct GObjectDeleter {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectDeleter<T>>;

quint32 le32(const QByteArray& bytes, qsizetype at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(bytes[at + i]);
  return v;
}
quint16 le16(const QByteArray& bytes, qsizetype at) {
  return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

// A bare DIB (a presentation stream's or a CF_DIB object's) gets the file
// header a BMP reader expects in front of it.
QImage decodeDib(const QByteArray& bytes, qsizetype at) {
  if (bytes.size() - at < 40 || le32(bytes, at) != 40) return {};
  const quint16 bits = le16(bytes, at + 14);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
  quint32 colours = le32(bytes, at + 32);
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  const quint32 compression = le32(bytes, at + 16);
  const quint32 masks = (compression == 3) ? 12 : 0;
  const quint32 offBits = quint32(kBitmapFileHeader) + 40 + masks + colours * 4;
  const QByteArray dib = bytes.mid(at);
  QByteArray file(kBitmapFileHeader, '\0');
  file[0] = 'B';
  file[1] = 'M';
  const quint32 size = quint32(kBitmapFileHeader + dib.size());
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = char((size >> (8 * i)) & 0xFF);
    file[10 + i] = char((offBits >> (8 * i)) & 0xFF);
  }
  return QImage::fromData(file + dib, "BMP");
}

// The first picture in a stream: the object's data carries its own small
// header (a length, a class name), so the picture is looked for by its
// signature rather than at a fixed offset.
QImage decodeStream(const QByteArray& bytes) {
  for (qsizetype at = 0; at + 4 <= bytes.size(); ++at) {
    const char c = bytes[at];
    if (c == '\xFF' && bytes[at + 1] == '\xD8' && bytes[at + 2] == '\xFF') {
      QImage image = QImage::fromData(bytes.mid(at), "JPEG");
      if (!image.isNull()) return image;
    } else if (c == 'B' && bytes[at + 1] == 'M') {
      QImage image = QImage::fromData(bytes.mid(at), "BMP");
      if (!image.isNull()) return image;
    } else if (c == 40 && bytes[at + 1] == 0 && bytes[at + 2] == 0 && bytes[at + 3] == 0) {
      QImage image = decodeDib(bytes, at);
      if (!image.isNull()) return image;
    }
  }
  return {};
}

QByteArray readStream(GsfInput* input) {
  const gsf_off_t size = gsf_input_size(input);
  if (size <= 0 || size > (gsf_off_t(64) << 20)) return {};
  QByteArray bytes(qsizetype(size), '\0');
  if (!gsf_input_read(input, size_t(size), reinterpret_cast<guint8*>(bytes.data()))) return {};
  return bytes;
}

// Depth first through the storages, in the order the file lists them.
QImage searchStorage(GsfInfile* storage, int depth) {
  const int children = gsf_infile_num_children(storage);
  for (int i = 0; i < children; ++i) {
    GPtr<GsfInput> child(gsf_infile_child_by_index(storage, i));
    if (!child) continue;
    if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
      if (depth < 8) {
        QImage image = searchStorage(GSF_INFILE(child.get()), depth + 1);
        if (!image.isNull()) return image;
      }
      continue;
    }
    QImage image = decodeStream(readStream(child.get()));
    if (!image.isNull()) return image;
  }
  return {};
}

}  // namespace

OlePictureRead readOlePicture(const std::filesystem::path& file, QImage* image) {
  QFile in(QString::fromStdString(file.string()));
  if (!in.open(QIODevice::ReadOnly)) return OlePictureRead::Unreadable;
  const QByteArray whole = in.readAll();
  // The container program may put its own header before the compound file.
  const qsizetype start = whole.indexOf(QByteArray(kCompoundSignature, 8));
  if (start < 0) return OlePictureRead::Unreadable;
  const QByteArray compound = whole.mid(start);
  GPtr<GsfInput> memory(gsf_input_memory_new(reinterpret_cast<const guint8*>(compound.constData()),
                                             compound.size(), FALSE));
  if (!memory) return OlePictureRead::Unreadable;
  GError* error = nullptr;
  GPtr<GsfInfile> storage(gsf_infile_msole_new(memory.get(), &error));
  if (error) g_error_free(error);
  if (!storage) return OlePictureRead::Unreadable;
  QImage found = searchStorage(storage.get(), 0);
  if (found.isNull()) return OlePictureRead::NoPicture;
  *image = std::move(found);
  return OlePictureRead::Read;
}
