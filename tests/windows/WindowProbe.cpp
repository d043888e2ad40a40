// What the window contract test looks at; see WindowProbe.h.
#include "WindowProbe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "common/WindowRules.h"
#include "common/grids/TableModel.h"
#include "common/edit/xEdit.h"

namespace probe {

namespace {

// The available geometry leaves out the space the desktop keeps for itself, such as a task bar, so
// a window lying under that bar counts as outside. Only the primary screen is measured.
QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString rectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// isVisibleTo answers as if the window itself were shown, so this also holds before it is up. The
// second test is needed because findChildren also returns the controls of dialogs parented to the
// window, and those belong to another window's layout.
bool shownIn(const QWidget* w, const QWidget* window) {
  return w->isVisibleTo(window) && w->window() == window;
}

// The widest value of the kind `text` is of, for the office's typical data;
// `digits` is what the column's field holds (0 when the model does not say).
QString widestOfKind(const QString& text, int digits) {
  // An amount is recognised only by its thousands separators: "1,234" matches, while "950" does
  // not and is measured as it stands.
  static const QRegularExpression amount(QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3})+$"));
  static const QRegularExpression phone(QStringLiteral("^0[0-9]{1,2}-[0-9]{3,4}-[0-9]{4}$"));
  static const QRegularExpression date(QStringLiteral("^[0-9]{4}[.-][0-9]{2}[.-][0-9]{2}$"));
  static const QRegularExpression time(QStringLiteral("^[0-9]{1,2}:[0-9]{2}$"));
  if (amount.match(text).hasMatch()) {
    QString nines;
    const int n = digits > 0 ? std::min(digits, 9) : 9;
    // A comma goes before each digit that leaves a multiple of three still to write. With n = 7
    // that is at i = 1 and i = 4, giving 9,999,999.
    for (int i = 0; i < n; ++i) nines += (i > 0 && (n - i) % 3 == 0) ? QStringLiteral(",9") : QStringLiteral("9");
    // The text wins when it is longer than the nines, as "-1,234" is against "9,999" for a field
    // of four digits, so the value on show is never measured as something shorter.
    return nines.size() >= text.size() ? nines : text;
  }
  if (phone.match(text).hasMatch()) return QStringLiteral("010-9876-5432");
  if (date.match(text).hasMatch()) return QStringLiteral("2024.09.01");
  if (time.match(text).hasMatch()) return QStringLiteral("23:59");
  return text;
}

// The widths the grid layer's rule gives the columns of `grid` in its fonts,
// when the grid shows a table model: a grid built without the rule keeps
// the view's default widths, whatever its rows hold. Empty for other models.
std::vector<int> ruleWidths(const QTableView& grid) {
  const auto* model = qobject_cast<const TableModel*>(grid.model());
  if (!model) return {};
  // A scratch view, never shown, takes the rule's widths, so the grid under test keeps its own. It
  // needs the same cell and header fonts, or the widths would not be comparable.
  QTableView sized;
  sized.setFont(grid.font());
  sized.horizontalHeader()->setFont(grid.horizontalHeader()->font());
  // A column the rule leaves alone is held to nothing.
  sized.horizontalHeader()->setDefaultSectionSize(sized.horizontalHeader()->minimumSectionSize());
  // setModel takes a non-const pointer, hence the cast. The view does not own the model, which
  // outlives this local view.
  sized.setModel(const_cast<TableModel*>(model));
  model->applyColumnWidths(sized);
  std::vector<int> widths;
  for (int col = 0; col < model->columnCount(); ++col)
    widths.push_back(sized.horizontalHeader()->sectionSize(col));
  return widths;
}

// A button in a scrolling area is brought on the screen by scrolling.
bool insideScrolledArea(const QWidget* w, const QWidget* window) {
  // The walk starts at the parent and stops at the window, so a scrolling area that holds the
  // window itself does not count.
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (qobject_cast<const QScrollArea*>(p)) return true;
  return false;
}

}  // namespace

QString nameOf(const QWidget* widget) {
  QString name = widget->objectName();
  // Controls without an object name fall back to their class name, and a button adds its caption,
  // so that several unnamed buttons can still be told apart in a message.
  if (name.isEmpty()) name = QString::fromLatin1(widget->metaObject()->className());
  if (auto* b = qobject_cast<const QAbstractButton*>(widget))
    name += QStringLiteral(" \"%1\"").arg(b->text());
  return name;
}

QStringList screenFaults(QWidget* window) {
  QStringList faults;
  const QRect area = screenArea();
  // The frame geometry includes the title bar and borders the window system adds, which a check of
  // the client area alone would miss.
  const QRect frame = window->frameGeometry();
  if (!area.contains(frame))
    faults << QStringLiteral("frame %1 outside the screen %2").arg(rectText(frame), rectText(area));
  int offScreen = 0;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (!shownIn(b, window) || b->width() <= 0 || insideScrolledArea(b, window)) continue;
    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
    // The count goes up for each button off the screen, but only the first five are named. With
    // eight of them, five get a line of their own and the line after the loop reports 3 more.
    if (!area.contains(r) && ++offScreen <= 5)
      faults << QStringLiteral("button %1 at %2 off the screen").arg(nameOf(b), rectText(r));
  }
  if (offScreen > 5) faults << QStringLiteral("%1 more buttons off the screen").arg(offScreen - 5);
  if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    faults << QStringLiteral("asks to stay on top of every other program");
  return faults;
}

QStringList columnFaults(QWidget* window) {
  QStringList faults;
  for (QTableView* grid : window->findChildren<QTableView*>()) {
    if (!shownIn(grid, window) || !grid->model()) continue;
    QAbstractItemModel* model = grid->model();
    QHeaderView* header = grid->horizontalHeader();
    // The style's margins apply on both sides of the text, hence the doubling. Header and cells
    // have different margins and fonts, so each is measured with its own pair.
    const int headerPad = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int cellPad = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const QFontMetrics cellFont(grid->font());
    const QFontMetrics headFont(header->font());
    // At most the first 40 rows are read, which bounds the work on a long table. With no rows,
    // only the width rule and the caption are checked.
    const int rows = std::min(model->rowCount(), 40);
    // Empty when the model is not a TableModel. Otherwise it has one entry per model column, so it
    // can be indexed by col below.
    const std::vector<int> rule = ruleWidths(*grid);
    for (int col = 0; col < model->columnCount(); ++col) {
      // A hidden column cuts nothing the operator can see, so neither its caption nor its values
      // are measured.
      if (grid->isColumnHidden(col) || header->sectionSize(col) <= 0) continue;
      const int width = header->sectionSize(col);
      if (!rule.empty() && width < rule[size_t(col)])
        faults << QStringLiteral("%1 column %2 \"%3\" (%4 px) is narrower than its field's widest value (%5 px)")
                      .arg(nameOf(grid))
                      .arg(col)
                      .arg(model->headerData(col, Qt::Horizontal).toString())
                      .arg(width)
                      .arg(rule[size_t(col)]);
      const QString caption = model->headerData(col, Qt::Horizontal).toString();
      // A caption may have several lines, and each must fit by itself. The first one that does not
      // reports the whole caption, and the break keeps it to one fault per column.
      for (const QString& line : caption.split(QLatin1Char('\n')))
        if (headFont.horizontalAdvance(line.trimmed()) + headerPad > width) {
          faults << QStringLiteral("%1 column %2 \"%3\" (%4 px) cuts its caption")
                        .arg(nameOf(grid))
                        .arg(col)
                        .arg(caption)
                        .arg(width);
          break;
        }
      // What the field holds, where the model says; a long text shows its start.
      const QVariant shown = model->headerData(col, Qt::Horizontal, kShownCharactersRole);
      // A negative count marks a column whose values are not measured; its caption and rule width
      // have been checked by now. An invalid answer goes on and becomes 0 in toInt, which
      // widestOfKind takes as nine digits for an amount.
      if (shown.isValid() && shown.toInt() < 0) continue;
      QString widest;
      for (int row = 0; row < rows; ++row) {
        const QString value =
            widestOfKind(model->data(model->index(row, col)).toString().trimmed(), shown.toInt());
        // Widths are compared in pixels, not characters, since a shorter text can be wider in a
        // proportional font. Empty values never win, so widest stays empty for a blank column.
        if (cellFont.horizontalAdvance(value) > cellFont.horizontalAdvance(widest)) widest = value;
      }
      if (!widest.isEmpty() && cellFont.horizontalAdvance(widest) + cellPad > width)
        faults << QStringLiteral("%1 column %2 \"%3\" (%4 px) cuts \"%5\"")
                      .arg(nameOf(grid))
                      .arg(col)
                      .arg(caption)
                      .arg(width)
                      .arg(widest);
    }
  }
  return faults;
}

QStringList sideFaults(QWidget* window) {
  QStringList faults;
  for (QAbstractItemView* grid : window->findChildren<QAbstractItemView*>()) {
    // Views for which columnHeader gives no header are passed over, so plain lists are not
    // measured.
    const QHeaderView* header = columnHeader(*grid);
    if (!header || !shownIn(grid, window) || !grid->model()) continue;
    int total = 0;
    for (int col = 0; col < header->count(); ++col)
      if (!header->isSectionHidden(col)) total += header->sectionSize(col);
    const int room = grid->viewport()->width();
    const int spare = screenArea().width() - window->frameGeometry().width();
    // Reported only where widening would cure it. With room 800 and a 1000 px window on a 1920 px
    // screen, spare is 920: columns totalling 1200 px are a fault, columns totalling 1800 px are
    // not.
    if (total > room && total <= room + spare)
      faults << QStringLiteral("%1 shows %2 of its columns' %3 px").arg(nameOf(grid)).arg(room).arg(total);
  }
  return faults;
}

QStringList editFaults(QWidget* window) {
  QStringList faults;
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
    // The line edit inside a combo box or spin box is laid out by its parent, so it is not judged
    // as a field of its own.
    if (!shownIn(edit, window) || qobject_cast<QComboBox*>(edit->parentWidget()) ||
        qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
      continue;
    // A field of up to 30 bytes shows its widest value whole: as many digits,
    // or half as many Hangul syllables; longer texts show their start. Any
    // field shows the value it holds (a date or a telephone number in its
    // mask) whole.
    const int bytes = edit->maxLength();
    const QFontMetrics font(edit->font());
    QString widest;
    if (bytes > 0 && bytes <= 30) {
      widest = QString(bytes, QLatin1Char('0'));
      // Digits need not be equally wide in a proportional font, so each is tried and the widest
      // kept.
      for (char c = '1'; c <= '9'; ++c)
        if (font.horizontalAdvance(QString(bytes, QLatin1Char(c))) > font.horizontalAdvance(widest))
          widest = QString(bytes, QLatin1Char(c));
      // Two bytes are counted per syllable: a field of 30 is measured with 15 syllables, one of 7
      // with 3.
      if (const QString hangul(bytes / 2, QChar(0xAC00)); font.horizontalAdvance(hangul) > font.horizontalAdvance(widest))
        widest = hangul;
    }
    // The text on show can be wider than the digits or syllables, for example through the
    // separators of a mask. For a field over 30 bytes it is the only measure, and an empty one
    // then has nothing to miss.
    if (font.horizontalAdvance(edit->text().trimmed()) > font.horizontalAdvance(widest))
      widest = edit->text().trimmed();
    // The frame and the text margins on both sides.
    const int inside = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
    // A long text (a folder, say) that would not show whole even in a
    // window as wide as the screen shows its start: it is the PC's, not the
    // window's.
    const int missing = font.horizontalAdvance(widest) - inside;
    const int spare = screenArea().width() - window->frameGeometry().width();
    const bool bounded = bytes > 0 && bytes <= 30;
    // A bounded field is a fault whatever the screen's width. A longer one is a fault only when
    // the pixels it lacks fit in what the window could still gain.
    if (missing > 0 && (bounded || missing <= spare))
      faults << QStringLiteral("%1 (%2 px, %3 bytes) cuts \"%4\"")
                    .arg(nameOf(edit))
                    .arg(edit->width())
                    .arg(bytes)
                    .arg(widest);
  }
  return faults;
}

std::vector<KeyButton> keyButtons(QWidget* window) {
  static const QRegularExpression tag(QStringLiteral("[\\[(](F[2-9]|F1[0-2]|Esc)[\\])]"));
  std::vector<KeyButton> out;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    // A tick box may name the key of the button beside it.
    if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
    // A disabled button is left out, since its key would have nothing to press.
    if (!shownIn(b, window) || !b->isEnabled()) continue;
    const QRegularExpressionMatch m = tag.match(b->text());
    // A caption naming a modifier stands for a key combination, which the single key code kept
    // here could not express.
    if (!m.hasMatch() || b->text().contains(QStringLiteral("Alt")) ||
        b->text().contains(QStringLiteral("Ctrl")) || b->text().contains(QStringLiteral("Shift")))
      continue;
    const QString name = m.captured(1);
    // Qt numbers the function keys in sequence, so "F12" becomes Key_F1 + 12 - 1, which is
    // Key_F12.
    const int key = name == QStringLiteral("Esc") ? int(Qt::Key_Escape)
                                                  : int(Qt::Key_F1) + name.mid(1).toInt() - 1;
    out.push_back({b, key, b->text()});
  }
  return out;
}

namespace {

// The result indexes the seen array in fieldsOfEachKind, so a new kind needs that array enlarged.
// Tables and trees share kind 1, the one exempted there from the one-per-kind limit; -1 means the
// control is not tried.
int kindOf(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w)) return 0;
  if (qobject_cast<const QTableView*>(w) || qobject_cast<const QTreeView*>(w)) return 1;
  if (qobject_cast<const QListView*>(w)) return 2;
  if (qobject_cast<const QComboBox*>(w)) return 3;
  if (qobject_cast<const QAbstractSpinBox*>(w)) return 4;
  if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) return 5;
  return -1;
}

std::vector<QWidget*> focusable(QWidget* window) {
  std::vector<QWidget*> out;
  // The focus chain is a ring, so the walk ends when it comes back to the window. Its order is the
  // order Tab follows, which the callers pass on.
  for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
    // The policy is tested for its Tab bit, so a control that takes the focus only by a click is
    // left out.
    if (!shownIn(w, window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    // A combo box's own line edit is tried through the combo box.
    if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
      continue;
    if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  }
  return out;
}

}  // namespace

// The result holds guarded pointers because a key tried in one field may destroy others; a caller
// must check each for null before using it.
std::vector<QPointer<QWidget>> fieldsOfEachKind(QWidget* window) {
  std::vector<QPointer<QWidget>> out;
  bool seen[6] = {};
  for (QWidget* w : focusable(window)) {
    const int kind = kindOf(w);
    // Every grid is tried: each has its own keys and rows.
    if (kind < 0 || (seen[kind] && kind != 1)) continue;
    seen[kind] = true;
    out.push_back(w);
  }
  return out;
}

std::vector<QPointer<QWidget>> lineFields(QWidget* window) {
  std::vector<QPointer<QWidget>> out;
  for (QWidget* w : focusable(window))
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly()) out.push_back(w);
  return out;
}

bool movesOnEnter(const QWidget* field) {
  auto* edit = qobject_cast<const TxEdit*>(field);
  return edit && edit->KeyEnter() && !edit->isReadOnly();
}

QString fingerprint(QWidget* window, int told) {
  QStringList parts;
  parts << QString::number(told) << (window->isVisible() ? QStringLiteral("shown") : "")
        << window->windowTitle();
  // The address goes in beside the title, so two windows with the same title stay distinct and
  // replacing one by the other changes the result.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top != window)
      parts << QStringLiteral("window:") + top->windowTitle() +
                   QString::number(quintptr(top), 16);
  // The branches run from the particular to the general, and the last one records only whether a
  // control is enabled. A change in anything not recorded here, such as a colour, leaves the
  // fingerprint as it was.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window)) continue;
    const QString on = w->isEnabled() ? QStringLiteral("+") : QStringLiteral("-");
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      parts << b->text() + on + (b->isChecked() ? "v" : "");
    else if (auto* e = qobject_cast<QLineEdit*>(w))
      parts << e->text() + on + (e->isReadOnly() ? "r" : "");
    else if (auto* l = qobject_cast<QLabel*>(w))
      parts << l->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
      parts << c->currentText() + on;
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
      parts << t->toPlainText() + on + (t->isReadOnly() ? "r" : "");
    else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
      // Row count and current cell show a row added or removed and a move within the grid.
      parts << QStringLiteral("%1:%2/%3")
                   .arg(v->model()->rowCount())
                   .arg(v->currentIndex().row())
                   .arg(v->currentIndex().column()) +
                   on;
      // A mark set or a value changed on the current row shows in its cells.
      const QModelIndex current = v->currentIndex();
      if (current.isValid())
        for (int col = 0; col < v->model()->columnCount(current.parent()); ++col)
          parts << v->model()->index(current.row(), col, current.parent()).data().toString();
    }
    else
      parts << on;
  }
  return parts.join(QLatin1Char('|'));
}

bool waitUntilActive(QWidget* window) {
  constexpr int kComesUpMs = 20000;
  QPointer<QWidget> w = window;
  // Decided once before the wait. A window without a control that takes the focus would otherwise
  // never meet the condition and use up the whole bound.
  const bool takesFocus = w && !focusable(w).empty();
  const bool cameUp = QTest::qWaitFor(
      [&] {
        // A window destroyed during the wait ends it at once; the last line then turns that into
        // false, as it does for a null window.
        if (!w) return true;
        QWidget* focus = QApplication::focusWidget();
        return w->isActiveWindow() && (!takesFocus || (focus && focus->window() == w));
      },
      kComesUpMs);
  return cameUp && w && w->isActiveWindow();
}

namespace {

// Counts the windows shown while it lives, also one shown and hidden again
// before a sweep could see it (a progress window of a short run).
class ShowWatch : public QObject {
 public:
  ShowWatch(QWidget* window, int* shown) : window_(window), shown_(shown) {
    // A filter on the application object sees the events of the widgets before they do, whichever
    // window they belong to. QObject's destructor removes it again.
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      // Child widgets get Show events too, so only real windows count. Tooltips and popups are
      // left out here as they are in sweep, which keeps the two counts comparable.
      if (w->isWindow() && w != window_ && w->windowType() != Qt::ToolTip &&
          w->windowType() != Qt::Popup)
        ++*shown_;
    }
    // False lets the event go on to its receiver; true would swallow it.
    return false;
  }

 private:
  QPointer<QWidget> window_;
  // Points at the closer's own counter. That member is declared before showWatch_, so it is
  // initialised earlier and destroyed later than this watcher; the order of declaration must stay
  // so.
  int* shown_;
};

}  // namespace

OtherWindowCloser::OtherWindowCloser(QWidget* window, std::function<void(QWidget*)> seen)
    : window_(window), seen_(std::move(seen)), showWatch_(std::make_unique<ShowWatch>(window, &shown_)) {
  // Windows already up are left alone by the last loop of sweep. The list is only compared
  // against, never dereferenced, so an entry may outlive its window.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) topLevelsBefore_.push_back(top);
  // The timer also fires inside the nested event loop of a modal dialog, which is how a dialog
  // gets closed while the code that opened it is still waiting for the answer.
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { sweep(); });
  timer_.start();
}

OtherWindowCloser::~OtherWindowCloser() {
  timer_.stop();
  // A last pass catches what appeared since the latest tick. It may still call seen_, so whatever
  // that function captures must be alive here.
  sweep();
}

// A window that came and went between two ticks is counted only by the watcher: with 1 closed and
// 2 shown the answer is 2.
int OtherWindowCloser::closed() const { return std::max(closed_, shown_); }

void OtherWindowCloser::sweep() {
  // A popup is closed first, without being counted or handed to seen_.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  // Guarded, since both the wait and seen_ run code that may destroy the dialog; it is tested
  // again after each.
  QPointer<QWidget> modal = QApplication::activeModalWidget();
  if (modal && modal != window_) {
    ++closed_;
    // What `seen` presses reaches the window once it is up.
    if (seen_) {
      waitUntilActive(modal);
      if (modal) seen_(modal);
    }
    if (!modal) return;
    // Rejecting ends the dialog's own loop with the cancelled result, as Esc would by default.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
    // One modal window per pass: another one beneath it becomes the active modal and is met on a
    // later tick.
    return;
  }
  // Windows shown without a modal loop (a card brought up) are hidden.
  if (!window_) return;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // The second comparison spares the window that holds window_ when window_ is itself only a
    // part of one.
    if (!top->isVisible() || top == window_ || top == window_->window()) continue;
    if (std::find(topLevelsBefore_.begin(), topLevelsBefore_.end(), top) != topLevelsBefore_.end())
      continue;
    if (top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup) continue;
    ++closed_;
    if (seen_) seen_(top);
    // Hiding runs no close event, so the window's own closing code stays out of it. Once hidden it
    // is skipped by later passes and counted again only if it is shown again.
    top->hide();
  }
}

}  // namespace probe
