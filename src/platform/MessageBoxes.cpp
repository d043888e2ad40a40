// The message-box layer; see MessageBoxes.h.
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QDate>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include "platform/ReplaceableService.h"

namespace {

// Puts notices and questions to the operator by turning each into one call of the presenter in
// use, whose answer the two question functions hand back. The functions near the end pick the kind
// and caption; the presenter builds the box, its buttons and its keys, and blocks until it is
// answered. Unless another presenter has been installed, the Qt one is made on first use. The
// application title is state kept for the whole process and read each time a plain box is shown,
// so it has to be set before the first one or the caption is empty.
QString& title() {
  static QString text;
  return text;
}

// The messages break their lines with a carriage return (or CR LF). A label
// lays out a lone CR as a line break only when its text is selectable, which
// the desktop's style decides; elsewhere the lines ran into one.
QString withLineFeeds(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

class QtPresenter : public MessagePresenter {
 public:
  bool present(MessageKind kind, const QString& caption, const QString& text) override {
    const bool question = kind == MessageKind::YesNo || kind == MessageKind::Confirm;
    // The box starts without standard buttons because each branch below adds its own with Korean
    // labels. With no active window the parent is null and the box stands alone.
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning
                    : question                   ? QMessageBox::Question
                                                 : QMessageBox::Information,
                    caption, withLineFeeds(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    switch (kind) {
      case MessageKind::Info:
      case MessageKind::Warning:
      case MessageKind::Plain: {
        QPushButton* ok = box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return true;
      }
      case MessageKind::YesNo:
      case MessageKind::Confirm: {
        // Only this kind shows the letter in its captions; the other has plain ones, though both
        // take the same keys.
        bool ours = kind == MessageKind::YesNo;
        QPushButton* yes = box.addButton(ours ? QStringLiteral("예 (&Y)") : QStringLiteral("예"),
                                         QMessageBox::YesRole);
        QPushButton* no = box.addButton(
            ours ? QStringLiteral("아니오 (&N)") : QStringLiteral("아니오"), QMessageBox::NoRole);
        // Enter answers yes, while Esc or closing the box answers no.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        // Y and N answer every question, as the office's boxes always have,
        // whether or not a caption marks the letter.
        new QShortcut(QKeySequence(Qt::Key_Y), &box, yes, &QPushButton::click);
        // The box is the shortcuts' parent, so they are destroyed with it. Clicking the button,
        // instead of closing the box, makes it the clicked button that the return below compares.
        new QShortcut(QKeySequence(Qt::Key_N), &box, no, &QPushButton::click);
        box.exec();
        return box.clickedButton() == yes;
      }
    }
    return false;
  }
};

using Presenter = ReplaceableService<MessagePresenter, QtPresenter>;

}  // namespace

std::unique_ptr<MessagePresenter> setMessagePresenter(std::unique_ptr<MessagePresenter> presenter) {
  return Presenter::replace(std::move(presenter));
}

MessagePresenter& messagePresenter() { return Presenter::get(); }

void setApplicationTitle(const QString& text) { title() = text; }
const QString& applicationTitle() { return title(); }

QString infoText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
      // The shortest text that reads back as the same number: 2.50 shows as "2.5".
      return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    // The time of day is dropped.
    case QMetaType::QDateTime:
      return value.toDateTime().date().toString(QStringLiteral("yyyy.MM.dd"));
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString: {
      QString s = value.toString();
      return s.isEmpty() ? QStringLiteral("[변수값 미지정]") : s;
    }
    // Any other type, an unset variant included, gives an empty text, not the placeholder that an
    // empty string gets.
    default:
      return QString();
  }
}

int ShowInfo(const QVariant& value) {
  messagePresenter().present(MessageKind::Info, QStringLiteral("정보"), infoText(value));
  // The presenter's answer is ignored, as this box has nothing but OK.
  return 1;
}

bool AskYesNo(const QString& question) {
  return messagePresenter().present(MessageKind::YesNo, QStringLiteral("확인"), question);
}

bool ConfirmYesNo(const QString& question) {
  return messagePresenter().present(MessageKind::Confirm, QStringLiteral("확인"), question);
}

void ShowPlain(const QString& text) {
  messagePresenter().present(MessageKind::Plain, title(), text);
}

void ShowError(const QString& text) {
  messagePresenter().present(MessageKind::Warning, QStringLiteral("정보"), text);
}
