// The desk's clock.
#include "dispatch/desk/DeskClock.h"

#include <QDate>
#include <QDateTime>

#include "common/AppContext.h"

// Turns a repeating timer into the desk's time and date: each timeout runs tick(), which stores
// the date in the context before it emits ticked(). Construction only prepares the timer; nothing
// ticks until start().
DeskClock::DeskClock(AppContext& context, QObject* parent) : QObject(parent), context_(context) {
  timer_.setInterval(kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &DeskClock::tick);
}

void DeskClock::tick() {
  // One reading serves both texts, so date and time agree at midnight.
  const QDateTime now = context_.now();
  const QString date = now.toString(QStringLiteral("yyyy.MM.dd"));
  context_.setOperatingDate(date.toStdString());
  emit ticked(now.toString(QStringLiteral("HH:mm:ss")), date);
}

QString DeskClock::weekdayName(const QString& date) {
  const QDate d = QDate::fromString(date, QStringLiteral("yyyy.MM.dd"));
  if (!d.isValid()) return {};
  static const QString kNames = QStringLiteral("월화수목금토일");  // Qt counts Monday as 1
  // Sunday is day 7, so index 6 takes the last character.
  return kNames.mid(d.dayOfWeek() - 1, 1);
}
